// The bitmap reader. Every size and offset in a bitmap header is outside data: each one is
// checked against the file's real size before anything is allocated or read, so a lying
// header fails cleanly instead of reading past the data or reserving absurd memory.
#include "gfx2d/bmp_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/engine_file.h"

namespace corvid {
namespace {

constexpr int64_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// Palettes only exist when the pixel data starts this far behind the file header.
constexpr int64_t kSmallestPaletteDistance = 41;
constexpr uint32_t kUncompressed = 0;

uint16_t Get16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
uint32_t Get32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// Reads exactly n bytes or fails: a memory file would otherwise hand back a short read.
bool ReadExactly(EngineFile& file, void* buffer, size_t n) {
    if (file.Position() < 0 || file.Position() > file.Size()) return false;
    if (static_cast<uint64_t>(file.Size() - file.Position()) < n) return false;
    return file.Read(buffer, n);
}

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0;
};

struct BitmapLayout {
    int32_t width = 0;
    int32_t height = 0;  // absolute
    bool topDown = false;
    int32_t bits = 0;
    bool coreHeader = false;
    uint32_t headerSize = 0;
    int64_t dataOffset = 0;
};

bool ReadLayout(EngineFile& file, BitmapLayout& layout) {
    uint8_t fileHeader[kFileHeaderSize];
    if (!ReadExactly(file, fileHeader, sizeof fileHeader)) return false;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return false;
    layout.dataOffset = Get32(fileHeader + 10);

    uint8_t sizeField[4];
    if (!ReadExactly(file, sizeField, sizeof sizeField)) return false;
    layout.headerSize = Get32(sizeField);
    int64_t width = 0, height = 0;
    if (layout.headerSize == kCoreHeaderSize) {
        uint8_t core[kCoreHeaderSize - 4];
        if (!ReadExactly(file, core, sizeof core)) return false;
        layout.coreHeader = true;
        width = static_cast<int16_t>(Get16(core));
        height = static_cast<int16_t>(Get16(core + 2));
        layout.bits = Get16(core + 6);
    } else if (layout.headerSize >= kInfoHeaderSize) {
        // Later header versions begin with the same 40 bytes; the rest is not needed.
        uint8_t info[kInfoHeaderSize - 4];
        if (!ReadExactly(file, info, sizeof info)) return false;
        width = static_cast<int32_t>(Get32(info));
        height = static_cast<int32_t>(Get32(info + 4));
        layout.bits = Get16(info + 10);
        // Run-length and bit-field data would be read as garbage: refuse them.
        if (Get32(info + 12) != kUncompressed) return false;
    } else {
        return false;
    }
    if (layout.dataOffset < kFileHeaderSize + static_cast<int64_t>(layout.headerSize)) return false;

    layout.topDown = height < 0;
    if (height < 0) height = -height;
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
    layout.width = static_cast<int32_t>(width);
    layout.height = static_cast<int32_t>(height);
    switch (layout.bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

// The colour table: entries the file does not hold stay black.
bool ReadPalette(EngineFile& file, const BitmapLayout& layout, std::array<PaletteEntry, 256>& palette) {
    if (layout.bits > 8) return true;
    if (layout.dataOffset - kFileHeaderSize < kSmallestPaletteDistance) return true;
    const int64_t paletteStart = kFileHeaderSize + layout.headerSize;
    const int64_t entrySize = layout.coreHeader ? 3 : 4;
    const int64_t room = (layout.dataOffset - paletteStart) / entrySize;
    const int64_t wanted = layout.coreHeader ? (int64_t{1} << layout.bits) : room;
    const int64_t count = std::min<int64_t>({wanted, room, 256});
    if (count <= 0) return true;
    std::vector<uint8_t> bytes(static_cast<size_t>(count * entrySize));
    file.Seek(paletteStart, SEEK_SET);
    if (!ReadExactly(file, bytes.data(), bytes.size())) return false;
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + i * entrySize;
        palette[static_cast<size_t>(i)] = {entry[2], entry[1], entry[0]};
    }
    return true;
}

void ConvertRow(const uint8_t* source, const BitmapLayout& layout, const std::array<PaletteEntry, 256>& palette,
                uint8_t* target) {
    for (int32_t x = 0; x < layout.width; ++x) {
        uint8_t* pixel = target + static_cast<size_t>(x) * 4;
        pixel[3] = 255;
        switch (layout.bits) {
            case 1:
            case 4:
            case 8: {
                uint32_t index = 0;
                if (layout.bits == 1) {
                    index = (source[x / 8] >> (7 - x % 8)) & 1;  // most significant bit first
                } else if (layout.bits == 4) {
                    index = (source[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;  // high nibble first
                } else {
                    index = source[x];
                }
                const PaletteEntry& entry = palette[index];
                pixel[0] = entry.red;
                pixel[1] = entry.green;
                pixel[2] = entry.blue;
                break;
            }
            case 16: {
                const uint32_t value = Get16(source + static_cast<size_t>(x) * 2);
                pixel[0] = static_cast<uint8_t>(((value >> 10) & 31) * 255 / 31);
                pixel[1] = static_cast<uint8_t>(((value >> 5) & 31) * 255 / 31);
                pixel[2] = static_cast<uint8_t>((value & 31) * 255 / 31);
                break;
            }
            default: {  // 24 and 32 bits: blue, green, red (a fourth byte is ignored)
                const uint8_t* bytes = source + static_cast<size_t>(x) * static_cast<size_t>(layout.bits / 8);
                pixel[0] = bytes[2];
                pixel[1] = bytes[1];
                pixel[2] = bytes[0];
                break;
            }
        }
    }
}

}  // namespace

bool ReadBmpImage(std::string_view path, int32_t key, RGBAImage& image) {
    EngineFile file;
    if (!file.OpenRead(path)) return false;
    BitmapLayout layout;
    if (!ReadLayout(file, layout)) return false;

    // Rows are padded to whole 32-bit words; all of them must be in the file.
    const int64_t rowBytes = (int64_t{layout.width} * layout.bits + 31) / 32 * 4;
    if (layout.dataOffset + rowBytes * layout.height > file.Size()) return false;

    std::array<PaletteEntry, 256> palette{};
    if (!ReadPalette(file, layout, palette)) return false;
    if (!image.Resize(layout.width, layout.height)) return false;

    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    file.Seek(layout.dataOffset, SEEK_SET);
    for (int32_t stored = 0; stored < layout.height; ++stored) {
        if (!ReadExactly(file, row.data(), row.size())) return false;
        const int32_t y = layout.topDown ? stored : layout.height - 1 - stored;
        ConvertRow(row.data(), layout, palette, image.Row(y));
    }

    if (key != kNoColourKey) {
        uint8_t* pixel = image.pixels.data();
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            if (MatchesColourKey(pixel[i], pixel[i + 1], pixel[i + 2], key)) std::memset(pixel + i, 0, 4);
        }
    }
    return true;
}

}  // namespace corvid
