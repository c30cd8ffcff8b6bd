// The joystick commands a program calls.
#include <algorithm>

#include "corvid/input.h"
#include "input/command_numbers.h"
#include "input/input_devices.h"

namespace corvid {
namespace {

// Readings run -32768 .. 32768, so dividing by 32767 and clamping maps them onto -1 .. 1: 32767
// and 32768 both give 1.0, and -32768 gives about -1.00003, which the clamp turns into -1.0.
constexpr double kAxisScale = 32767.0;
// Integer division by this threshold gives -1, 0 or 1: for example 31000 gives 1, and anything
// from -29999 to 29999 gives 0.
constexpr int32_t kDigitalThreshold = 30000;

// With no input object, or an index that IndexFromNumber turns into the int32 minimum (NaN, out of
// range), the reading stays cleared, so every command below reports 0 for it.
JoystickReading Read(double index) {
    JoystickReading reading;
    if (InputDevices* input = Input()) input->ReadJoystick(IndexFromNumber(index), reading);
    return reading;
}

double AxisValue(int32_t axis) { return std::clamp(axis / kAxisScale, -1.0, 1.0); }

}  // namespace

double JoystickCount() {
    InputDevices* input = Input();
    return input != nullptr ? input->JoystickCount() : 0;
}

VarString JoystickName(double index) {
    InputDevices* input = Input();
    if (input == nullptr) return VarString();
    return VarString(std::string_view(input->JoystickName(IndexFromNumber(index))));
}

double JoystickX(double index) { return AxisValue(Read(index).x); }
double JoystickY(double index) { return AxisValue(Read(index).y); }
double JoystickZ(double index) { return AxisValue(Read(index).z); }
double JoystickRX(double index) { return AxisValue(Read(index).rotationX); }
double JoystickRY(double index) { return AxisValue(Read(index).rotationY); }
double JoystickRZ(double index) { return AxisValue(Read(index).rotationZ); }

double JoystickHatX(double index) { return HatDirectionX(Read(index).pointsOfView[0]); }
double JoystickHatY(double index) { return HatDirectionY(Read(index).pointsOfView[0]); }

// A button number outside 0 .. 31, NaN included, gives 0 without reading the joystick; a pressed
// button returns 128 (the reading's 0x80 byte), not 1.
double JoystickButton(double index, double button) {
    const int32_t number = IndexFromNumber(button);
    if (number < 0 || number > 31) return 0;
    return Read(index).buttons[static_cast<size_t>(number)];
}

// Always reads joystick 0; the first two buttons are passed through as their raw bytes, 0 or 128.
void JoystickDigital(double& x, double& y, double& button1, double& button2) {
    const JoystickReading reading = Read(0);
    x = reading.x / kDigitalThreshold;  // integer division truncates toward zero
    y = reading.y / kDigitalThreshold;
    button1 = reading.buttons[0];
    button2 = reading.buttons[1];
}

// The index, duration and direction are not checked here; PlayJoystickForce clamps them and
// ignores a slot that has no attached joystick.
void JoystickForce(double index, double durationMs, double x, double y) {
    if (InputDevices* input = Input()) input->PlayJoystickForce(IndexFromNumber(index), durationMs, x, y);
}

}  // namespace corvid
