// Joysticks: up to ten opened at start-up, read as the 80-byte reading, pushed with a
// constant force (or rumbled, on devices that only rumble).
#include <algorithm>
#include <cmath>

#include "core/code_page.h"
#include "input/input_devices.h"
#include "platform/haptics.h"
#include "platform/joysticks.h"

namespace corvid {
namespace {

// The strength of a full constant force: x = 1 with y = 0 gives 5000, and x = y = 1 gives 10000.
constexpr int kFullMagnitude = 10000;
constexpr uint8_t kButtonPressed = 0x80;

// The device's -32768 .. 32767 stretched to the reading's -32768 .. 32768.
int32_t ReadingAxis(int deviceValue) {
    // Only positive values are stretched, with the product widened to 64 bits. For example 32767
    // becomes 32768 and 16384 becomes 16384 (16384.5 truncated), while negative values pass
    // through unchanged.
    return deviceValue > 0 ? static_cast<int32_t>(int64_t{deviceValue} * 32768 / 32767) : deviceValue;
}

// An empty name that JoystickName returns by reference for a bad index; being static, the
// reference stays valid after the call.
const std::string kNoName;

}  // namespace

// The 45°, 90° and 135° angles push right and 225° to 315° push left; straight up, straight down,
// centred (all bits set) and any other angle give 0.
int HatDirectionX(uint32_t pointOfView) {
    switch (pointOfView) {
        case 4500: case 9000: case 13500: return 1;
        case 22500: case 27000: case 31500: return -1;
        default: return 0;
    }
}

// Up gives -1 and down gives 1, so y grows downward: 0°, 45° and 315° count as up, and 135° to
// 225° count as down.
int HatDirectionY(uint32_t pointOfView) {
    switch (pointOfView) {
        case 0: case 4500: case 31500: return -1;
        case 13500: case 18000: case 22500: return 1;
        default: return 0;
    }
}

int ForceMagnitude(double x, double y) {
    // NaN pushes nowhere.
    x = std::isnan(x) ? 0.0 : std::clamp(x, -1.0, 1.0);
    y = std::isnan(y) ? 0.0 : std::clamp(y, -1.0, 1.0);
    // Each axis is squared, so the sign of the direction does not affect strength. For example x =
    // y = 0.5 gives (0.25 + 0.25) * 10000 * 0.5 = 2500, and the result is truncated toward zero.
    return static_cast<int>((x * x + y * y) * kFullMagnitude * 0.5);
}

// Closes first, so a reopen starts again at slot 0. A device that fails to open is skipped without
// leaving a gap, and opening stops after ten devices even if more are present.
void InputDevices::OpenJoysticks() {
    CloseJoysticks();
    joystickServiceOpen_ = platform::InitJoysticks();
    if (!joystickServiceOpen_) return;
    const int devices = platform::JoystickDeviceCount();
    for (int device = 0; device < devices && joystickCount_ < kJoystickSlots; ++device) {
        std::unique_ptr<platform::Joystick> joystick = platform::Joystick::Open(device);
        if (joystick == nullptr) continue;
        // The instance's name and the product's; the device names itself once, so both
        // parts carry that name.
        const std::string name = Utf8ToWindows1252(joystick->Name(), '?');
        // A device named "Pad" becomes "Pad, Pad". This is cut to 521 bytes so that, with the
        // terminating zero, it fits a 522-byte name slot.
        std::string both = name + ", " + name;
        if (both.size() > kJoystickNameSlotSize - 1) both.resize(kJoystickNameSlotSize - 1);
        // Slots fill from 0 with no gaps, so 0 .. JoystickCount() - 1 are exactly the opened
        // joysticks.
        const auto slot = static_cast<size_t>(joystickCount_++);
        joystickNames_[slot] = std::move(both);
        joysticks_[slot] = std::move(joystick);
    }
}

// Force-feedback handles are released before the joysticks they were opened from. The platform
// services are shut down only when InitJoysticks had succeeded.
void InputDevices::CloseJoysticks() {
    for (auto& feedback : forceFeedback_) feedback.reset();
    for (auto& joystick : joysticks_) joystick.reset();
    for (auto& name : joystickNames_) name.clear();
    joystickCount_ = 0;
    if (joystickServiceOpen_) {
        platform::ShutDownForceFeedback();
        platform::ShutDownJoysticks();
        joystickServiceOpen_ = false;
    }
}

// The reference stays valid only until the next OpenJoysticks or CloseJoysticks, which clear and
// refill the names.
const std::string& InputDevices::JoystickName(int index) const {
    if (index < 0 || index >= joystickCount_) return kNoName;
    return joystickNames_[static_cast<size_t>(index)];
}

// The reading is cleared first so every early return gives all zero. The index is checked against
// the ten slots, and an empty slot gives a null pointer. The device state is refreshed before it
// is checked and read.
void InputDevices::ReadJoystick(int index, JoystickReading& reading) {
    reading = JoystickReading{};
    if (index < 0 || index >= kJoystickSlots) return;
    platform::Joystick* joystick = joysticks_[static_cast<size_t>(index)].get();
    if (joystick == nullptr) return;
    platform::UpdateJoysticks();
    if (!joystick->Attached()) return;

    // Axes beyond the eighth are ignored; a device with fewer axes leaves the remaining fields at
    // 0.
    const int axes = joystick->AxisCount();
    int32_t* const axisFields[] = {&reading.x,         &reading.y,         &reading.z,          &reading.rotationX,
                                   &reading.rotationY, &reading.rotationZ, &reading.sliders[0], &reading.sliders[1]};
    for (int axis = 0; axis < axes && axis < 8; ++axis) *axisFields[axis] = ReadingAxis(joystick->Axis(axis));

    // A hat the device lacks reads as centred rather than 0, because 0 would mean pushed up.
    const int hats = joystick->HatCount();
    for (int hat = 0; hat < 4; ++hat) {
        reading.pointsOfView[static_cast<size_t>(hat)] =
            hat < hats ? joystick->PointOfView(hat) : platform::kPointOfViewCentred;
    }

    // Buttons beyond 32 are ignored; missing ones stay 0.
    const int buttons = std::min(joystick->ButtonCount(), 32);
    for (int button = 0; button < buttons; ++button) {
        reading.buttons[static_cast<size_t>(button)] = joystick->ButtonDown(button) ? kButtonPressed : 0;
    }
}

void InputDevices::PlayJoystickForce(int index, double durationMs, double x, double y) {
    if (index < 0 || index >= kJoystickSlots) return;
    const auto slot = static_cast<size_t>(index);
    platform::Joystick* joystick = joysticks_[slot].get();
    if (joystick == nullptr || !joystick->Attached()) return;

    // Clamped here as well as in ForceMagnitude, so the direction passed to the device (scaled to
    // ±32767) stays within range.
    x = std::isnan(x) ? 0.0 : std::clamp(x, -1.0, 1.0);
    y = std::isnan(y) ? 0.0 : std::clamp(y, -1.0, 1.0);
    const int magnitude = ForceMagnitude(x, y);
    // Milliseconds, as the device counts them; a negative or NaN time plays nothing.
    const double clampedDuration = std::isnan(durationMs) ? 0.0 : std::clamp(durationMs, 0.0, 4294967294.0);
    const auto duration = static_cast<uint32_t>(clampedDuration);

    // The force-feedback handle is opened on first use and kept in the slot. If opening fails the
    // slot stays null, and the next call tries again.
    if (forceFeedback_[slot] == nullptr) forceFeedback_[slot] = platform::ForceFeedback::Open(*joystick);
    platform::ForceFeedback* feedback = forceFeedback_[slot].get();
    if (feedback != nullptr && feedback->HasConstantForce()) {
        feedback->PlayConstantForce(static_cast<int>(x * 32767), static_cast<int>(y * 32767), magnitude, duration);
        return;
    }
    // A device that only rumbles runs both motors at the force's strength.
    const auto strength = static_cast<uint16_t>(int64_t{magnitude} * 65535 / kFullMagnitude);
    joystick->Rumble(strength, strength, duration);
}

}  // namespace corvid
