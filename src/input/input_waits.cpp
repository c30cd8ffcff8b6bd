// The blocking waits: the idle step every wait is made of, the wait for a typed key and the
// wait for a mouse click. A program may sit in them for as long as its user likes, so they
// keep the window alive as a frame end does: music loops, window events (with the
// program's message hook) are handled, and Escape ends the program while that is allowed.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "corvid/app.h"
#include "corvid/input.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

// One idle step is at most this many passes of this many milliseconds each.
constexpr int kIdlePasses = 15;
constexpr int32_t kIdlePassSleepMs = 5;

// Scan codes 0 .. 254 count as keys; 255 is no key.
constexpr int kKeyCodesTested = 255;

// A joystick axis counts as pushed beyond this fraction of its travel.
constexpr double kAxisDeadZone = 0.1;
constexpr double kAxisScale = 32767.0;

// What an idle step compares to see the mouse used: the clamped position and the buttons.
// The middle button counts too: a tap of it comes and goes within one reading, and the
// next pass of the step would drop it unseen by the click wait.
struct MouseState {
    int32_t x = 0, y = 0;
    bool left = false, right = false, middle = false;
    bool operator==(const MouseState&) const = default;
};

MouseState ReadMouseState(InputDevices& input) {
    MouseReading reading;
    input.ReadMouse(reading);
    MouseState state;
    input.ClampedMousePosition(state.x, state.y);
    state.left = reading.left != 0;
    state.right = reading.right != 0;
    state.middle = reading.middle != 0;
    return state;
}

// A fresh reading of the left, right and middle buttons; measuring anew, as at a frame start.
bool AnyMouseButtonDown(InputDevices& input) {
    input.newFrame = true;
    MouseReading reading;
    input.ReadMouse(reading);
    return reading.left != 0 || reading.right != 0 || reading.middle != 0;
}

bool AnyKeyDown(InputDevices& input) {
    input.PollKeyboard();
    for (int scanCode = 0; scanCode < kKeyCodesTested; ++scanCode) {
        if (input.KeyIsDown(scanCode)) return true;
    }
    return false;
}

bool AxisPushed(int32_t axis) { return std::abs(std::clamp(axis / kAxisScale, -1.0, 1.0)) > kAxisDeadZone; }

bool JoystickShowsInput(InputDevices& input, int index) {
    JoystickReading reading;
    input.ReadJoystick(index, reading);
    const bool buttonPressed =
        std::any_of(reading.buttons.begin(), reading.buttons.end(), [](uint8_t button) { return button != 0; });
    return buttonPressed || AxisPushed(reading.x) || AxisPushed(reading.y) || AxisPushed(reading.z) ||
           HatDirectionX(reading.pointsOfView[0]) != 0 || HatDirectionY(reading.pointsOfView[0]) != 0;
}

// Music and window events, as between two frames. The close box ends the program from in
// here, through the window's own event handling.
void KeepWindowAlive() {
    MusicLoopStep();
    // The pump of this platform cannot fail; a frame end would end the program if it did.
    if (OpenGLDidovodi* screen = Screen()) screen->PumpMessages(CallWindowMessageHook);
}

// Characters typed before the wait began are not an answer to it.
void DiscardPendingCharacters(InputDevices& input) {
    while (input.ReadKeyChar() != 0) {
    }
}

}  // namespace

void IdleUntilInput() {
    InputDevices* input = Input();
    if (input == nullptr) return;
    const MouseState noted = ReadMouseState(*input);
    for (int pass = 0; pass < kIdlePasses; ++pass) {
        KeepWindowAlive();
        input->PollForNewFrame();
        if (IsEscapeAllowed() != 0 && input->EscapeKeyDown()) {
            TerminateProgram();
        }
        if (AnyKeyDown(*input)) return;
        if (ReadMouseState(*input) != noted) return;
        for (int index = input->JoystickCount() - 1; index >= 0; --index) {
            if (JoystickShowsInput(*input, index)) return;
        }
        SleepMs(kIdlePassSleepMs);
    }
}

void WaitForKey() {
    InputDevices* input = Input();
    if (input == nullptr) return;
    DiscardPendingCharacters(*input);
    while (input->ReadKeyChar() == 0) {
        KeepWindowAlive();
        IdleUntilInput();
    }
    // A key held down gives its character once, so this normally ends at once and the wait
    // returns on the press, not on the release.
    DiscardPendingCharacters(*input);
}

void WaitForMouseButton() {
    InputDevices* input = Input();
    if (input == nullptr || Screen() == nullptr) return;
    // While a button is held the window is kept alive as in any other wait, so a long press
    // neither freezes the window nor stops the music.
    while (AnyMouseButtonDown(*input)) IdleUntilInput();
    while (!AnyMouseButtonDown(*input)) IdleUntilInput();
    while (AnyMouseButtonDown(*input)) IdleUntilInput();
}

}  // namespace corvid
