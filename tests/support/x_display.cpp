// X display control for the tests, on Xlib and the XTest extension.
#include "support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace corvid::testing {
namespace {

// display_ is kept as void* in the header; each method casts it back to an Xlib Display here.
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The title as a window manager shows it: the UTF-8 _NET_WM_NAME, else the older WM_NAME.
std::string WindowName(Display* display, Window window) {
    // _NET_WM_NAME is tried first, and the first property that reads with a value wins; when
    // neither can be read the title is an empty string.
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        XTextProperty text{};
        if (XGetTextProperty(display, window, &text, XInternAtom(display, property, False)) != 0 &&
            text.value != nullptr) {
            // The length comes from nitems, so the copy does not depend on a terminating zero; the
            // Xlib buffer is freed once copied.
            std::string title(reinterpret_cast<const char*>(text.value), text.nitems);
            XFree(text.value);
            return title;
        }
    }
    return {};
}

// Depth-first search below parent: each child is compared by title, then its own subtree is
// searched, and the first match stops the loop. It gives 0 when nothing matches or the tree cannot
// be queried, for instance because the window has just vanished.
Window FindByTitle(Display* display, Window parent, const std::string& title) {
    Window root = 0, ignoredParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &ignoredParent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (WindowName(display, children[i]) == title) found = children[i];
        if (found == 0) found = FindByTitle(display, children[i], title);
    }
    // children is freed on every path after a successful query, including an early match.
    if (children != nullptr) XFree(children);
    return found;
}

// A keysym name such as "Escape" or "a" becomes a keysym, then the keycode for it in the server's
// current keyboard mapping; an unknown name throws instead of sending a key.
KeyCode CodeOf(Display* display, const std::string& keysymName) {
    KeySym symbol = XStringToKeysym(keysymName.c_str());
    if (symbol == NoSymbol) throw std::runtime_error("unknown keysym " + keysymName);
    return XKeysymToKeycode(display, symbol);
}

}  // namespace

// Windows of other processes come and go while a test looks at them; a request about a
// window that is already gone must not end the test process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// XOpenDisplay(nullptr) opens the display named by DISPLAY. The error handler is installed for the
// whole process, and the destructor does not put back the previous one.
XDisplay::XDisplay() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) throw std::runtime_error("no X display (run the tests under Xvfb)");
    XSetErrorHandler(IgnoreXErrors);
}

// The decoy window exists only after FocusElsewhere, and it is destroyed before the connection
// closes.
XDisplay::~XDisplay() {
    if (decoy_ != 0) XDestroyWindow(AsDisplay(display_), decoy_);
    XCloseDisplay(AsDisplay(display_));
}

// The whole tree is searched again every 20 ms until the deadline; with a zero timeout the loop
// never runs and 0 is returned at once.
unsigned long XDisplay::FindWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Display* display = AsDisplay(display_);
    while (std::chrono::steady_clock::now() < deadline) {
        Window window = FindByTitle(display, DefaultRootWindow(display), title);
        if (window != 0) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

std::string XDisplay::Title(unsigned long window) { return WindowName(AsDisplay(display_), window); }

// IsViewable needs the window and all its ancestors mapped, so a mapped child of an unmapped
// parent counts as not mapped; a failed query gives false.
bool XDisplay::IsMapped(unsigned long window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(AsDisplay(display_), window, &attributes) == 0) return false;
    return attributes.map_state == IsViewable;
}

bool XDisplay::WaitForMapped(unsigned long window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (IsMapped(window)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The whole title is read and compared again on each 20 ms round.
bool XDisplay::WaitForTitle(unsigned long window, const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Title(window) == title) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// XSync flushes the fake event and waits until the server has processed it, so it has taken effect
// before the call returns.
void XDisplay::KeyDown(const std::string& keysymName) {
    Display* display = AsDisplay(display_);
    XTestFakeKeyEvent(display, CodeOf(display, keysymName), True, CurrentTime);
    XSync(display, False);
}

void XDisplay::KeyUp(const std::string& keysymName) {
    Display* display = AsDisplay(display_);
    XTestFakeKeyEvent(display, CodeOf(display, keysymName), False, CurrentTime);
    XSync(display, False);
}

// For {"Alt_L", "F4"} this sends Alt_L down, F4 down, F4 up, Alt_L up.
void XDisplay::PressKeys(const std::vector<std::string>& keysymNames) {
    for (const std::string& name : keysymNames) KeyDown(name);
    for (auto name = keysymNames.rbegin(); name != keysymNames.rend(); ++name) KeyUp(*name);
}

void XDisplay::MovePointerTo(int screenX, int screenY) {
    Display* display = AsDisplay(display_);
    // Screen number -1 moves the pointer on the screen it is currently on.
    XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
    XSync(display, False);
}

void XDisplay::MovePointerBy(int dx, int dy) {
    Display* display = AsDisplay(display_);
    XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
    XSync(display, False);
}

void XDisplay::ButtonDown(unsigned int button) {
    Display* display = AsDisplay(display_);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void XDisplay::ButtonUp(unsigned int button) {
    Display* display = AsDisplay(display_);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

// Down and up follow each other with no pause between them.
void XDisplay::Click(unsigned int button) {
    ButtonDown(button);
    ButtonUp(button);
}

void XDisplay::PointerPositionIn(unsigned long window, int& x, int& y) {
    Display* display = AsDisplay(display_);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    // The outputs are zeroed first, so they hold 0, 0 when the query writes nothing.
    x = y = 0;
    XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
}

void XDisplay::WindowOrigin(unsigned long window, int& x, int& y) {
    Display* display = AsDisplay(display_);
    Window child = 0;
    x = y = 0;
    // The window's point (0, 0), translated into root-window coordinates, is its top-left corner
    // on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

void XDisplay::FocusWindow(unsigned long window) {
    Display* display = AsDisplay(display_);
    // With RevertToParent, the focus passes to the parent if this window stops being viewable.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void XDisplay::FocusElsewhere() {
    Display* display = AsDisplay(display_);
    if (decoy_ == 0) {
        // The decoy is made once, 10 × 10 at the screen origin, and reused by later calls.
        decoy_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, decoy_);
        XSync(display, False);
        // A window must be viewable before it can take the focus.
        for (int tries = 0; tries < 100 && !IsMapped(decoy_); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    XSetInputFocus(display, decoy_, RevertToParent, CurrentTime);
    XSync(display, False);
}

void XDisplay::RequestClose(unsigned long window) {
    Display* display = AsDisplay(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW in l[0] and a time in l[1] is the
    // request a window manager sends for its close box. The program that owns the window decides
    // whether to close.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace corvid::testing
