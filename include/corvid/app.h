// Corvid application shell: what a program supplies (its settings, its main routine and its
// routines by name), the frame loop, pausing, ending, the error state and the debug channel.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// ---------------------------------------------------------------------------------------
// What the compiled program supplies. It defines these three names; the runtime's process
// entry calls ProjectSetup, starts up, then runs MainRoutine.
// ---------------------------------------------------------------------------------------
struct ProjectSettings {
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    int32_t frameRate = 60;
    int32_t fullScreen = 0;
    int32_t multisample = 0;
    int32_t useDirectMouse = 0;
    int32_t debugMode = 0;
    VarString projectName;
};

// The one settings record, written by ProjectSetup before anything else runs.
ProjectSettings& Settings();

// One entry of the program's routines by name; the table ends with a null routine.
struct RoutineEntry {
    void (*routine)();
    const char* name;
};

}  // namespace corvid

// Supplied by the program (global namespace, so a program needs no qualification).
void ProjectSetup();
void MainRoutine();
extern const corvid::RoutineEntry RoutineTable[];

namespace corvid {

// ---------------------------------------------------------------------------------------
// Start-up, frames and ending.
// ---------------------------------------------------------------------------------------

// Process entry of the runtime: settings, start-up, the main routine, then the end path.
[[noreturn]] void RuntimeMain(int argc, char** argv, void (*projectSetup)(), void (*mainRoutine)(),
                              const RoutineEntry* routines);
// Brings every subsystem up in order; returns 0 (also when the window cannot be made).
int32_t StartRuntime(int32_t showMode, const VarString& projectName);
// Ends a frame: pause loop, keyboard poll, quit keys, music, messages, swap and pacing.
void PresentFrame();
// Optional debug record, shut-down, exit code 0.
[[noreturn]] void TerminateProgram();
[[noreturn]] void EndProgram();
// Shuts the runtime down, starts the command without waiting, exits with code 0.
[[noreturn]] void EndAndRun(const VarString& commandLine);
// Shut-down sequence; a second call finds nothing left to do.
void ShutDownRuntime();

void SetPaused(int32_t flag);
int32_t IsPaused();
void SetPauseOnFocusLoss(int32_t flag);
void SetEscapeAllowed(double allowed);
int32_t IsEscapeAllowed();

double GetFrameDuration();
double GetRunningTime();
double ReadTimerMs();
void SleepMs(int32_t milliseconds);
void CallWindowMessageHook();

// The whole process command line, program path included.
const VarString& ProcessCommandLine();

// ---------------------------------------------------------------------------------------
// Error state and debug output.
// ---------------------------------------------------------------------------------------
struct ErrorState {
    int32_t errorCode = 0;
    int32_t errorLine = 0;
    int32_t currentLine = 0;
    int32_t currentModule = 0;
};
ErrorState& Errors();

void SetErrorCode(int32_t code);
void ClearErrorCode();
void SetCurrentLine(int32_t module, int32_t line);
VarString GetLastErrorText();
[[noreturn]] void RaiseFatalError(int32_t code);
void DebugOutput(const VarString& text);
void AssertTrue(int32_t value);
void Breakpoint(int32_t number);
void ReportMissingRoutine(const VarString& name);

// Appends one line to the run log, ErrorLog.txt in the temporary folder.
void WriteRunLog(const char* line);

}  // namespace corvid
