// The keyboard, mouse and joysticks of the program's window.
//
// The key state is kept in the DIK layout: 256 bytes by scan code, bit 7 set while the key
// is down. It is built from the window's key events rather than read from the display:
// a key tapped within one frame still shows as down to the next poll, and keys held when
// the window lost the focus stay down until it has the focus again.
#pragma once

#include <array>
#include <cstdint>

#include "platform/events.h"

namespace corvid {

class InputDevices {
public:
    InputDevices();

    void InitInputDevices(bool directMouse);
    void ReleaseInputDevices();
    void RebindWindow() {}

    // Takes the pending key events and refreshes the key state the program reads.
    void PollKeyboard();
    // A key event the window's message pump handed over.
    void OnKeyEvent(const platform::Event& event);
    bool KeyIsDown(int scanCode) const { return (keyState_[static_cast<uint8_t>(scanCode)] & 0x80) != 0; }

    bool newFrame = true;
    int32_t mouseX = 100, mouseY = 100;
    bool pointerShown = false;

private:
    std::array<uint8_t, 256> keyState_{};  // what the program sees
    std::array<bool, 256> held_{};         // down according to the events so far
    std::array<bool, 256> pressed_{};      // went down since the last poll
};

InputDevices* Input();
void CreateInputObject();
void DestroyInputObject();

}  // namespace corvid
