// The runtime clock: milliseconds since the first reading, and the frame clock built on it.
#include "app/runtime_state.h"
#include "corvid/app.h"
#include "platform/clock.h"

namespace corvid {

double ReadTimerMs() {
    static const double base = platform::MonotonicMs();
    return platform::MonotonicMs() - base;
}

void SleepMs(int32_t milliseconds) {
    if (milliseconds > 0) platform::SleepForMs(milliseconds);
}

double GetFrameDuration() {
    double duration = Runtime().currentFrameStart - Runtime().previousFrameStart;
    return duration <= 0 ? 1.0 : duration;
}

double GetRunningTime() { return ReadTimerMs() - Runtime().startUpTime; }

}  // namespace corvid
