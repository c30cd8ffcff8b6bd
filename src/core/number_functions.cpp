// Plain number functions: roots, powers, absolute values, remainders, smaller and larger.
// The integer forms stay defined at the ends of the int32 range, where the machine
// instructions would overflow or trap.
#include <cmath>
#include <cstdint>

#include "corvid/core.h"

namespace corvid {

double SquareRoot(double value) { return std::sqrt(value); }

double AbsNumber(double value) { return std::fabs(value); }

// Negated in unsigned arithmetic: -2147483648 has no positive int32 and comes back unchanged.
int32_t AbsInt(int32_t value) {
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

double Power(double base, double exponent) { return std::pow(base, exponent); }

// -2147483648 by -1 has remainder 0, but the division instruction traps on it.
int32_t IntMod(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

double NumberMod(double x, double y) { return y == 0 ? 0 : std::fmod(x, y); }

double MinNumber(double a, double b) { return a < b ? a : b; }

double MaxNumber(double a, double b) { return a > b ? a : b; }

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace corvid
