// Corvid input: keys by DIK scan code (1 Escape, 2-11 the digit row, 14 Backspace,
// 28 Enter, 42/54 the Shifts, 57 Space, 59-68 F1-F10, 156 keypad Enter, 200 Up, 203 Left,
// 205 Right, 208 Down ...), characters typed through the active keyboard layout, the mouse
// as a position plus per-frame deltas, and up to ten joysticks.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// ---------------------------------------------------------------------------------------
// Keyboard.
// ---------------------------------------------------------------------------------------

// 1 while the key with that scan code (its low 8 bits) is down, else 0. A key tapped
// between two frames still reads as down during the next frame.
int32_t KeyDown(int32_t scanCode);
// The character of a new key press (Windows-1252, one byte), or empty: a held key gives
// its character once; Backspace gives "\b", either Enter "\n".
VarString KeyCharacter();

// ---------------------------------------------------------------------------------------
// Mouse. Positions are screen pixels from the top left; deltas are measured once per frame.
// ---------------------------------------------------------------------------------------

// The position clamped to the screen, and the left and right buttons as 0 or 1.
void ReadMouseSnapshot(double& x, double& y, double& left, double& right);
void ReadMouseSnapshotInt(int32_t& x, int32_t& y, int32_t& left, int32_t& right);
// 0: x motion, 1: y motion, 2: wheel (-1, 0, 1), 3: left, 4: right, 5: middle button (0/1);
// any other selector gives 0.
double ReadMouseAxis(double selector);
// Stores the program's mouse position; the system pointer stays where it is, so while it
// is shown the next frame's reading follows the pointer again.
void SetMousePosition(int32_t x, int32_t y);
// Nonzero shows the pointer and follows it; zero hides it and reads the motion alone.
void SetPointerVisible(double show);
// Always 1: every mouse moves the one pointer.
double MouseCount();
// Accepted for programs written for several mice; changes nothing.
void SelectMouse(double index);

// ---------------------------------------------------------------------------------------
// Joysticks, numbered 0 .. JoystickCount() - 1. A joystick that is missing reads as
// centred axes and no buttons.
// ---------------------------------------------------------------------------------------

double JoystickCount();
// "instance name, product name", or empty outside 0 .. count - 1.
VarString JoystickName(double index);
// Axes from -1 to 1.
double JoystickX(double index);
double JoystickY(double index);
double JoystickZ(double index);
double JoystickRX(double index);
double JoystickRY(double index);
double JoystickRZ(double index);
// The first hat: -1 left, 1 right / -1 up, 1 down, else 0.
double JoystickHatX(double index);
double JoystickHatY(double index);
// Button 0 .. 31: nonzero while pressed; 0 for any other button number.
double JoystickButton(double index, double button);
// Joystick 0 as a digital pad: x and y as -1, 0 or 1, and its first two buttons.
void JoystickDigital(double& x, double& y, double& button1, double& button2);
// Pushes the joystick along (x, y) (each clamped to -1 .. 1) for that many milliseconds;
// a joystick that only rumbles rumbles at the same strength.
void JoystickForce(double index, double durationMs, double x, double y);

// ---------------------------------------------------------------------------------------
// Blocking input: typed lines and waits. They keep the window alive while they wait
// (messages pumped, music looping, Escape honoured while allowed).
// ---------------------------------------------------------------------------------------

// Edits `text` at (x, y) over a still picture of the screen, with a blinking cursor,
// until either Enter key: typed characters are appended, Backspace removes the last one.
void InputText(VarString& text, int32_t x, int32_t y);
// A typed line's leading decimal integer (optional sign), or 0 when it has none.
void InputInteger(int32_t& value, int32_t x, int32_t y);
// A typed line's leading decimal number, or 0 when it has none.
void InputNumber(double& value, int32_t x, int32_t y);
// Returns on a new key press that gives a character (Shift alone does not).
void WaitForKey();
// Returns once a mouse button has been pressed and released (a button held on entry
// must be released first).
void WaitForMouseButton();
// One idle step of the waits: returns as soon as a key, a mouse button or motion or a
// joystick shows input, else after about 75 ms.
void IdleUntilInput();

}  // namespace corvid
