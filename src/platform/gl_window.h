// The window and its OpenGL context: the one place that creates, shows, hides and swaps
// the program's window. An SDL2 window with a compatibility-profile context stands in for
// the window class, pixel format and rendering context the runtime was designed around.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace corvid::platform {

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
};

// Brings the video and event services up once per process. False when there is no display.
bool InitVideo();

// Closes the video and event services once the last window is gone.
void ShutDownVideo();

// Facts about the desktop the window lives on.
int DesktopWidth();
int DesktopHeight();
int DesktopBitsPerPixel();
Rectangle UsableDesktopBounds();

class GLContext;

// A window that can carry the GL context. Created hidden; shown only on request.
class GLWindow {
public:
    // Asks for double buffering, depth 24, stencil 8, alpha 8 and, when samples > 0,
    // a multisampled format; falls back to no multisampling when that cannot be had.
    static std::unique_ptr<GLWindow> Create(const char* title, int width, int height, int samples);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    void Show();
    void Hide();
    void Raise();  // show, bring to the top and give it the focus
    bool Visible() const;
    bool HasKeyboardFocus() const;
    void SetTitle(const char* title);
    std::string Title() const;
    void SetPosition(int x, int y);
    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    // A real display-mode change to width x height; false when the display refuses it.
    bool EnterFullScreen(int width, int height);
    void LeaveFullScreen();
    bool Swap();
    int Samples() const { return samples_; }
    uint32_t Id() const;  // the id window events carry

    void* Native() const { return window_; }

private:
    explicit GLWindow(void* window, int samples) : window_(window), samples_(samples) {}
    void* window_;
    int samples_;
};

// The GL context. One exists for the whole run; it outlives the windows it is used with.
class GLContext {
public:
    static std::unique_ptr<GLContext> Create(GLWindow& window);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool MakeCurrent(GLWindow& window);
    static void Detach();

private:
    explicit GLContext(void* context) : context_(context) {}
    void* context_;
};

// Address of a GL entry point. Only meaningful once the extension string names the
// extension it belongs to: Mesa hands out a pointer for any name, even a made-up one.
void* GLProcAddress(const char* name);

// Keeps the GL driver's shared object loaded until the process ends, so leak checkers do
// not see the driver's allocations orphaned by an unload at exit.
void PinGLDriver();

// A modal message with an OK button. Texts are UTF-8.
void ShowMessageBox(const char* title, const char* text, bool warning);

}  // namespace corvid::platform
