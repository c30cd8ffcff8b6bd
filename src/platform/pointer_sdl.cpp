// The system pointer on SDL2.
#include <SDL.h>

#include "platform/pointer.h"

namespace corvid::platform {
namespace {

// Every function here that takes a GLWindow treats its native handle as an SDL window through this
// cast.
SDL_Window* AsWindow(const GLWindow& window) { return static_cast<SDL_Window*>(window.Native()); }

}  // namespace

// Global pointer position minus the window's screen origin; for example, a pointer at 500,300 over
// a window at 400,200 gives 100,100, and a pointer outside the window gives negative or oversized
// values.
PointerPosition PointerPositionInWindow(const GLWindow& window) {
    int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    SDL_GetWindowPosition(AsWindow(window), &windowX, &windowY);
    return {screenX - windowX, screenY - windowY};
}

void MovePointerInWindow(const GLWindow& window, int x, int y) { SDL_WarpMouseInWindow(AsWindow(window), x, y); }

void ShowArrowPointer() {
    // Without a default cursor the current one stays, but it is still made visible.
    if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
}

void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

// Relative mode hides the pointer without counting it as hidden.
bool PointerVisible() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE && SDL_GetRelativeMouseMode() != SDL_TRUE; }

// SDL returns 0 on success, so false means relative mode could not be switched.
bool SetRelativePointerMode(bool on) { return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0; }

bool RelativePointerMode() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

}  // namespace corvid::platform
