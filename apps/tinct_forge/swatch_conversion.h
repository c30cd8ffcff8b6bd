// Between palette entries and the swatch picture: the colour a 6-bit entry is drawn in, the
// 6-bit entry a sampled colour gives, where the cells are sampled, and the two pictures the
// command line road makes without a screen (what the screen shows of a loaded picture, and
// the grid of swatches the window road draws and grabs).
#pragma once

#include <cstdint>

#include "gfx2d/rgba_image.h"

namespace tinct_forge {

inline constexpr int32_t kCellsPerRow = 16;
inline constexpr int32_t kCellSide = 16;
// A swatch leaves the last pixel column and row of its cell black, as grid lines.
inline constexpr int32_t kSwatchSide = 15;
inline constexpr int32_t kSwatchPictureSide = kCellsPerRow * kCellSide;
// Sampling reads the pixel at the cell's centre.
inline constexpr int32_t kSampleOffset = 8;
inline constexpr int32_t kWhite = 0xFFFFFF;

// The runtime's default sprite transparent colour (red 255, green 0, blue 128): pixels of
// that colour in a swatch picture become transparent when the window road loads it.
inline constexpr int32_t kSpriteKeyColour = 0x8000FF;

// The packed colour (red in the low byte) a palette entry is drawn in: each 6-bit value
// shifted left by two into its byte; bits above the sixth fall away.
int32_t SwatchColour(int32_t red, int32_t green, int32_t blue);
// The packed colour of colour `index` of PaletteValues.
int32_t PaletteEntryColour(int32_t index);
// Stores a sampled packed colour as colour `index` of PaletteValues: each 8-bit channel
// divided by 4 and rounded down.
void StoreSampledColour(int32_t index, int32_t colour);
// Moves the sampling point to the next cell: along the row, then to the next row's first.
void AdvanceSamplingPoint(int32_t& x, int32_t& y);

// The colour the screen shows at (x, y) once the picture is drawn at (0, 0) over the
// back buffer cleared to black: the pixel's colour where its alpha passes the 2D drawing's
// alpha test, black where it does not or where the picture does not reach.
int32_t ScreenColourOverBlack(const corvid::RGBAImage& picture, int32_t x, int32_t y);

// The swatch picture of PaletteValues: 256 x 256, every colour's 15 x 15 swatch at the top
// left of its cell on black grid lines, all opaque.
bool BuildSwatchPicture(corvid::RGBAImage& picture);

}  // namespace tinct_forge
