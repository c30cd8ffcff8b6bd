// The window and GL context on SDL2 (X11 underneath on our desktops).
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/gl_window.h"

namespace corvid::platform {
namespace {

// window_ holds an SDL_Window* as void*, so the header does not need SDL. This cast is the only
// way back.
SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }

// These are read when SDL_CreateWindow picks the window's visual, so they must be set before each
// creation attempt. For example, samples 4 asks for one multisample buffer with 4 samples, and
// samples 0 turns multisampling off.
void RequestAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Called once for each loaded shared object. It matches driver objects by "/dri/" or "_dri.so" in
// their path. Returning 0 lets the walk go on through every object.
int PinDriverObject(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "_dri.so") != nullptr)) {
        // RTLD_NOLOAD only takes another reference; RTLD_NODELETE keeps it mapped at exit.
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

bool InitVideo() {
    // Repeated calls after a successful start return at once, so the hints below apply only to the
    // first start.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    // The runtime paces frames itself and keeps the screen saver off while it has focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Without this, SDL installs its own SIGINT and SIGTERM handlers that turn those signals into
    // quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

void ShutDownVideo() {
    // Guarded, so it does nothing when video is not up.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int DesktopWidth() {
    SDL_DisplayMode mode;
    // Asks about display 0 only, and gives 0 when SDL cannot report it.
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
}

int DesktopHeight() {
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

int DesktopBitsPerPixel() {
    SDL_DisplayMode mode;
    // 32 is assumed when the desktop mode cannot be read.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return bits == 24 ? 32 : bits;  // a 24-bit X visual is stored in 32-bit pixels
}

Rectangle UsableDesktopBounds() {
    SDL_Rect bounds;
    // When the usable area is unknown, the whole desktop at the origin stands in. This is 0 x 0 if
    // that too cannot be read.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {0, 0, DesktopWidth(), DesktopHeight()};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

// Creates the window hidden at 0,0. With samples 4, a failed first try retries with 0, and
// samples_ records 0. With samples already 0 the loop breaks after one try, so no attempt is
// repeated.
std::unique_ptr<GLWindow> GLWindow::Create(const char* title, int width, int height, int samples) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    for (int attempt_samples : {samples, 0}) {
        RequestAttributes(attempt_samples);
        SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
        if (window != nullptr) return std::unique_ptr<GLWindow>(new GLWindow(window, attempt_samples));
        if (attempt_samples == 0) break;
    }
    return nullptr;
}

GLWindow::~GLWindow() { SDL_DestroyWindow(AsWindow(window_)); }

void GLWindow::Show() { SDL_ShowWindow(AsWindow(window_)); }
void GLWindow::Hide() { SDL_HideWindow(AsWindow(window_)); }

void GLWindow::Raise() {
    // Shows the window first, so Raise also works on a hidden window.
    SDL_ShowWindow(AsWindow(window_));
    SDL_RaiseWindow(AsWindow(window_));
    SDL_SetWindowInputFocus(AsWindow(window_));
}

bool GLWindow::Visible() const { return (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_SHOWN) != 0; }

bool GLWindow::HasKeyboardFocus() const { return SDL_GetKeyboardFocus() == AsWindow(window_); }

void GLWindow::SetTitle(const char* title) { SDL_SetWindowTitle(AsWindow(window_), title); }

std::string GLWindow::Title() const { return SDL_GetWindowTitle(AsWindow(window_)); }

void GLWindow::SetPosition(int x, int y) { SDL_SetWindowPosition(AsWindow(window_), x, y); }

void GLWindow::SetClientSize(int width, int height) { SDL_SetWindowSize(AsWindow(window_), width, height); }

int GLWindow::ClientWidth() const {
    int width = 0, height = 0;
    // Drawable size is in pixels and can exceed the window size on a scaled display. The Client*
    // methods report this drawable size.
    SDL_GL_GetDrawableSize(AsWindow(window_), &width, &height);
    return width;
}

int GLWindow::ClientHeight() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &width, &height);
    return height;
}

bool GLWindow::EnterFullScreen(int width, int height) {
    // The zeroed format and refresh rate let SDL match any format and rate.
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return false;
    // SDL may offer a larger mode instead of the exact size. For example, asking for 800x600 may
    // give 1024x768, which is refused here.
    if (closest.w != width || closest.h != height) return false;  // a mode of exactly that size
    if (SDL_SetWindowDisplayMode(AsWindow(window_), &closest) != 0) return false;
    return SDL_SetWindowFullscreen(AsWindow(window_), SDL_WINDOW_FULLSCREEN) == 0;
}

void GLWindow::LeaveFullScreen() { SDL_SetWindowFullscreen(AsWindow(window_), 0); }

bool GLWindow::Swap() {
    // SDL2's swap reports no result, so this always returns true.
    SDL_GL_SwapWindow(AsWindow(window_));
    return true;
}

uint32_t GLWindow::Id() const { return SDL_GetWindowID(AsWindow(window_)); }

std::unique_ptr<GLContext> GLContext::Create(GLWindow& window) {
    // SDL also makes the new context current on this window. Its format is the one chosen when the
    // window was created.
    SDL_GLContext context = SDL_GL_CreateContext(AsWindow(window.Native()));
    if (context == nullptr) return nullptr;
    return std::unique_ptr<GLContext>(new GLContext(context));
}

GLContext::~GLContext() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_)); }

bool GLContext::MakeCurrent(GLWindow& window) {
    return SDL_GL_MakeCurrent(AsWindow(window.Native()), static_cast<SDL_GLContext>(context_)) == 0;
}

void GLContext::Detach() {
    // Static: unbinds whatever context is current on the calling thread, and does nothing when
    // none is.
    if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void* GLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Takes an extra reference on each loaded DRI driver object, so run it after the GL context has
// loaded the driver.
void PinGLDriver() { dl_iterate_phdr(PinDriverObject, nullptr); }

void ShowMessageBox(const char* title, const char* text, bool warning) {
    // No parent window is given, so the box is not tied to any window.
    SDL_ShowSimpleMessageBox(warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, title, text, nullptr);
}

}  // namespace corvid::platform
