// Every road out of a program ends the same way: CRV_ON_QUIT once, the shut-down logged in
// order, exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/probe.h"

namespace corvid::testing {
namespace {

// True when `wanted` occur in `lines` in this order (other lines may come between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    // Each wanted line is searched for only after the match of the one before it, so order matters
    // and a line wanted twice needs two separate occurrences; for lines {a, x, b}, wanted {a, b}
    // gives true and {b, a} gives false, and an empty wanted list gives true.
    auto at = lines.begin();
    for (const std::string& line : wanted) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

// Counts whole-line matches only, so a line that merely contains the text is not counted.
long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// One way of ending the probe; the scenario picks what the probe does, and a null act leaves the
// probe to end by itself.
struct EndingRoad {
    const char* name;
    const char* scenario;
    std::function<void(XDisplay&, unsigned long window)> act;  // what the user does, if anything
};

class EndingRoadTest : public ::testing::TestWithParam<EndingRoad> {};

// Runs once per road below, named by the road's name field.
TEST_P(EndingRoadTest, CallsQuitOnceLogsShutDownAndExitsWithZero) {
    const EndingRoad& road = GetParam();
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, road.scenario);
    // Only the "frames" roads need input; for them the test waits for the first frame, and the
    // assertion stops the case if the window never appears, rather than sending keys to nothing.
    if (road.act) {
        XDisplay display;
        const unsigned long window = ProbeWindow(probe, display);
        ASSERT_NE(window, 0u);
        road.act(display, window);
    }
    // A fatal error must end with code 0 as well, like every other road.
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("CRV_ON_QUIT"), 1);
    const auto log = RunLogLines(temp.path());
    // Other log lines may come between these four, but they must appear in this order.
    EXPECT_TRUE(InOrder(log, {"Init GFX", "Init Finalized", "Shut down CRV", "crv is shut down"}))
        << ::testing::PrintToString(log);
    EXPECT_EQ(Count(log, "Shut down CRV"), 1);
    EXPECT_EQ(Count(log, "-End On Line"), 0) << "the end record is written in debug mode only";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EndingRoadTest,
    ::testing::Values(
        EndingRoad{"MainRoutineReturns", "return", nullptr},
        EndingRoad{"EndProgram", "end", nullptr},
        EndingRoad{"FatalError", "fatal", nullptr},
        EndingRoad{"Escape", "frames", [](XDisplay& x, unsigned long) { x.PressKeys({"Escape"}); }},
        EndingRoad{"AltF4", "frames", [](XDisplay& x, unsigned long) { x.PressKeys({"Alt_L", "F4"}); }},
        EndingRoad{"CloseBox", "frames", [](XDisplay& x, unsigned long window) { x.RequestClose(window); }}),
    [](const ::testing::TestParamInfo<EndingRoad>& info) { return std::string(info.param.name); });

// Each shut-down line must appear exactly once, so a repeated shut-down must leave the log
// unchanged, and "still running" shows the probe went on after it.
TEST(ShutDown, SecondCallFindsNothingLeftToDo) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "shutdown-twice");
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("still running"), 1);
    const auto log = RunLogLines(temp.path());
    EXPECT_EQ(Count(log, "Shut down CRV"), 1);
    EXPECT_EQ(Count(log, "crv is shut down"), 1);
}

// With escape off, Escape must not end the probe, so closing the window is what ends it, and
// CRV_ON_QUIT still comes exactly once.
TEST(EscapeKey, DoesNotEndTheProgramWhileEscapeIsNotAllowed) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "no-escape");
    XDisplay display;
    const unsigned long window = ProbeWindow(probe, display);
    ASSERT_NE(window, 0u);
    display.PressKeys({"Escape"});
    // Waiting for this line makes sure Escape reached the probe before the close request, so the
    // exit cannot come from the key.
    ASSERT_TRUE(probe.WaitForLine("escape seen")) << "the program saw Escape and went on";
    display.RequestClose(window);
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("CRV_ON_QUIT"), 1);
}

TEST(DebugMode, FatalErrorWritesTheEndRecordBeforeTheShutDown) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "assert", {{"CORVID_PROBE_DEBUG", "1"}});
    EXPECT_EQ(probe.WaitForExit(), 0);
    EXPECT_EQ(probe.CountLines("CRV_ON_QUIT"), 1);
    const auto log = RunLogLines(temp.path());
    // Code 21 (assertion), error line 17 - 1, current line 17, module 2.
    EXPECT_TRUE(InOrder(log, {"Init Finalized", "-End On Line", "21", "16", "17", "2", "Shut down CRV"}))
        << ::testing::PrintToString(log);
}

// The hidden window is found by its title but must not be mapped; the probe is then ended by
// creating "stop" in its scratch folder, not by input to the window.
TEST(ShowMode, ZeroKeepsTheWindowHidden) {
    ScratchFolder temp;
    ChildProgram probe = StartProbe(temp, "hidden", {{"CORVID_SHOW_MODE", "0"}});
    ASSERT_TRUE(probe.WaitForLine("ready"));
    EXPECT_EQ(probe.CountLines("screen 320x240"), 1);
    XDisplay display;
    const unsigned long window = display.FindWindow("Probe");
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(display.IsMapped(window));
    WriteWholeFile(temp / "stop", "");
    EXPECT_EQ(probe.WaitForExit(), 0);
}

}  // namespace
}  // namespace corvid::testing
