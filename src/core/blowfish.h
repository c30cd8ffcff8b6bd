// The Blowfish block cipher as published: 16 rounds over two 32-bit halves, subkeys and
// substitution boxes that start as the hexadecimal digits of π and are then mixed with the
// key. Only the block operations live here; how text becomes blocks is the caller's business.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvid {

class BlowfishCipher {
public:
    // The standard key schedule: the key's bytes, four at a time and most significant first,
    // taken cyclically, so only its first 72 bytes matter. An empty key is taken as the
    // one-byte key NUL (the schedule needs at least one byte).
    explicit BlowfishCipher(std::string_view key);

    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

    static constexpr size_t kLongestKey = 72;

private:
    static constexpr int kRounds = 16;

    uint32_t Scramble(uint32_t half) const;

    std::array<uint32_t, kRounds + 2> subkeys_;
    std::array<std::array<uint32_t, 256>, 4> boxes_;
};

}  // namespace corvid
