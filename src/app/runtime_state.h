// The application shell's own run-time state: the flags and clocks of start-up, the frame
// loop and shut-down. The subsystem objects themselves live with their subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "corvid/app.h"
#include "corvid/system.h"
#include "platform/events.h"

namespace corvid {

enum class HookLookup : int8_t { NotYetLookedUp = -1, Absent = 0, Found = 1 };

struct RuntimeState {
    VarString commandLine;
    VarString windowTitle;  // the project name, to restore the title after a pause
    int32_t showMode = 10;
    std::string programFolder;  // where the program file lives; current while it runs

    // The frame clock, in milliseconds on ReadTimerMs.
    double currentFrameStart = 0;
    double previousFrameStart = 0;
    double startUpTime = 0;

    int32_t paused = 0;
    uint8_t autoPause = 1;
    uint8_t escapeAllowed = 1;
    int32_t activateRequest = 0;
    uint8_t quitCallbackSent = 0;

    Routine windowMessageHook = nullptr;
    HookLookup hookLookup = HookLookup::NotYetLookedUp;
};

RuntimeState& Runtime();

// The window-message hook, looked up once ("CRV_WIN32_MSG"); null when the program has none.
Routine WindowMessageHook();

// The window procedure: every window event the message pump takes goes through it.
void HandleWindowEvent(const platform::Event& event);

// Polls the keyboard and marks a new frame for the mouse, as a frame end does.
void PollKeyboardForNewFrame();


}  // namespace corvid
