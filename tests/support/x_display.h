// Driving the X display the way a user would: real key presses through XTest, focus
// moved away from and back to a window, the close box, and reading window titles.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace corvid::testing {

class XDisplay {
public:
    XDisplay();  // the display named by DISPLAY
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The top-level window with exactly this title, waiting for it to appear; 0 if none.
    unsigned long FindWindow(const std::string& title,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::string Title(unsigned long window);
    bool IsMapped(unsigned long window);
    // Waits until the window is shown; false on timeout.
    bool WaitForMapped(unsigned long window, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits until the window's title equals `title`; false on timeout.
    bool WaitForTitle(unsigned long window, const std::string& title,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Presses and releases keys named by X keysym names ("Escape", "Alt_L", "F4", "a"):
    // all go down in order, then come up in reverse, like a chord.
    void PressKeys(const std::vector<std::string>& keysymNames);
    void KeyDown(const std::string& keysymName);
    void KeyUp(const std::string& keysymName);

    // The pointer, through XTest as a real mouse would move it: to a screen position, or
    // by a distance (which also moves it while a window holds it in relative mode).
    void MovePointerTo(int screenX, int screenY);
    void MovePointerBy(int dx, int dy);
    // Mouse buttons by X number: 1 left, 2 middle, 3 right, 4 and 5 the wheel up and down.
    void ButtonDown(unsigned int button);
    void ButtonUp(unsigned int button);
    void Click(unsigned int button);
    // Where the pointer is, relative to the window's top-left corner.
    void PointerPositionIn(unsigned long window, int& x, int& y);
    // Where the window's top-left corner is on the screen.
    void WindowOrigin(unsigned long window, int& x, int& y);

    void FocusWindow(unsigned long window);
    // Moves the keyboard focus to a window of the test's own, away from every other.
    void FocusElsewhere();
    // Asks the window to close, as the window manager does for its close box.
    void RequestClose(unsigned long window);

private:
    void* display_;
    unsigned long decoy_ = 0;
};

}  // namespace corvid::testing
