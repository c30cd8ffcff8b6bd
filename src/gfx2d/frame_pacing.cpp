// Frame pacing. Frames start on a fixed schedule of whole intervals; the wait sleeps most
// of the way and spins the last fraction of a millisecond so frames start on time without
// spending a frame's worth of processor time.
#include "gfx2d/frame_pacing.h"

#include <cmath>

#include "corvid/app.h"
#include "platform/clock.h"

namespace corvid {
namespace {

PacingWait g_wait = PacingWait::Precise;

// Precise wait: what is left to spin after the sleep. Linux wakes a sleeper within some
// tens of microseconds, so 0.2 ms covers a late wake-up with little spinning.
constexpr double kSpinWindowMs = 0.2;

void WaitCoarse(double due, void (*pump)(void*), void* context) {
    for (;;) {
        if (pump != nullptr) pump(context);
        double remaining = due - ReadTimerMs();
        if (remaining > 7.0) {
            SleepMs(static_cast<int32_t>(remaining - 3.0));
            continue;
        }
        if (remaining > 1.0) continue;
        return;
    }
}

void WaitPrecise(double due, void (*pump)(void*), void* context) {
    for (;;) {
        if (pump != nullptr) pump(context);
        double remaining = due - ReadTimerMs();
        if (remaining > kSpinWindowMs) {
            platform::SleepUntilMs(platform::MonotonicMs() + remaining - kSpinWindowMs);
            continue;
        }
        while (ReadTimerMs() < due) {
        }
        return;
    }
}

}  // namespace

double FrameIntervalFor(double framesPerSecond) {
    double rate = std::trunc(framesPerSecond);
    if (!(rate > 0)) return 2.0;
    return 1000.0 / rate;
}

double NextFrameDue(double due, double interval, double now) {
    double next = due + interval;
    if (now <= next) return next;
    if (now <= next + interval) return next + interval;
    return now + interval;
}

void SetPacingWait(PacingWait wait) { g_wait = wait; }
PacingWait CurrentPacingWait() { return g_wait; }

void WaitForFrameDue(double due, void (*pump)(void*), void* context) {
    if (g_wait == PacingWait::Coarse) {
        WaitCoarse(due, pump, context);
    } else {
        WaitPrecise(due, pump, context);
    }
}

}  // namespace corvid
