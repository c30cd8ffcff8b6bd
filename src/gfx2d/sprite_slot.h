// One entry of the sprite table: a picture uploaded as a texture, with its sizes.
#pragma once

#include <cstdint>

namespace corvid {

constexpr int kSpriteSlotCount = 65536;
constexpr int kOffscreenScratchSlot = 65503;
constexpr int kFirstFontSpriteSlot = 65504;

struct SpriteSlot {
    uint32_t texture = 0;
    uint32_t alternateTexture = 0;  // square mipmapped copy, 0 when none
    float horizontalScale = 1.0f;   // image width / texture width
    float verticalScale = 1.0f;
    int16_t textureWidth = -1;
    int16_t textureHeight = -1;
    int16_t imageWidth = 0;  // 0: the slot is free
    int16_t imageHeight = 0;
    int16_t frameWidth = 0;  // animation frame size, 0 when not animated
    int16_t frameHeight = 0;
};

}  // namespace corvid
