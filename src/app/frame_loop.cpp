// The end of every frame the program draws: the pause loop, the keyboard and the quit
// keys, music, window messages, the buffer swap with pacing, and the drawing state the
// next frame starts from.
#include <cmath>
#include <cstdio>

#include "app/runtime_state.h"
#include "corvid/app.h"
#include "corvid/system.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx3d/didovodi_3d.h"
#include "input/input_devices.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

constexpr int kKeyLeftAlt = 56;
constexpr int kKeyF4 = 62;
constexpr int kPauseLoopDelayMs = 200;

void Say(const char* text) {
    std::puts(text);
    std::fflush(stdout);
}

// A breakpoint asked for the window: bring it back to the front.
void ServeActivateRequest() {
    Say("activate");
    if (OpenGLDidovodi* screen = Screen(); screen != nullptr && screen->Window() != nullptr) screen->Window()->Raise();
    Say("ok");
    Runtime().activateRequest = 0;
}

// Keeps the window alive while paused; the focus coming back ends the pause.
void RunPauseLoop() {
    Say("pause loop in showscreen");
    while (Runtime().paused != 0 && Runtime().activateRequest == 0) {
        MusicLoopStep();
        Routine hook = WindowMessageHook();
        if (OpenGLDidovodi* screen = Screen(); screen == nullptr || !screen->PumpMessages(hook)) {
            SetErrorCode(0);
            TerminateProgram();
        }
        SleepMs(kPauseLoopDelayMs);
    }
    Say("pause ended");
}

void EndOnQuitKeys(InputDevices& input) {
    if (Runtime().escapeAllowed != 0 && input.EscapeKeyDown()) {
        SetErrorCode(0);
        TerminateProgram();
    }
    if (input.KeyIsDown(kKeyLeftAlt) && input.KeyIsDown(kKeyF4)) {
        SetErrorCode(0);
        TerminateProgram();
    }
}

}  // namespace

Routine WindowMessageHook() {
    RuntimeState& state = Runtime();
    if (state.hookLookup == HookLookup::NotYetLookedUp) {
        state.windowMessageHook = LookupRoutine("CRV_WIN32_MSG");
        state.hookLookup = state.windowMessageHook != nullptr ? HookLookup::Found : HookLookup::Absent;
    }
    return state.windowMessageHook;
}

void CallWindowMessageHook() {
    if (Routine hook = WindowMessageHook()) hook();
}

void PollKeyboardForNewFrame() {
    if (InputDevices* input = Input()) input->PollForNewFrame();
}

void PresentFrame() {
    RuntimeState& state = Runtime();
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;

    if (state.activateRequest != 0) ServeActivateRequest();
    state.previousFrameStart = state.currentFrameStart;
    state.currentFrameStart = ReadTimerMs();
    if (state.paused != 0) RunPauseLoop();

    PollKeyboardForNewFrame();
    if (InputDevices* input = Input()) EndOnQuitKeys(*input);

    if (Didovodi3D* scene = Scene()) scene->EndStencilPass();
    MusicLoopStep();
    Routine hook = WindowMessageHook();
    if (!screen->PumpMessages(hook) || !screen->SwapAndPace(hook)) {
        SetErrorCode(0);
        TerminateProgram();
    }

    screen->ResetFrameDrawingState();
    DrawBackground(0);
    screen->Setup2DProjection(0, 0, 0, 0);
    if (Didovodi3D* scene = Scene()) scene->textureVariant = 0;
    UseShader(-1);
}

void SetPaused(int32_t flag) {
    const int32_t wanted = flag != 0 ? 1 : 0;
    if (wanted != Runtime().paused) {
        Runtime().paused = wanted;
        CallRoutineByName(wanted != 0 ? "CRV_ON_PAUSE" : "CRV_ON_RESUME");
    }
    Runtime().paused = wanted;
}

int32_t IsPaused() { return Runtime().paused; }

void SetPauseOnFocusLoss(int32_t flag) { Runtime().autoPause = flag != 0 ? 1 : 0; }

// A NaN counts as "allowed": only a plain zero turns the Escape key off.
void SetEscapeAllowed(double allowed) { Runtime().escapeAllowed = allowed != 0.0 || std::isnan(allowed) ? 1 : 0; }

int32_t IsEscapeAllowed() { return Runtime().escapeAllowed != 0 ? 1 : 0; }

}  // namespace corvid
