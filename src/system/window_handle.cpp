// The main window as the window system names it, for programs that call it themselves.
#include "corvid/system.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/window_identity.h"

namespace corvid {

uintptr_t GetWindowHandle() {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || screen->Window() == nullptr) return 0;
    return platform::NativeWindowId(*screen->Window());
}

}  // namespace corvid
