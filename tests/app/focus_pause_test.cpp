// Losing the focus pauses the program and marks the title; regaining it resumes. With
// debug mode on, focus changes leave both alone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/probe.h"

namespace corvid::testing {
namespace {

TEST(FocusPause, LosingFocusPausesOnceAndRegainingItResumesOnce) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "frames");
    XDisplay display;
    const unsigned long window = ProbeWindow(probe, display);
    ASSERT_NE(window, 0u);

    display.FocusElsewhere();
    ASSERT_TRUE(display.WaitForTitle(window, "Probe <pause>"));
    ASSERT_TRUE(probe.WaitForLine("CRV_ON_PAUSE"));
    ASSERT_TRUE(probe.WaitForLine("pause loop in showscreen"));

    display.FocusWindow(window);
    ASSERT_TRUE(display.WaitForTitle(window, "Probe"));
    ASSERT_TRUE(probe.WaitForLine("CRV_ON_RESUME"));
    ASSERT_TRUE(probe.WaitForLine("pause ended"));

    display.PressKeys({"Escape"});
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("CRV_ON_PAUSE"), 1);
    EXPECT_EQ(probe.CountLines("CRV_ON_RESUME"), 1);
}

TEST(FocusPause, DebugModeIgnoresFocusChanges) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "frames", {{"CORVID_PROBE_DEBUG", "1"}});
    XDisplay display;
    const unsigned long window = ProbeWindow(probe, display);
    ASSERT_NE(window, 0u);

    display.FocusElsewhere();
    // Long enough for the focus change to reach the program (the display delivers a
    // focus loss a fraction of a second late); nothing should come of it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(display.Title(window), "Probe");

    display.FocusWindow(window);
    display.PressKeys({"Escape"});
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("CRV_ON_PAUSE"), 0);
    EXPECT_EQ(probe.CountLines("pause loop in showscreen"), 0);
}

}  // namespace
}  // namespace corvid::testing
