// The PALETTE.DAT file: single bytes, no header. 768 palette bytes (red, green, blue of each
// colour), the shade count N, the shade table colour by colour (N levels each), then the
// 65536 bytes of the translucency table. One walk over the program state in file order
// serves reading and writing on both roads, so the window and the command line read and
// write the same bytes by construction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "palette_state.h"

namespace tinct_forge {

inline constexpr int64_t PaletteFileSize(int32_t shadeCount) {
    return kPaletteValueCount + 1 + int64_t{kColourCount} * shadeCount + kTranslucencyByteCount;
}

// A count outside 0..64 does not fit the shade table. Read as a signed byte, a count byte of
// 128 or more arrives negative: such a file is outside the format too.
inline constexpr bool ShadeCountFits(int32_t count) { return count >= 0 && count <= kMaxShadeLevels; }

// Calls visit(element) for the element of the program state behind every byte of the file,
// in file order; visit returns false to stop. Once the count byte is in ShadeCount,
// countAccepted(ShadeCount) must return true for the walk to go on into the shade table.
// True when the whole layout was walked.
template <typename Visit, typename CountCheck>
bool WalkPaletteFile(Visit&& visit, CountCheck&& countAccepted) {
    for (int32_t i = 0; i < kPaletteValueCount; ++i) {
        if (!visit(corvid::ArrayAt(PaletteValues, i))) return false;
    }
    if (!visit(ShadeCount) || !countAccepted(ShadeCount)) return false;
    for (int32_t colour = 0; colour < kColourCount; ++colour) {
        for (int32_t level = 0; level < ShadeCount; ++level) {
            if (!visit(corvid::ArrayAt(ShadeTable, level, colour))) return false;
        }
    }
    for (int32_t i = 0; i < kTranslucencyByteCount; ++i) {
        if (!visit(corvid::ArrayAt(TranslucencyTable, i))) return false;
    }
    return true;
}

enum class PaletteFileFault { kNone, kEndsEarly, kShadeCountOutOfRange };

struct PaletteFileReading {
    PaletteFileFault fault = PaletteFileFault::kNone;
    int64_t bytesUsed = 0;  // how far the reading got
};

// Reads the file's bytes into the program state (which must be dimensioned), each byte
// signed as a channel read gives it, so values from 128 up are kept as negative numbers and
// written back unchanged. Bytes after the translucency table are not looked at.
PaletteFileReading ReadPaletteBytes(std::string_view bytes);

// The program state as the file's bytes: the low byte of every element.
std::string WritePaletteBytes();

// A sentence for the user about a reading that failed.
std::string DescribePaletteFault(const PaletteFileReading& reading);

}  // namespace tinct_forge
