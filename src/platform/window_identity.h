// The window system's own name for a window, for programs that talk to the window system
// themselves.
#pragma once

#include <cstdint>

#include "platform/gl_window.h"

namespace corvid::platform {

// The X11 window id of the window; 0 when the window is not an X11 window.
uintptr_t NativeWindowId(const GLWindow& window);

}  // namespace corvid::platform
