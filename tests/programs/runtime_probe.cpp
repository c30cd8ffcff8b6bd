// runtime-probe: a program built on the runtime for the shell's tests. What it does is
// chosen by CORVID_PROBE_SCENARIO; it reports what happens to it on standard output, one
// line per event, so the test can follow it from outside.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corvid.h"
#include "probe_output.h"

using namespace corvid;

namespace {

using corvid::testing::Report;

std::string Scenario() { return corvid::testing::ScenarioFrom("CORVID_PROBE_SCENARIO"); }

void OnQuit() { Report("CRV_ON_QUIT"); }
void OnPause() { Report("CRV_ON_PAUSE"); }
void OnResume() { Report("CRV_ON_RESUME"); }

int g_hookCalls = 0;
void OnWindowMessage() { ++g_hookCalls; }

// Presents frames until the runtime ends the program; says "ready" after the first.
[[noreturn]] void RunFrames() {
    PresentFrame();
    Report("ready");
    for (;;) PresentFrame();
}

}  // namespace

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 320;
    settings.windowHeight = 240;
    settings.frameRate = 60;
    settings.debugMode = std::getenv("CORVID_PROBE_DEBUG") != nullptr ? 1 : 0;
    settings.projectName = "Probe";
}

const RoutineEntry RoutineTable[] = {
    {OnQuit, "CRV_ON_QUIT"},
    {OnPause, "CRV_ON_PAUSE"},
    {OnResume, "CRV_ON_RESUME"},
    {OnWindowMessage, "CRV_WIN32_MSG"},
    {nullptr, nullptr},
};

void MainRoutine() {
    const std::string scenario = Scenario();
    // Only the focus tests want a lost focus to pause: elsewhere a window taking the focus
    // for a moment (a display-mode attempt, another program) would leave the probe paused.
    if (scenario != "frames") SetPauseOnFocusLoss(0);
    Report("error " + std::string(GetLastErrorText().c_str()));
    Report("frame duration " + std::string(NumberText(GetFrameDuration()).c_str()));
    if (scenario == "return") {
        PresentFrame();
        return;
    }
    if (scenario == "end") EndProgram();
    if (scenario == "fatal") {
        SetCurrentLine(3, 42);
        RaiseFatalError(9);
    }
    if (scenario == "assert") {
        SetCurrentLine(2, 17);
        AssertTrue(-5);  // any non-zero value passes
        AssertTrue(0);
    }
    if (scenario == "shutdown-twice") {
        ShutDownRuntime();
        ShutDownRuntime();
        Report("still running");
        return;
    }
    if (scenario == "no-escape") SetEscapeAllowed(0);
    if (scenario == "hidden") {
        double width = 0, height = 0;
        QueryScreenSize(width, height);
        Report("screen " + std::string(NumberText(width).c_str()) + "x" + NumberText(height).c_str());
        Report("ready");
        // A hidden window has no focus, so frames would pause: wait for the test instead.
        const std::string stopFile = std::string(std::getenv("TMPDIR")) + "/stop";
        for (;;) {
            if (std::FILE* stop = std::fopen(stopFile.c_str(), "r")) {
                std::fclose(stop);
                EndProgram();
            }
            SleepMs(10);
        }
    }
    if (scenario == "hook") {
        PresentFrame();
        Report("ready");
        while (g_hookCalls == 0) PresentFrame();
        Report("hook called");
        EndProgram();
    }
    if (scenario == "fullscreen") {
        PresentFrame();
        SetScreenMode(300, 200, 1);  // no display offers this mode
        double width = 0, height = 0;
        QueryScreenSize(width, height);
        Report("full screen " + std::string(NumberText(QueryFullScreen()).c_str()) + " " +
               NumberText(width).c_str() + "x" + NumberText(height).c_str());
        EndProgram();
    }
    if (scenario == "no-escape") {
        PresentFrame();
        Report("ready");
        while (KeyDown(1) == 0) PresentFrame();
        Report("escape seen");
        RunFrames();
    }
    RunFrames();
}
