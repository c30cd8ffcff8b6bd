// A tiled background picture: up to 8 x 8 square tile textures.
#pragma once

#include <cstdint>

namespace corvid {

constexpr int kBackgroundSlotCount = 8;
constexpr int kMaxBackgroundTiles = 8;

struct BackgroundTile {
    uint32_t texture = 0;
    int32_t usedWidth = 0, usedHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
};

struct BackgroundSlot {
    BackgroundTile tiles[kMaxBackgroundTiles][kMaxBackgroundTiles];
    int32_t columns = 0;
    int32_t rows = 0;
};

}  // namespace corvid
