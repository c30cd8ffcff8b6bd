// NumberText: the one rule by which numbers become text, in constructors, appends and
// concatenations alike. Programs compare and store these texts, so the layout (10
// significant digits, "1.e+010" style exponents, no trailing point) is part of their
// behaviour and is produced here digit by digit rather than left to a printf variant.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "corvid/core.h"

namespace corvid {

namespace {

constexpr int kSignificantDigits = 10;

// Decimal exponents written in fixed notation; the rest go exponential.
constexpr int kSmallestFixedExponent = -1;
constexpr int kLargestFixedExponent = 9;

// Sign, ten digits, point, "e", exponent sign and up to three exponent digits, with room.
constexpr size_t kTextSize = 32;

// A value rounded to the significant digits: the digits without trailing zeros and the
// decimal exponent of the first one.
struct RoundedDecimal {
    bool negative = false;
    char digits[kSignificantDigits] = {};
    int digitCount = 0;
    int exponent = 0;
};

// Rounds correctly to ten significant digits. The exponent is read from the rounded text,
// so a value that rounds up to the next power of ten gets that power's exponent.
RoundedDecimal RoundToSignificantDigits(double value) {
    char scientific[kTextSize];
    // "-d.ddddddddde-ddd": locale-independent and correctly rounded.
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(scientific, static_cast<size_t>(result.ptr - scientific));

    RoundedDecimal rounded;
    size_t position = 0;
    if (text[position] == '-') {
        rounded.negative = true;
        ++position;
    }
    for (; position < text.size() && text[position] != 'e'; ++position) {
        if (text[position] != '.' && rounded.digitCount < kSignificantDigits) {
            rounded.digits[rounded.digitCount++] = text[position];
        }
    }
    ++position;  // past 'e'
    const bool negativeExponent = position < text.size() && text[position] == '-';
    ++position;  // past the exponent sign
    int exponent = 0;
    for (; position < text.size(); ++position) {
        exponent = exponent * 10 + (text[position] - '0');
    }
    rounded.exponent = negativeExponent ? -exponent : exponent;

    while (rounded.digitCount > 1 && rounded.digits[rounded.digitCount - 1] == '0') {
        --rounded.digitCount;
    }
    return rounded;
}

// Lays the rounded digits out; returns the text length. The decimal point is always
// written and the caller decides whether it stays.
size_t LayOutDigits(const RoundedDecimal& rounded, char* out) {
    size_t written = 0;
    if (rounded.negative) {
        out[written++] = '-';
    }
    if (rounded.exponent >= kSmallestFixedExponent && rounded.exponent <= kLargestFixedExponent) {
        int next = 0;
        if (rounded.exponent < 0) {
            out[written++] = '0';
        } else {
            // Whole part, padded with zeros where the digits run out before the point.
            for (int place = 0; place <= rounded.exponent; ++place) {
                out[written++] = next < rounded.digitCount ? rounded.digits[next++] : '0';
            }
        }
        out[written++] = '.';
        while (next < rounded.digitCount) {
            out[written++] = rounded.digits[next++];
        }
        return written;
    }
    out[written++] = rounded.digits[0];
    out[written++] = '.';
    for (int next = 1; next < rounded.digitCount; ++next) {
        out[written++] = rounded.digits[next];
    }
    out[written++] = 'e';
    out[written++] = rounded.exponent < 0 ? '-' : '+';
    // At least three exponent digits; a double's exponent never needs more.
    const int magnitude = std::abs(rounded.exponent);
    out[written++] = static_cast<char>('0' + magnitude / 100);
    out[written++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[written++] = static_cast<char>('0' + magnitude % 10);
    return written;
}

}  // namespace

VarString NumberText(int32_t value) {
    char text[kTextSize];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return VarString(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

VarString NumberText(double value) {
    if (std::isnan(value)) {
        return VarString("nan");
    }
    if (std::isinf(value)) {
        return VarString(value < 0 ? "-inf" : "inf");
    }
    char text[kTextSize];
    size_t length = LayOutDigits(RoundToSignificantDigits(value), text);
    const std::string_view laidOut(text, length);
    if (laidOut == ".0") {
        return VarString("0");
    }
    // A point with nothing after it is dropped, so whole numbers read as integers.
    if (laidOut.back() == '.') {
        --length;
    }
    return VarString(std::string_view(text, length));
}

// A float is widened first, so its binary value shows: 0.1f reads 0.1000000015.
VarString NumberText(float value) { return NumberText(static_cast<double>(value)); }

}  // namespace corvid
