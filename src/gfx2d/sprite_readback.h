// Reading sprite textures and the screen back into memory.
#pragma once

#include <cstdint>

#include "gfx2d/rgba_image.h"

namespace corvid {

// The slot's picture, rows from the top. False for a slot without a picture. Without
// framebuffer objects the texture cannot be read: the picture then stays all zero.
bool ReadSpritePixels(int32_t slot, RGBAImage& image);

}  // namespace corvid
