// Where an animation frame sits in its sprite's picture; shared by drawing and collision.
#pragma once

#include <cstdint>

#include "gfx2d/sprite_slot.h"

namespace corvid {

struct FrameCell {
    int32_t column = 0;
    int32_t row = 0;  // counted from the top of the picture
};

// Frames run left to right, then top to bottom, image width / frame width to a row. With
// atLeastOnePerRow clear, a frame wider than the picture puts every frame in row 0.
inline FrameCell FrameCellOf(const SpriteSlot& sprite, int32_t frame, bool atLeastOnePerRow) {
    int32_t perRow = sprite.frameWidth > 0 ? sprite.imageWidth / sprite.frameWidth : 0;
    if (atLeastOnePerRow && perRow < 1) perRow = 1;
    if (perRow == 0) return {frame, 0};
    return {frame % perRow, frame / perRow};
}

}  // namespace corvid
