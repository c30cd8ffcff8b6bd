// Reading a number from the front of a text, the way every string command and comparison
// does it: leading white space skipped, conversion stops at the first character that does
// not fit, and a text without a number reads as 0. Shared by the string type and the
// text-against-number comparisons so both read numbers identically.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace corvid {

// The text as a double; a null text reads as 0.
inline double TextToDouble(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    return std::strtod(text, nullptr);
}

// The text as an int32; a null text reads as 0. Values outside the int32 range saturate at
// its ends (glibc's atoi would wrap them instead, which no program expects).
inline int32_t TextToInt(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const int savedErrno = errno;
    const long value = std::strtol(text, nullptr, 10);
    errno = savedErrno;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

}  // namespace corvid
