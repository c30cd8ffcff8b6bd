// The layout of the pack appended to an executable, shared by the runtime's reader and the
// corvid-pack maker so both sides agree byte for byte.
//
//   ... entry data ...   per entry: decompressed length (4), LZO1X data (size - 4)
//   directory            per entry: name length (1), name, data offset (4), data size (4);
//                        a name length of 0 ends it
//   trailer (7 bytes)    "vmR", directory offset (4)
//
// All integers are 32-bit little-endian and signed. A negative directory offset counts from
// the end of the file, and then so do the entries' data offsets: such a pack works behind any
// executable without knowing its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvid::pack {

constexpr std::string_view kMagic = "vmR";
constexpr size_t kTrailerSize = 7;
constexpr size_t kEntryFixedSize = 8;       // data offset and data size after the name
constexpr size_t kLengthPrefixSize = 4;     // the decompressed length before the LZO data
constexpr size_t kMaxNameLength = 255;

inline int32_t ReadInt32(const unsigned char* bytes) {
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value);
}

inline void WriteInt32(unsigned char* bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace corvid::pack
