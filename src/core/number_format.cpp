// Numbers as text in a program's own layout: fixed point with a field width and a number of
// decimals, and the lengths of the runtime's standard number texts (for lining up columns).
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "corvid/core.h"

namespace corvid {
namespace {

// Most results fit here; longer ones are printed again into a buffer of their own size.
constexpr size_t kShortFormatSize = 128;

// A width or decimal count given as a number: truncated toward zero and held to the int
// range printf takes; NaN counts as 0.
int FormatField(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(value));
}

}  // namespace

// The width and decimals go to printf as numbers, not spliced into a format text, so no
// value can make a malformed format. printf reads a negative width as left alignment (the
// "%-8.2f" a format built from -8 would be) and negative decimals as none given (6).
VarString FormatNumber(double width, double decimals, double value) {
    const int fieldWidth = FormatField(width);
    const int fieldDecimals = FormatField(decimals);
    char shortText[kShortFormatSize];
    const int length = std::snprintf(shortText, sizeof shortText, "%*.*f", fieldWidth, fieldDecimals, value);
    if (length < 0) return VarString();  // longer than printf can count
    if (static_cast<size_t>(length) < sizeof shortText) return VarString(std::string_view(shortText, static_cast<size_t>(length)));

    std::string longText(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(longText.data(), longText.size(), "%*.*f", fieldWidth, fieldDecimals, value);
    return VarString(std::string_view(longText.data(), static_cast<size_t>(length)));
}

int32_t NumberTextLength(double value) { return static_cast<int32_t>(NumberText(value).length); }

int32_t IntTextLength(int32_t value) { return static_cast<int32_t>(NumberText(value).length); }

}  // namespace corvid
