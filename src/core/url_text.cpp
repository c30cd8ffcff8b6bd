// URL form encoding of text (as in a query string): letters and digits stay, a blank becomes
// "+", everything else "%" and two hexadecimal digits; and the way back.
#include <string>
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

bool IsAsciiAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// 0..15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

VarString EncodeUrlText(const VarString& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.length);
    for (char c : text.view()) {
        if (IsAsciiAlphanumeric(c)) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0xF];
        }
    }
    return VarString(std::string_view(encoded));
}

// A "%" without two hexadecimal digits after it is dropped with the one byte that follows;
// at the very end of the text there is nothing more to drop, and decoding simply ends.
VarString DecodeUrlText(const VarString& text) {
    const std::string_view source = text.view();
    std::string decoded;
    decoded.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else if (i + 2 < source.size() && HexDigitValue(source[i + 1]) >= 0 && HexDigitValue(source[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigitValue(source[i + 1]) * 16 + HexDigitValue(source[i + 2]));
            i += 2;
        } else {
            ++i;  // the byte after the "%" goes too
        }
    }
    return VarString(std::string_view(decoded));
}

}  // namespace corvid
