// An off-screen drawing target bound to a sprite slot.
#pragma once

#include <cstdint>

namespace corvid {

constexpr int kOffscreenTargetCount = 32;

struct OffscreenTarget {
    uint32_t framebuffer = 0;
    uint32_t depthBuffer = 0;
    int32_t savedFramebuffer = 0;
    int32_t width = 0, height = 0;
    int32_t spriteSlot = 0;
};

}  // namespace corvid
