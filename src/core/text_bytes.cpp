// Byte-level text functions: ASCII case mapping and the conversion between a single byte
// and its code. Bytes above 127 are never changed by the case functions, whatever the
// desktop's locale, so programs get the same text on every machine.
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

template <char (*Map)(char)>
VarString MapBytes(const VarString& text) {
    VarString result(text);
    for (uint32_t i = 0; i < result.length; ++i) result.buffer[i] = Map(result.buffer[i]);
    return result;
}

}  // namespace

VarString TextUpper(const VarString& text) { return MapBytes<AsciiUpper>(text); }

VarString TextLower(const VarString& text) { return MapBytes<AsciiLower>(text); }

VarString TextChar(int32_t code) {
    const char byte = static_cast<char>(static_cast<uint8_t>(code));
    return VarString(std::string_view(&byte, 1));
}

int32_t TextCode(const VarString& text) { return text.length == 0 ? 0 : static_cast<unsigned char>(text.buffer[0]); }

}  // namespace corvid
