// The Blowfish block cipher. Its initial tables are generated from π at build time by
// tools/blowfish-tables and checked here only through the published test vectors (see the
// tests): one wrong word would change every ciphertext.
#include "core/blowfish.h"

#include <utility>

namespace corvid {
namespace {

#include "blowfish_tables.inc"

}  // namespace

BlowfishCipher::BlowfishCipher(std::string_view key) {
    static constexpr char kNul = '\0';
    if (key.empty()) key = std::string_view(&kNul, 1);

    for (size_t i = 0; i < subkeys_.size(); ++i) subkeys_[i] = kInitialSubkeys[i];
    for (size_t box = 0; box < boxes_.size(); ++box)
        for (size_t i = 0; i < boxes_[box].size(); ++i) boxes_[box][i] = kInitialBoxes[box][i];

    size_t next = 0;
    for (uint32_t& subkey : subkeys_) {
        uint32_t keyWord = 0;
        for (int byte = 0; byte < 4; ++byte) {
            keyWord = (keyWord << 8) | static_cast<unsigned char>(key[next]);
            next = (next + 1) % key.size();
        }
        subkey ^= keyWord;
    }

    // Each table entry in turn becomes the encryption of the previous block, starting from
    // the all-zero block, so every entry depends on the whole key.
    uint32_t left = 0;
    uint32_t right = 0;
    for (size_t i = 0; i < subkeys_.size(); i += 2) {
        EncryptBlock(left, right);
        subkeys_[i] = left;
        subkeys_[i + 1] = right;
    }
    for (auto& box : boxes_) {
        for (size_t i = 0; i < box.size(); i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

uint32_t BlowfishCipher::Scramble(uint32_t half) const {
    return ((boxes_[0][half >> 24] + boxes_[1][(half >> 16) & 0xFF]) ^ boxes_[2][(half >> 8) & 0xFF]) +
           boxes_[3][half & 0xFF];
}

void BlowfishCipher::EncryptBlock(uint32_t& left, uint32_t& right) const {
    for (int round = 0; round < kRounds; ++round) {
        left ^= subkeys_[round];
        right ^= Scramble(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= subkeys_[kRounds];
    left ^= subkeys_[kRounds + 1];
}

void BlowfishCipher::DecryptBlock(uint32_t& left, uint32_t& right) const {
    for (int round = kRounds + 1; round > 1; --round) {
        left ^= subkeys_[round];
        right ^= Scramble(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= subkeys_[1];
    left ^= subkeys_[0];
}

}  // namespace corvid
