// Copying what is on the screen into sprite slots and background tiles.
#pragma once

#include <cstdint>

namespace corvid {

// When set, grabs ignore the framebuffer's alpha channel and take the read-back road,
// which keys out the sprite transparent colour instead (also how a driver without
// destination alpha behaves).
bool& GrabIgnoresFramebufferAlpha();
// Copies the whole screen into the background slot's tiles.
void GrabScreenTiles(int32_t slot);

}  // namespace corvid
