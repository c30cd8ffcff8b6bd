// The frame schedule: intervals from frame rates, and where the next frame falls after a
// frame that ended on time, late by one slot, or later than that.
#include <gtest/gtest.h>

#include "gfx2d/frame_pacing.h"

namespace corvid::testing {
namespace {

TEST(FrameInterval, TruncatesTheRateAndNeverRunsUnpaced) {
    EXPECT_DOUBLE_EQ(FrameIntervalFor(60), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(FrameIntervalFor(59.9), 1000.0 / 59);
    EXPECT_DOUBLE_EQ(FrameIntervalFor(0.5), 2.0);
    EXPECT_DOUBLE_EQ(FrameIntervalFor(0), 2.0);
    EXPECT_DOUBLE_EQ(FrameIntervalFor(-30), 2.0);
}

TEST(NextFrameDue, KeepsTheScheduleUnlessAFrameIsMoreThanTwoSlotsLate) {
    const double interval = 1000.0 / 60;
    const double due = 5000;
    struct Case {
        const char* what;
        double now;
        double expected;
    };
    for (const Case& c : {
             Case{"early", due - 3, due + interval},
             Case{"on time", due, due + interval},
             Case{"late by half a slot", due + 0.5 * interval, due + interval},
             Case{"late by exactly one slot", due + interval, due + interval},
             Case{"late by 1.5 slots: one slot after the missed one", due + 1.5 * interval, due + 2 * interval},
             Case{"late by 3 slots: one slot after now", due + 3 * interval, due + 4 * interval},
         }) {
        EXPECT_DOUBLE_EQ(NextFrameDue(due, interval, c.now), c.expected) << c.what;
    }
}

TEST(NextFrameDue, RateZeroStepsTwoMilliseconds) {
    const double interval = FrameIntervalFor(0);
    EXPECT_DOUBLE_EQ(NextFrameDue(100, interval, 100.5), 102);
    EXPECT_DOUBLE_EQ(NextFrameDue(100, interval, 103), 104);
    EXPECT_DOUBLE_EQ(NextFrameDue(100, interval, 110), 112);
}

}  // namespace
}  // namespace corvid::testing
