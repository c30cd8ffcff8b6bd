// Frame pacing: the schedule of frame start times and the wait for the next one.
#pragma once

namespace corvid {

// The frame interval in milliseconds for a frame rate: 1000 / rate with the rate truncated
// toward zero (59.9 paces at 59), or 2 ms when the rate is 0 or less (never unpaced).
double FrameIntervalFor(double framesPerSecond);

// The next frame's due time after a frame that ended at `now`. A frame late by up to one
// interval keeps the schedule; later by up to two skips one slot; anything later
// restarts the schedule from now.
double NextFrameDue(double due, double interval, double now);

// How the wait for a frame's due time spends its time.
enum class PacingWait {
    // Sleep while more than 7 ms remain (waking 3 ms early, whole milliseconds), then poll
    // messages until at most 1 ms remains. Tuned for a 1 ms sleep granularity.
    Coarse,
    // Sleep with an absolute wake-up until shortly before the due time, then spin on the
    // clock to it. Needs a fine-grained sleep, which Linux has.
    Precise,
};

void SetPacingWait(PacingWait wait);
PacingWait CurrentPacingWait();

// Waits until the runtime clock reaches `due`, pumping messages while it waits.
void WaitForFrameDue(double due, void (*pumpMessages)(void* context), void* context);

}  // namespace corvid
