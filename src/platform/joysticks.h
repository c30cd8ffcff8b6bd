// Joysticks and game pads: the devices attached to the machine, read as axes, point-of-view
// hats and buttons, and their rumble motors. Force feedback proper is in haptics.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace corvid::platform {

// A hat that points nowhere.
constexpr uint32_t kPointOfViewCentred = 0xFFFFFFFF;

// Takes a hold on the joystick service; false when it cannot be had.
bool InitJoysticks();
// Drops one hold taken by InitJoysticks.
void ShutDownJoysticks();
// How many joysticks are attached now.
int JoystickDeviceCount();
// Fetches the current state of every open joystick.
void UpdateJoysticks();

class Joystick {
public:
    // The attached joystick with this device index (0 .. JoystickDeviceCount() - 1), or null.
    static std::unique_ptr<Joystick> Open(int deviceIndex);
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // The name the device gives itself, UTF-8.
    std::string Name() const;
    // False once the device has been unplugged.
    bool Attached() const;
    int AxisCount() const;
    // -32768 .. 32767, 0 centred.
    int Axis(int axis) const;
    int HatCount() const;
    // Hundredths of a degree clockwise from up (0, 4500 ... 31500), or kPointOfViewCentred.
    uint32_t PointOfView(int hat) const;
    int ButtonCount() const;
    bool ButtonDown(int button) const;
    // Runs the low- and high-frequency rumble motors (0 .. 65535) for that many
    // milliseconds, replacing what they were doing; false when the device has none.
    bool Rumble(uint16_t lowFrequency, uint16_t highFrequency, uint32_t durationMs);

    void* Native() const { return joystick_; }

private:
    explicit Joystick(void* joystick) : joystick_(joystick) {}
    void* joystick_;
};

}  // namespace corvid::platform
