// Numbers as the input commands take them: indexes and selectors come as 64-bit floats
// and are truncated toward zero; a NaN or a value beyond 32 bits names nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvid {

inline int32_t IndexFromNumber(double number) {
    if (std::isnan(number) || number <= -2147483649.0 || number >= 2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(number);
}

}  // namespace corvid
