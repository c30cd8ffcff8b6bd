// Text encryption with a key: Blowfish over 8-byte blocks, each on its own (no chaining),
// shown as hexadecimal. Each half of a block is read from its four bytes least significant
// first, so the ciphertexts are this runtime's own and differ from those of other Blowfish
// users for the same key and text; stored texts depend on exactly this layout.
#include <cstring>
#include <string_view>
#include <vector>

#include "core/blowfish.h"
#include "core/hex_text.h"
#include "corvid/core.h"

namespace corvid {
namespace {

constexpr size_t kBlockSize = 8;

uint32_t ReadLittleEndian(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void WriteLittleEndian(uint32_t word, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

template <typename Transform>
void TransformBlocks(std::vector<uint8_t>& bytes, Transform transform) {
    for (size_t offset = 0; offset + kBlockSize <= bytes.size(); offset += kBlockSize) {
        uint32_t left = ReadLittleEndian(&bytes[offset]);
        uint32_t right = ReadLittleEndian(&bytes[offset + 4]);
        transform(left, right);
        WriteLittleEndian(left, &bytes[offset]);
        WriteLittleEndian(right, &bytes[offset + 4]);
    }
}

// The value of one character of a lower-cased hexadecimal text. Other characters are not
// rejected; they give whatever the same arithmetic gives, so any text decrypts to something.
int HexCharacterValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : c - 'a' + 10; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

VarString EncryptText(const VarString& key, const VarString& text) {
    const BlowfishCipher cipher(key.view());
    // Zero bytes pad the text to whole blocks; decryption stops at the first of them.
    std::vector<uint8_t> bytes((text.length + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    if (text.length > 0) std::memcpy(bytes.data(), text.buffer, text.length);
    TransformBlocks(bytes, [&](uint32_t& left, uint32_t& right) { cipher.EncryptBlock(left, right); });
    return HexText(bytes.data(), bytes.size(), false);
}

VarString DecryptText(const VarString& key, const VarString& hexText) {
    const std::string_view digits = hexText.view();
    std::vector<uint8_t> bytes(digits.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexCharacterValue(AsciiLower(digits[2 * i]));
        const int low = HexCharacterValue(AsciiLower(digits[2 * i + 1]));
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    // Only whole blocks were ever written by EncryptText; a shorter rest cannot be decrypted.
    bytes.resize(bytes.size() / kBlockSize * kBlockSize);

    const BlowfishCipher cipher(key.view());
    TransformBlocks(bytes, [&](uint32_t& left, uint32_t& right) { cipher.DecryptBlock(left, right); });
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return VarString(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
}

}  // namespace corvid
