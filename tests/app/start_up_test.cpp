// What a program finds when its main routine starts, and what start-up and the frame loop
// do with the window around it: the driver advice, the message hook, screen modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/probe.h"

namespace corvid::testing {
namespace {

long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST(StartUp, ErrorStateIsClearAndFrameDurationIsOneWhenTheMainRoutineStarts) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "return");
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("error 0000 success"), 1);
    EXPECT_EQ(probe.CountLines("frame duration 1"), 1);
    EXPECT_EQ(probe.CountLines("BGRA ext supported"), 1);
    EXPECT_EQ(Count(RunLogLines(temp.path()), "*** OpenGL Software Emulation - update driver!"), 1);
}

// A program that ships "opengldriver.txt" shows it once when the renderer is software.
TEST(StartUp, SoftwareRendererShowsTheProgramsDriverAdviceOnce) {
    ScratchFolder temp;
    WriteWholeFile(temp / "opengldriver.txt", "");
    ChildProgram probe = StartProbe(temp, "frames", {}, temp.path());
    XDisplay display;
    const unsigned long advice = display.FindWindow("No OpenGL Hardware Drivers");
    ASSERT_NE(advice, 0u) << "the advice is shown while the window is being made";
    // Its one button answers Return once the box has the focus; the box may still be
    // settling when it is first found, so answer until it is gone.
    ASSERT_TRUE(display.WaitForMapped(advice));
    for (int attempt = 0; attempt < 50 && display.IsMapped(advice); ++attempt) {
        display.FocusWindow(advice);
        display.PressKeys({"Return"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const unsigned long window = ProbeWindow(probe, display);
    ASSERT_NE(window, 0u);
    display.PressKeys({"Escape"});
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(Count(RunLogLines(temp.path()), "*** OpenGL Software Emulation - update driver!"), 1);
}

TEST(FrameLoop, CallsTheWindowMessageHookForPumpedEvents) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "hook");
    XDisplay display;
    const unsigned long window = ProbeWindow(probe, display);
    ASSERT_NE(window, 0u);
    // Pointer motion over the window: key events are taken by the keyboard poll itself.
    // The window may still be settling into place when it is first found, so move until
    // the probe has seen an event.
    bool hookCalled = false;
    for (int attempt = 0; attempt < 50 && !hookCalled; ++attempt) {
        int x = 0, y = 0;
        display.WindowOrigin(window, x, y);
        display.MovePointerTo(x + 10 + attempt % 2, y + 10);
        display.MovePointerTo(x + 20, y + 20 + attempt % 2);
        hookCalled = probe.WaitForLine("hook called", std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(hookCalled);
    EXPECT_EQ(probe.WaitForExit(), 0);
}

TEST(ScreenMode, FullScreenModeTheDisplayLacksFallsBackToAWindowOfThatSize) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "fullscreen");
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("full screen 0 300x200"), 1);
    EXPECT_EQ(Count(RunLogLines(temp.path()), "No Fullscreen Mode available"), 1);
}

}  // namespace
}  // namespace corvid::testing
