// Force feedback of a joystick: a constant force pushed along a direction for a time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/joysticks.h"

namespace corvid::platform {

// Drops this process's hold on the force-feedback service (taken by the first Open).
void ShutDownForceFeedback();

class ForceFeedback {
public:
    // The force-feedback side of the joystick, or null when it has none.
    static std::unique_ptr<ForceFeedback> Open(const Joystick& joystick);
    ~ForceFeedback();
    ForceFeedback(const ForceFeedback&) = delete;
    ForceFeedback& operator=(const ForceFeedback&) = delete;

    bool HasConstantForce() const;
    // Stops every effect and forgets the one played last.
    void Reset();
    // Plays one constant force once: the direction as a vector (x to the right, y towards
    // the user, each -32767 .. 32767), magnitude 0 .. 10000 at full gain, for that many
    // milliseconds. Replaces the effect played before. False when the device refuses it.
    bool PlayConstantForce(int directionX, int directionY, int magnitude, uint32_t durationMs);

private:
    explicit ForceFeedback(void* haptic) : haptic_(haptic) {}
    void* haptic_;
    int effect_ = -1;
};

}  // namespace corvid::platform
