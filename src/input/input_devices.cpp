// The input object: the key state kept from the window's key events.
#include "input/input_devices.h"

#include <memory>

#include "corvid/input.h"
#include "gfx2d/opengl_didovodi.h"

namespace corvid {
namespace {

std::unique_ptr<InputDevices> g_input;

bool WindowHasFocus() {
    OpenGLDidovodi* screen = Screen();
    return screen != nullptr && screen->Window() != nullptr && screen->Window()->HasKeyboardFocus();
}

}  // namespace

InputDevices* Input() { return g_input.get(); }
void CreateInputObject() { g_input = std::make_unique<InputDevices>(); }
void DestroyInputObject() { g_input.reset(); }

InputDevices::InputDevices() = default;

void InputDevices::InitInputDevices(bool directMouse) {
    keyState_.fill(0);
    held_.fill(false);
    pressed_.fill(false);
    pointerShown = !directMouse;
}

void InputDevices::ReleaseInputDevices() {}

void InputDevices::OnKeyEvent(const platform::Event& event) {
    if (event.dikCode == 0) return;
    if (event.kind == platform::EventKind::KeyDown) {
        held_[event.dikCode] = true;
        pressed_[event.dikCode] = true;
    } else if (event.kind == platform::EventKind::KeyUp) {
        held_[event.dikCode] = false;
    }
}

void InputDevices::PollKeyboard() {
    platform::PumpEvents();
    // Keys held when the focus went elsewhere stay as they were until it comes back.
    if (!WindowHasFocus()) return;
    platform::Event event;
    while (platform::NextKeyEvent(event)) OnKeyEvent(event);
    for (size_t code = 0; code < keyState_.size(); ++code) {
        keyState_[code] = (held_[code] || pressed_[code]) ? 0x80 : 0;
        pressed_[code] = false;
    }
}

int32_t KeyDown(int32_t scanCode) {
    InputDevices* input = Input();
    if (input == nullptr) return 0;
    input->PollKeyboard();
    return input->KeyIsDown(scanCode & 0xFF) ? 1 : 0;
}

}  // namespace corvid
