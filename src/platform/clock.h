// The monotonic clock and sleeping on it, standing in for the performance counter.
#pragma once

namespace corvid::platform {

// Milliseconds on CLOCK_MONOTONIC, from an arbitrary origin.
double MonotonicMs();
// Sleeps until the monotonic clock reaches the given reading (an absolute wake-up, so a
// late wake-up does not push later ones back).
void SleepUntilMs(double monotonicMs);
void SleepForMs(double milliseconds);

}  // namespace corvid::platform
