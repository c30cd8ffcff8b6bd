// Frame pacing. Frames start on a fixed schedule of whole intervals; the wait sleeps most
// of the way and spins the last fraction of a millisecond so frames start on time without
// spending a frame's worth of processor time.
#include "gfx2d/frame_pacing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "corvid/app.h"
#include "platform/clock.h"

namespace corvid {
namespace {

PacingWait g_wait = PacingWait::Precise;

// How late this machine wakes a sleeper, learnt from the frames so far. The precise wait
// wakes that much before the due time and spins the rest, so the margin decides both the
// precision and the processor time spent spinning. A fixed margin is wrong somewhere: a
// desktop wakes within tens of microseconds, a virtual machine can take half a
// millisecond or more.
class WakeUpLatency {
public:
    void Record(double lateMs) {
        samples_[next_] = lateMs;
        next_ = (next_ + 1) % kWindow;
        if (count_ < kWindow) ++count_;
        Recompute();
    }
    double MarginMs() const { return margin_; }

private:
    // The margin covers the second-latest wake-up of the last 128 frames: one stray
    // wake-up does not make every frame spin, a recurring one does.
    void Recompute() {
        double latest = 0, secondLatest = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (samples_[i] > latest) {
                secondLatest = latest;
                latest = samples_[i];
            } else if (samples_[i] > secondLatest) {
                secondLatest = samples_[i];
            }
        }
        margin_ = std::clamp(secondLatest + kHeadroomMs, kMinimumMarginMs, kMaximumMarginMs);
    }

    static constexpr size_t kWindow = 128;
    static constexpr double kHeadroomMs = 0.02;
    static constexpr double kMinimumMarginMs = 0.05;
    static constexpr double kMaximumMarginMs = 2.0;
    double samples_[kWindow] = {};
    size_t next_ = 0;
    size_t count_ = 0;
    double margin_ = 0.3;  // until the first frames have been measured
};

WakeUpLatency g_wakeUpLatency;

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
    if (pump != nullptr) pump(context);
    const double wakeAt = due - g_wakeUpLatency.MarginMs();
    const double remaining = wakeAt - ReadTimerMs();
    if (remaining > 0) {
        // One absolute sleep, then straight to the spin: pumping again after waking would
        // eat into the margin and could overshoot the due time.
        platform::SleepUntilMs(platform::MonotonicMs() + remaining);
        g_wakeUpLatency.Record(ReadTimerMs() - wakeAt);
    }
    while (ReadTimerMs() < due) {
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
