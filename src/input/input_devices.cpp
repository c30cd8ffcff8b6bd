// The input object's life (creation, binding to the window, release) and the key state
// built from the window's key events.
#include "input/input_devices.h"

#include <memory>

#include "core/code_page.h"
#include "corvid/app.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/haptics.h"
#include "platform/joysticks.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"

namespace corvid {
namespace {

std::unique_ptr<InputDevices> g_input;

platform::GLWindow* BoundWindow() {
    OpenGLDidovodi* screen = Screen();
    return screen != nullptr ? screen->Window() : nullptr;
}

bool WindowHasFocus() {
    platform::GLWindow* window = BoundWindow();
    return window != nullptr && window->HasKeyboardFocus();
}

}  // namespace

InputDevices* Input() { return g_input.get(); }
void CreateInputObject() { g_input = std::make_unique<InputDevices>(); }
void DestroyInputObject() { g_input.reset(); }

InputDevices::InputDevices() = default;

InputDevices::~InputDevices() { ReleaseInputDevices(); }

void InputDevices::InitInputDevices(bool directMouse) {
    platform::GLWindow* window = BoundWindow();
    if (window != nullptr) {
        const platform::PointerPosition pointer = platform::PointerPositionInWindow(*window);
        mouseX = pointer.x;
        mouseY = pointer.y;
    }
    keyState_.fill(0);
    keys_.Clear();
    keyCharacters_.fill(0);
    mouseButtons_.Clear();
    platform::StartTypedText();
    initialised_ = true;

    if (directMouse) {
        if (!platform::SetRelativePointerMode(true)) {
            WriteRunLog("No DX_Mouse");
            platform::HidePointer();
        }
        pointerShown = false;
    } else {
        pointerShown = true;
        if (window != nullptr && !platform::PointerVisible()) platform::MovePointerInWindow(*window, mouseX, mouseY);
        platform::ShowArrowPointer();
    }
    OpenJoysticks();
}

void InputDevices::ApplyStartUpMouseMode(bool directMouse) {
    if (directMouse) {
        if (!platform::SetRelativePointerMode(true)) platform::HidePointer();
        pointerShown = false;
        return;
    }
    platform::SetRelativePointerMode(false);
    if (!pointerShown) {
        if (platform::GLWindow* window = BoundWindow()) platform::MovePointerInWindow(*window, mouseX, mouseY);
    }
    platform::ShowArrowPointer();
    pointerShown = true;
}

void InputDevices::ReleaseInputDevices() {
    if (!initialised_) return;
    initialised_ = false;
    // The desktop gets its pointer back where the program last had it.
    if (platform::RelativePointerMode()) platform::SetRelativePointerMode(false);
    if (!platform::PointerVisible()) {
        if (platform::GLWindow* window = BoundWindow()) platform::MovePointerInWindow(*window, mouseX, mouseY);
    }
    platform::ShowArrowPointer();
    CloseJoysticks();
}

void InputDevices::OnKeyEvent(const platform::Event& event) {
    switch (event.kind) {
        case platform::EventKind::KeyDown:
            if (event.dikCode == 0) return;
            keys_.Press(event.dikCode);
            // A new press types afresh: a key that makes no text now gives no character.
            if (!event.repeat) keyCharacters_[event.dikCode] = 0;
            lastPressedKey_ = event.dikCode;
            break;
        case platform::EventKind::KeyUp:
            if (event.dikCode != 0) keys_.Release(event.dikCode);
            break;
        case platform::EventKind::TextInput:
            // The layout's text for the key press just before it; text that follows no
            // press (an input method committing later) belongs to no key.
            if (lastPressedKey_ != 0) {
                keyCharacters_[static_cast<size_t>(lastPressedKey_)] =
                    static_cast<uint8_t>(Utf8ToWindows1252(event.text, '\0').c_str()[0]);
                lastPressedKey_ = 0;
            }
            break;
        default: break;
    }
}

void InputDevices::PollKeyboard() { Poll(false); }

void InputDevices::PollForNewFrame() {
    Poll(true);
    mouseButtons_.EndFrame();
    newFrame = true;
}

void InputDevices::Poll(bool frameEnd) {
    platform::PumpEvents();
    platform::Event event;
    while (platform::NextKeyboardEvent(event)) OnKeyEvent(event);
    // Keys held when the focus went elsewhere stay as they were until it comes back.
    if (!WindowHasFocus()) return;
    const double now = ReadTimerMs();
    for (size_t code = 0; code < keyState_.size(); ++code) {
        const bool down = frameEnd ? keys_.ReadAtFrameEnd(code, now) : keys_.Read(code, now);
        keyState_[code] = down ? 0x80 : 0;
    }
}

}  // namespace corvid
