// Text encryption: the Blowfish cipher against the published test vectors (which prove the
// tables generated from π and the key schedule), then the runtime's own layer over it:
// little-endian halves, zero padding, hexadecimal, and the choices for odd inputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/blowfish.h"
#include "corvid/core.h"

namespace corvid::testing {
namespace {

// Copies exactly `length` bytes from the buffer, so embedded NUL bytes and anything after them
// take part in the comparisons.
std::string Bytes(const VarString& s) { return std::string(s.buffer, s.length); }

// Passing a string_view carries the explicit size, so NUL bytes inside the test data stay part of
// the text.
VarString Text(const std::string& bytes) { return VarString(std::string_view(bytes)); }

// Reads the hex digits two at a time, so "0AFF" gives the bytes 0x0A and 0xFF; a lone last digit
// is dropped, and std::stoi with base 16 accepts either case but throws on a pair that is not
// hexadecimal.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Parses up to eight digits as one number, so the first digit pair lands in the most significant
// byte: "01234567" gives 0x01234567.
uint32_t BigEndianWord(std::string_view hex) { return static_cast<uint32_t>(std::stoul(std::string(hex), nullptr, 16)); }

// One block in the published vectors' byte order: the halves most significant byte first.
std::string EncryptPublished(std::string_view keyHex, std::string_view plainHex) {
    // The key is given in hex and turned into raw bytes first.
    const BlowfishCipher cipher(FromHex(keyHex));
    // The 16 plaintext digits split into a left and a right 32-bit half.
    uint32_t left = BigEndianWord(plainHex.substr(0, 8));
    uint32_t right = BigEndianWord(plainHex.substr(8, 8));
    // The plaintext halves are kept so the decryption below can be checked against them.
    const uint32_t plainLeft = left;
    const uint32_t plainRight = right;
    // EncryptBlock rewrites both halves in place.
    cipher.EncryptBlock(left, right);
    // Room for 16 digits plus the terminating NUL that snprintf writes.
    char text[17];
    // %08X gives zero-padded upper-case digits, the form the published vector strings use, so they
    // compare directly.
    std::snprintf(text, sizeof text, "%08X%08X", left, right);
    // Decrypting the ciphertext in place must restore the plaintext, so every vector also checks
    // DecryptBlock.
    cipher.DecryptBlock(left, right);
    EXPECT_EQ(left, plainLeft);
    EXPECT_EQ(right, plainRight);
    return text;
}

TEST(Blowfish, PublishedBlockVectors) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    for (const Vector& v : {
             Vector{"0000000000000000", "0000000000000000", "4EF997456198DD78"},
             Vector{"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
             Vector{"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
             Vector{"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
             Vector{"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
             Vector{"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
             Vector{"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
             Vector{"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
             Vector{"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
             Vector{"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
             Vector{"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
             Vector{"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
         }) {
        // The failure message names the key, since several vectors share a plaintext.
        EXPECT_EQ(EncryptPublished(v.key, v.plain), v.cipher) << "key " << v.key;
    }
}

// Keys of 1 to 24 bytes, each a prefix of one long key, and a 56-byte key; the plaintext is
// always FEDCBA9876543210.
TEST(Blowfish, PublishedKeyLengthVectors) {
    // 48 hex digits, that is 24 key bytes; taking the first 2 × length digits gives the first
    // `length` bytes.
    const std::string longKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
    // Indexed by key length minus one: the 1-byte key's result comes first.
    const char* const ciphers[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (size_t length = 1; length <= 24; ++length) {
        EXPECT_EQ(EncryptPublished(std::string_view(longKey).substr(0, 2 * length), "FEDCBA9876543210"), ciphers[length - 1])
            << length << "-byte key";
    }
    // The 64 digits appended to the 48 give 112 digits, a 56-byte key.
    EXPECT_EQ(EncryptPublished(longKey + "04689104C2FD3B2F584023641ABA61761F1F1F1F0E0E0E0EFFFFFFFFFFFFFFFF", "FEDCBA9876543210"),
              "C04504012E4E1F53")
        << "56-byte key";
}

TEST(Blowfish, OnlyTheFirst72KeyBytesCount) {
    std::string key72;
    // Bytes i × 7 + 1 for i from 0 to 71: because 7 is odd they are all different, and none is
    // zero, so a shorter key repeated cannot reproduce the full key.
    for (int i = 0; i < 72; ++i) key72 += static_cast<char>(i * 7 + 1);
    // Packs the two ciphertext halves into one 64-bit value so that a single comparison covers the
    // whole block.
    const auto encrypt = [](const std::string& key) {
        const BlowfishCipher cipher(key);
        uint32_t left = 0x01234567, right = 0x89ABCDEF;
        cipher.EncryptBlock(left, right);
        return (uint64_t{left} << 32) | right;
    };
    EXPECT_NE(encrypt(key72), encrypt(key72.substr(0, 71))) << "the 72nd byte still matters";
    EXPECT_EQ(encrypt(key72), encrypt(key72 + "anything after the 72nd byte"));
    // The same rule holds for EncryptText further down, where an empty key matches TextChar(0).
    EXPECT_EQ(encrypt(""), encrypt(std::string(1, '\0'))) << "an empty key works as one NUL byte";
}

TEST(EncryptText, BlocksAreLittleEndianHalvesInLowerCaseHex) {
    // The published vector FEDCBA9876543210 / 0123456789ABCDEF -> 0ACEAB0FC6A0A28D with each
    // half's bytes reversed on the way in and out.
    EXPECT_EQ(Bytes(EncryptText(Text(FromHex("FEDCBA9876543210")), Text(FromHex("67452301EFCDAB89")))), "0fabce0a8da2a0c6");
    // DecryptText reads upper-case digits as well, although EncryptText writes lower case.
    EXPECT_EQ(Bytes(DecryptText(Text(FromHex("FEDCBA9876543210")), "0FABCE0A8DA2A0C6")), FromHex("67452301EFCDAB89"))
        << "upper-case digits read the same";
}

TEST(EncryptText, ShortTextsArePaddedToABlockAndComeBack) {
    // Three bytes are zero-padded to one 8-byte block, which prints as 16 hex digits.
    const VarString sealed = EncryptText("key", "abc");
    EXPECT_EQ(sealed.length, 16u);
    EXPECT_EQ(Bytes(sealed).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Bytes(DecryptText("key", sealed)), "abc");
    // One changed key byte must not give back the plaintext.
    EXPECT_NE(Bytes(DecryptText("kez", sealed)), "abc");

    // Exactly 8 bytes fill one block with no extra padding block; a ninth byte needs a second
    // block, 32 digits.
    EXPECT_EQ(EncryptText("key", "12345678").length, 16u);
    EXPECT_EQ(EncryptText("key", "123456789").length, 32u);
    // Empty text encrypts to empty text and decrypts to empty text; no padding block is produced.
    EXPECT_EQ(Bytes(EncryptText("key", "")), "");
    EXPECT_EQ(Bytes(DecryptText("key", "")), "");
    // Without chaining, equal blocks give equal ciphertext.
    const std::string twice = Bytes(EncryptText("key", "SameSameSameSame"));
    // "SameSame" twice gives two equal 8-byte blocks, so the two 16-digit halves of the output are
    // equal.
    EXPECT_EQ(twice.substr(0, 16), twice.substr(16));
}

TEST(EncryptText, KeysOfEveryLengthRoundTrip) {
    // 54 bytes, padded to 56 (seven blocks), hence the 112 digits checked below.
    const std::string message = "The treasure lies under the third oak, 42 paces north.";
    // Lengths cover an empty key, short keys, the 56- and 72-byte marks and a key past 72 bytes.
    for (size_t keyLength : {size_t{0}, size_t{1}, size_t{8}, size_t{56}, size_t{72}, size_t{100}}) {
        std::string key;
        // Bytes cycle through 90 printable values starting at '!', so the keys contain no NUL.
        for (size_t i = 0; i < keyLength; ++i) key += static_cast<char>('!' + i % 90);
        const VarString sealed = EncryptText(Text(key), Text(message));
        EXPECT_EQ(sealed.length, 2 * 56u) << keyLength;
        EXPECT_EQ(Bytes(DecryptText(Text(key), sealed)), message) << keyLength << "-byte key";
    }
    EXPECT_EQ(Bytes(EncryptText("", "x")), Bytes(EncryptText(TextChar(0), "x")));
}

TEST(DecryptText, StopsAtTheFirstNulAndDropsAnUnfinishedBlock) {
    // Twelve bytes with a NUL at index 6.
    const std::string withNul("before\0after", 12);
    const VarString sealed = EncryptText("k", Text(withNul));
    // Decryption stops at the first NUL, which also hides the zero padding of short texts.
    EXPECT_EQ(Bytes(DecryptText("k", sealed)), "before");

    // Sixteen bytes are exactly two blocks, so no padding block is added and the output is 32
    // digits.
    const std::string sixteen = Bytes(EncryptText("k", "exactly sixteen!"));
    ASSERT_EQ(sixteen.size(), 32u);
    // One and a half blocks: the whole one decrypts, the rest is dropped.
    EXPECT_EQ(Bytes(DecryptText("k", Text(sixteen.substr(0, 24)))), "exactly ");
    // 33 digits: the odd last digit is not part of any pair and is ignored.
    EXPECT_EQ(Bytes(DecryptText("k", Text(sixteen + "f"))), "exactly sixteen!") << "an odd last digit is ignored";
    // Fifteen digits make fewer than 16, so there is no whole block and the result is empty.
    EXPECT_EQ(Bytes(DecryptText("k", "0123456789abcde")), "") << "less than a block";
    // Characters that are not hexadecimal digits still give some bytes, and no crash.
    const VarString garbage = DecryptText("k", "zz!!~~  ..GG\xff\xff--qq");
    // Eighteen characters make nine pairs, one whole block, so at most 8 bytes can come out.
    EXPECT_LE(garbage.length, 8u);
}

}  // namespace
}  // namespace corvid::testing
