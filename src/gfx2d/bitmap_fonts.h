// The font table's internal operations, shared by the text commands, start-up and the 3D
// text renderer.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvid {

// Reads a font picture (bitmap, else PNG, keyed with the font transparent colour) into the
// font slot: texture and glyph spans. False (and the font's sprite slot emptied) when
// neither reader takes the file.
bool DecodeFontImage(int32_t font, std::string_view path);
// Draws the text with its top-left corner at (x, y) and depth z as one triangle strip;
// 0 for an empty text, otherwise 1.
int32_t DrawTextQuads(int32_t font, std::string_view text, double x, double y, float z, bool proportional);
// The font's cell size from its picture: a picture taller than wide holds 16 rows of
// glyphs, any other 8.
int32_t FontCellWidth(int32_t font);
int32_t FontCellHeight(int32_t font);

}  // namespace corvid
