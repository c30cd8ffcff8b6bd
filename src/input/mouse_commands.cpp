// The mouse commands a program calls.
#include "corvid/input.h"
#include "input/command_numbers.h"
#include "input/input_devices.h"

namespace corvid {

// Delegates to the integer form and widens each value to double.
void ReadMouseSnapshot(double& x, double& y, double& left, double& right) {
    int32_t wholeX = 0, wholeY = 0, wholeLeft = 0, wholeRight = 0;
    ReadMouseSnapshotInt(wholeX, wholeY, wholeLeft, wholeRight);
    x = wholeX;
    y = wholeY;
    left = wholeLeft;
    right = wholeRight;
}

// All outputs are zeroed first, so no input object gives 0, 0, 0, 0. ReadMouse runs before the
// clamp so the position includes this frame's motion, and buttons are reported as 1 or 0.
void ReadMouseSnapshotInt(int32_t& x, int32_t& y, int32_t& left, int32_t& right) {
    x = y = left = right = 0;
    InputDevices* input = Input();
    if (input == nullptr) return;
    MouseReading reading;
    input->ReadMouse(reading);
    input->ClampedMousePosition(x, y);
    left = reading.left != 0 ? 1 : 0;
    right = reading.right != 0 ? 1 : 0;
}

// Selector 0 is dx, 1 dy, 2 the wheel sign, and 3 .. 5 the left, right and middle buttons; any
// other selector, NaN included, gives 0. The deltas repeat for every reading in a frame.
double ReadMouseAxis(double selector) {
    InputDevices* input = Input();
    if (input == nullptr) return 0;
    MouseReading reading;
    if (!input->ReadMouse(reading)) return 0;
    switch (IndexFromNumber(selector)) {
        case 0: return reading.dx;
        case 1: return reading.dy;
        case 2: return reading.wheel;
        case 3: return reading.left != 0 ? 1 : 0;
        case 4: return reading.right != 0 ? 1 : 0;
        case 5: return reading.middle != 0 ? 1 : 0;
        default: return 0;
    }
}

// Only the stored position changes, not the system pointer. While the pointer is shown, the next
// frame measures the pointer minus this position as motion: set to 0, 0 with the pointer at 50,
// 50, dx is 50.
void SetMousePosition(int32_t x, int32_t y) {
    if (InputDevices* input = Input()) {
        input->mouseX = x;
        input->mouseY = y;
    }
}

// Any nonzero value shows the pointer, NaN included, since NaN != 0.0.
void SetPointerVisible(double show) {
    if (InputDevices* input = Input()) input->SetPointerVisible(show != 0.0);
}

// Only one mouse is reported, and SelectMouse ignores its argument.
double MouseCount() { return 1; }

void SelectMouse(double) {}

}  // namespace corvid
