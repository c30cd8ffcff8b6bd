// Checks shared by the sprite commands.
#pragma once

#include <cstdint>

#include "corvid/app.h"
#include "gfx2d/opengl_didovodi.h"

namespace corvid {

// The screen when the slot number lies in the sprite table; otherwise error 7 ("a
// resource outside its table") and null. Null as well before start-up.
inline OpenGLDidovodi* ScreenForSlot(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return nullptr;
    if (slot < 0 || slot >= kSpriteSlotCount) {
        SetErrorCode(7);
        return nullptr;
    }
    return screen;
}

}  // namespace corvid
