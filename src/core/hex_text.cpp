// Bytes as hexadecimal text, two digits a byte, high nibble first.
#include "core/hex_text.h"

#include <string_view>

#include "corvid/core.h"

namespace corvid {

// Writes two characters per byte straight into the buffer, then sets the length and terminator by
// hand. Bytes 0xAB 0x05 give AB05 or ab05.
VarString HexText(const uint8_t* bytes, size_t count, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    VarString text;
    if (count == 0) return text;
    StringReserve(text, count * 2, false);
    for (size_t i = 0; i < count; ++i) {
        text.buffer[2 * i] = digits[bytes[i] >> 4];
        text.buffer[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    text.length = static_cast<uint32_t>(count * 2);
    text.buffer[text.length] = '\0';
    return text;
}

// A null pointer, or a count of zero or less, gives an empty text; any nonzero upperCase picks
// capitals.
VarString HexEncode(const void* bytes, int32_t count, int32_t upperCase) {
    if (bytes == nullptr || count <= 0) return VarString();
    return HexText(static_cast<const uint8_t*>(bytes), static_cast<size_t>(count), upperCase != 0);
}

}  // namespace corvid
