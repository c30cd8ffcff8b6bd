// The monotonic clock on POSIX.
#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/clock.h"

namespace corvid::platform {

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void SleepUntilMs(double monotonicMs) {
    if (!(monotonicMs > 0)) return;
    timespec due{};
    // Example: 2500.25 ms splits into 2 seconds and 500.25 ms, which is 500250000 ns; rounding in
    // the remainder can reach a full second, which clock_nanosleep refuses, so it is carried over
    // below.
    double seconds = std::floor(monotonicMs / 1000.0);
    due.tv_sec = static_cast<time_t>(seconds);
    due.tv_nsec = static_cast<long>((monotonicMs - seconds * 1000.0) * 1e6);
    if (due.tv_nsec >= 1000000000L) {
        due.tv_sec += 1;
        due.tv_nsec -= 1000000000L;
    }
    // clock_nanosleep returns its error number instead of setting errno; with an absolute
    // deadline, sleeping again after a signal keeps the same wake-up time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}

void SleepForMs(double milliseconds) {
    if (!(milliseconds > 0)) return;
    SleepUntilMs(MonotonicMs() + milliseconds);
}

}  // namespace corvid::platform
