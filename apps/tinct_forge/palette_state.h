// The palette tool's program state: the palette of 256 colours with 6 bits per channel, the
// shade and translucency tables it carries through unchanged, and the number of shade
// levels. Both roads, the window and the command line, work on this one state, so what one
// road reads and writes the other does too.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace tinct_forge {

inline constexpr int32_t kColourCount = 256;
inline constexpr int32_t kPaletteValueCount = 3 * kColourCount;  // red, green, blue per colour
inline constexpr int32_t kMaxShadeLevels = 64;
inline constexpr int32_t kTranslucencyByteCount = 65536;

// Entries 3i, 3i + 1 and 3i + 2 are the red, green and blue of colour i, each 0..63 in a
// well-formed file.
extern corvid::VarArray<int32_t> PaletteValues;
// Element (level, colour); only levels 0 .. ShadeCount - 1 are used.
extern corvid::VarArray<int32_t> ShadeTable;
// The translucency table's bytes in file order.
extern corvid::VarArray<int32_t> TranslucencyTable;
// Shade levels in the file loaded last (0..64).
extern int32_t ShadeCount;

// Gives the three arrays their full shapes with every element 0, and the count 0.
void DimensionPaletteState();

}  // namespace tinct_forge
