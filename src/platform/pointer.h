// The system pointer (the mouse cursor): where it is, moving it, showing or hiding it, and
// the relative mode in which it is hidden and held by the window so that motion has no
// screen edge. Positions are in client pixels of the window, and may lie outside it.
#pragma once

#include "platform/gl_window.h"

namespace corvid::platform {

struct PointerPosition {
    int x = 0, y = 0;
};

// Where the pointer is now, relative to the window's client area (asked of the display,
// so it is right even while the pointer is outside the window).
PointerPosition PointerPositionInWindow(const GLWindow& window);
// Moves the pointer to a client position of the window.
void MovePointerInWindow(const GLWindow& window, int x, int y);

// Shows the standard arrow pointer, or hides the pointer.
void ShowArrowPointer();
void HidePointer();
// False while hidden or held in relative mode.
bool PointerVisible();

// Relative mode: the pointer is hidden and kept inside the window, and motion events carry
// the device's motion only. False when the display cannot give it.
bool SetRelativePointerMode(bool on);
bool RelativePointerMode();

}  // namespace corvid::platform
