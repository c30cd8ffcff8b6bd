// The X11 window id behind an SDL window, asked of SDL's window-manager information.
#include "platform/window_identity.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace corvid::platform {

uintptr_t NativeWindowId(const GLWindow& window) {
    auto* sdlWindow = static_cast<SDL_Window*>(window.Native());
    if (sdlWindow == nullptr) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<uintptr_t>(info.info.x11.window);
#endif
    return 0;
}

}  // namespace corvid::platform
