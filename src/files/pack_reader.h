// Reading the pack appended to an executable: the trailer, the directory and one entry's
// LZO1X data. Everything in a pack is outside data; every offset and length is checked
// against the file before it is used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/engine_file.h"
#include "files/memory_files.h"

namespace corvid {

struct PackEntry {
    std::string name;        // as stored in the directory
    int32_t storedOffset = 0;  // the data offset as written (negative ones count from the end)
    int64_t dataOffset = 0;  // where the data starts in the file
    int32_t dataSize = 0;    // bytes of data, the decompressed length included
};

enum class PackLookup {
    Found,
    NotFound,
    NotAPack,  // too small for a trailer, or no "vmR" magic
    Damaged,   // the trailer or directory points outside the file
};

// Looks the wanted name (a plain file name) up in the pack's directory, comparing names
// without regard to ASCII case.
PackLookup FindPackEntry(EngineFile& pack, std::string_view wantedName, PackEntry& entry);

// The entry's bytes, decompressed into a new block; null when its data lies outside the
// file, claims a length its compressed size cannot give, or does not decompress to exactly
// that length.
std::shared_ptr<MemoryImage> ExtractPackEntry(EngineFile& pack, const PackEntry& entry);

}  // namespace corvid
