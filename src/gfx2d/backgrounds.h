// Tiled background pictures: pictures cut into square tile textures, drawn behind a frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// The side of a background tile: the largest texture the driver takes, at most 512.
int32_t BackgroundTileSide();
// Cuts the picture into tiles (at most 8 × 8) held by the background slot, replacing its
// old tiles. False when a tile cannot be uploaded; the slot is then left empty.
bool MakeBackgroundTiles(int32_t slot, const RGBAImage& image);
// Reads the picture file (no colour key) into the background slot's tiles.
bool LoadBackgroundTiles(int32_t slot, std::string_view path);
// Copies what is on the screen now into the background slot's tiles.
bool CopyScreenToBackground(int32_t slot);

}  // namespace corvid
