// The per-glyph spans of the 32 bitmap fonts, kept beside the sprite table.
#pragma once

#include <cstdint>

namespace corvid {

constexpr int kFontSlotCount = 32;
constexpr int kGlyphsPerFont = 256;

struct FontGlyph {
    uint8_t left = 0;   // first opaque column inside the cell
    uint8_t width = 0;  // advance in pixels
    float u0 = 0, u1 = 0;
};

}  // namespace corvid
