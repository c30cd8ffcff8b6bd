// The keyboard, mouse and joysticks of the program's window: one process-wide object that
// start-up creates after the window, that every frame end polls, and that the input
// commands read.
//
// The key state is kept in the DIK layout: 256 bytes by scan code, bit 7 set while the key
// is down. It is built from the window's key events rather than read from the display: a
// key tapped within one frame still shows as down (see press_latch.h), and keys held when
// the window lost the focus stay down until it has the focus again.
//
// The mouse is a stored "virtual" position plus deltas measured once per frame. While the
// pointer is shown, the position follows the system pointer; while it is hidden, the window
// holds the pointer (relative mode) and the position moves by the device's motion.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "input/press_latch.h"
#include "platform/events.h"

namespace corvid {

namespace platform {
class Joystick;
class ForceFeedback;
}  // namespace platform

constexpr int kJoystickSlots = 10;
// Joystick names are kept in slots of this many bytes, the terminating zero included.
constexpr size_t kJoystickNameSlotSize = 522;

// One mouse reading: buttons nonzero while down, the deltas of the current frame.
struct MouseReading {
    int16_t left = 0, right = 0, middle = 0;
    int16_t dx = 0, dy = 0;
    int16_t wheel = 0;  // -1, 0 or 1
};

// One joystick reading, in the 80-byte layout programs know: axes -32768 .. 32768,
// point-of-view hats in hundredths of a degree clockwise from up (all bits set when
// centred), button bytes 0x80 while pressed. A cleared reading is all zero.
struct JoystickReading {
    int32_t x = 0, y = 0, z = 0;
    int32_t rotationX = 0, rotationY = 0, rotationZ = 0;
    std::array<int32_t, 2> sliders{};
    std::array<uint32_t, 4> pointsOfView{};
    std::array<uint8_t, 32> buttons{};
};
static_assert(sizeof(JoystickReading) == 80);

// Hat directions of a point-of-view value: only the eight listed angles count.
int HatDirectionX(uint32_t pointOfView);
int HatDirectionY(uint32_t pointOfView);
// The strength of a constant force for x and y (each clamped to -1 .. 1), 0 .. 10000.
int ForceMagnitude(double x, double y);

class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Binds to the screen's window, reads where the pointer is, sets the mouse mode and
    // opens up to ten joysticks. `directMouse` asks for the hidden pointer in relative mode.
    void InitInputDevices(bool directMouse);
    // Gives the pointer back to the desktop and closes the joysticks. A second call finds
    // nothing to do.
    void ReleaseInputDevices();
    void RebindWindow() {}
    // The mouse mode start-up applies once the window is shown: relative with the pointer
    // hidden for a direct mouse, else the arrow pointer at the stored position.
    void ApplyStartUpMouseMode(bool directMouse);

    // Takes the pending key events and refreshes the key state the program reads.
    void PollKeyboard();
    // The poll that ends a frame (frame presentation, waits): presses seen during the
    // frame are dropped after it, and the next mouse reading measures new deltas.
    void PollForNewFrame();
    // A key press, release or typed text the window's message pump handed over.
    void OnKeyEvent(const platform::Event& event);
    // A mouse motion, button or wheel event the message pump handed over.
    void OnMouseEvent(const platform::Event& event);
    bool KeyIsDown(int scanCode) const { return (keyState_[static_cast<uint8_t>(scanCode)] & 0x80) != 0; }
    // Escape or the key with code 129: what ends the program while escape is allowed.
    bool EscapeKeyDown() const { return KeyIsDown(1) || KeyIsDown(129); }
    // The character (Windows-1252) of a new key press, 0 when there is none: a held key
    // gives its character once. Backspace gives kBackspaceCharacter, either Enter
    // kNewlineCharacter.
    uint8_t ReadKeyChar();
    static constexpr uint8_t kBackspaceCharacter = 8;
    static constexpr uint8_t kNewlineCharacter = 10;

    // Fills the reading; deltas are measured by the first reading of each frame and
    // repeated by the others. False when there is no window to read the mouse of.
    bool ReadMouse(MouseReading& reading);
    // Shows the pointer (following the system pointer) or hides it (relative mode).
    void SetPointerVisible(bool show);
    // The stored position clamped into the screen, as the snapshots report it. While the
    // pointer is hidden the clamp is kept, so the position never runs off beyond an edge;
    // while it is shown the stored position stays the pointer's own, or the next frame
    // would measure the clamp as motion.
    void ClampedMousePosition(int32_t& x, int32_t& y);

    int JoystickCount() const { return joystickCount_; }
    const std::string& JoystickName(int index) const;
    // Fills the reading of joystick `index`; a missing or lost joystick gives a cleared one.
    void ReadJoystick(int index, JoystickReading& reading);
    // Pushes joystick `index` with a constant force along (x, y) for that many ms.
    void PlayJoystickForce(int index, double durationMs, double x, double y);

    bool newFrame = true;
    int32_t mouseX = 100, mouseY = 100;
    bool pointerShown = false;

private:
    void Poll(bool frameEnd);
    void TakeMouseEvents();
    uint8_t CharacterOfKey(int scanCode) const;
    void OpenJoysticks();
    void CloseJoysticks();

    std::array<uint8_t, 256> keyState_{};       // what the program sees
    PressLatch<256> keys_;                      // down according to the events so far
    std::array<uint8_t, 256> keyCharacters_{};  // what each key typed when last pressed
    int lastPressedKey_ = 0;                    // the key that typed text belongs to
    uint8_t lastFoldedCharacter_ = 0;           // ReadKeyChar's memory of the last character

    PressLatch<3> mouseButtons_;  // left, right, middle
    int pendingMotionX_ = 0, pendingMotionY_ = 0, pendingWheel_ = 0;
    int16_t lastDx_ = 0, lastDy_ = 0, lastWheel_ = 0;

    std::array<std::unique_ptr<platform::Joystick>, kJoystickSlots> joysticks_;
    std::array<std::unique_ptr<platform::ForceFeedback>, kJoystickSlots> forceFeedback_;
    std::array<std::string, kJoystickSlots> joystickNames_;
    int joystickCount_ = 0;
    bool joystickServiceOpen_ = false;
    bool initialised_ = false;
};

InputDevices* Input();
void CreateInputObject();
void DestroyInputObject();

}  // namespace corvid
