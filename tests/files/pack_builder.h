// Packs built byte by byte for the resolver's tests, with the positions of every field kept
// so a test can damage exactly one of them. Entry data is a literal-only LZO1X stream: a
// real stream the decompressor must walk, written without a compressor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvid::testing {

struct PackEntrySpec {
    std::string name;
    std::string content;  // up to 238 bytes (one literal run)
};

struct BuiltPack {
    std::string bytes;
    size_t directoryOffsetField = 0;
    size_t directoryStart = 0;
    std::vector<size_t> nameLengthField, dataOffsetField, dataSizeField, dataStart;
};

inline void PutInt32(std::string& bytes, size_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(bits >> (8 * i));
}

inline int32_t GetInt32(const std::string& bytes, size_t at) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(bits);
}

// The content as LZO1X: one literal run, then the end-of-stream marker.
inline std::string LzoLiterals(const std::string& content) {
    std::string stream;
    if (!content.empty()) stream += static_cast<char>(17 + content.size());
    stream += content;
    stream += std::string("\x11\x00\x00", 3);
    return stream;
}

// `prefix` stands for the executable. With countFromEnd the directory and data offsets are
// negative, counted from the end; otherwise they are positions in the file. The directory is
// followed by `directoryPadding` bytes after its closing zero.
inline BuiltPack BuildPack(const std::string& prefix, const std::vector<PackEntrySpec>& entries, bool countFromEnd,
                           size_t directoryPadding = 0) {
    BuiltPack pack;
    pack.bytes = prefix;
    for (const PackEntrySpec& entry : entries) {
        pack.dataStart.push_back(pack.bytes.size());
        std::string data(4, '\0');
        PutInt32(data, 0, static_cast<int32_t>(entry.content.size()));
        data += LzoLiterals(entry.content);
        pack.bytes += data;
    }
    pack.directoryStart = pack.bytes.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        pack.nameLengthField.push_back(pack.bytes.size());
        pack.bytes += static_cast<char>(entries[i].name.size());
        pack.bytes += entries[i].name;
        pack.dataOffsetField.push_back(pack.bytes.size());
        pack.dataSizeField.push_back(pack.bytes.size() + 4);
        pack.bytes += std::string(8, '\0');
    }
    pack.bytes += '\0';
    pack.bytes += std::string(directoryPadding, '\xEE');
    pack.bytes += "vmR";
    pack.directoryOffsetField = pack.bytes.size();
    pack.bytes += std::string(4, '\0');

    const auto total = static_cast<int64_t>(pack.bytes.size());
    const int64_t base = countFromEnd ? total : 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t end = i + 1 < entries.size() ? pack.dataStart[i + 1] : pack.directoryStart;
        PutInt32(pack.bytes, pack.dataOffsetField[i], static_cast<int32_t>(static_cast<int64_t>(pack.dataStart[i]) - base));
        PutInt32(pack.bytes, pack.dataSizeField[i], static_cast<int32_t>(end - pack.dataStart[i]));
    }
    PutInt32(pack.bytes, pack.directoryOffsetField, static_cast<int32_t>(static_cast<int64_t>(pack.directoryStart) - base));
    return pack;
}

}  // namespace corvid::testing
