// Corvid input: keys by DIK scan code (1 Escape, 28 Enter, 57 Space, 200 Up ...).
// The mouse and joysticks join this header as they are built.
#pragma once

#include <cstdint>

namespace corvid {

// 1 while the key with that scan code (its low 8 bits) is down, else 0.
int32_t KeyDown(int32_t scanCode);

}  // namespace corvid
