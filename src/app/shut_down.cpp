// Ending the program: every road (the main routine returning, EndProgram, a fatal error,
// the close box, the quit keys) runs the same shut-down and exits with code 0.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/runtime_state.h"
#include "corvid/app.h"
#include "corvid/system.h"
#include "files/file_channels.h"
#include "files/path_resolver.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx3d/didovodi_3d.h"
#include "input/input_devices.h"
#include "net/net_game.h"
#include "platform/gl_window.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

// How many times ShutDownRuntime calls ReleaseSocketLayer, once per reference.
constexpr int kSocketLayerReferences = 16;

// Writes five run-log lines in order: a marker, the error code, the error line less one, the
// current line and the current module. Only TerminateProgram calls it, and only in debug mode.
void WriteEndRecord() {
    const ErrorState& errors = Errors();
    WriteRunLog("-End On Line");
    WriteRunLog(std::to_string(errors.errorCode).c_str());
    WriteRunLog(std::to_string(errors.errorLine - 1).c_str());
    WriteRunLog(std::to_string(errors.currentLine).c_str());
    WriteRunLog(std::to_string(errors.currentModule).c_str());
}

}  // namespace

// Never returns: the process exits with code 0 whatever the error code holds, and EndProgram, the
// quit keys and the close box all end here.
void TerminateProgram() {
    if (Settings().debugMode != 0) WriteEndRecord();
    ShutDownRuntime();
    std::exit(0);
}

void EndProgram() {
    SetErrorCode(0);
    TerminateProgram();
}

// Unlike TerminateProgram, it writes no end record. The command runs after everything is released,
// and the process exits with 0 once RunProgram returns; the exit code it reports is not used.
void EndAndRun(const VarString& commandLine) {
    ShutDownRuntime();
    VarString command = commandLine;
    double exitCode = 0;
    RunProgram(command, 0, 1, exitCode);
    std::exit(0);
}

void ShutDownRuntime() {
    RuntimeState& state = Runtime();
    // The flag is set before the call, so a shut-down entered again, even from inside CRV_ON_QUIT,
    // does not call it a second time.
    if (state.quitCallbackSent == 0) {
        state.quitCallbackSent = 1;
        CallRoutineByName("CRV_ON_QUIT");
    }
    if (Screen() == nullptr) return;

    WriteRunLog("Shut down CRV");
    StopMusicTrack();
    if (!state.programFolder.empty() && chdir(state.programFolder.c_str()) != 0) {
        // The folder may be gone; the rest of the shut-down does not depend on it.
    }
    CloseAllFileChannels();

    if (NetGame* net = Net()) net->Close();
    DestroyNetObject();
    for (int reference = 0; reference < kSocketLayerReferences; ++reference) ReleaseSocketLayer();

    if (InputDevices* input = Input()) input->ReleaseInputDevices();
    DestroyInputObject();

    if (SoundDevice* sound = Sound()) {
        std::vector<SoundSlot>& slots = SoundSlots();
        // Slots are released last to first, and the list is emptied before the device itself is
        // released.
        for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) sound->ReleaseSoundSlot(*slot);
        slots.clear();
        sound->ReleaseSoundDevice();
    }
    DestroySoundObject();

    DestroyScreenObject();
    DestroySceneObject();

    Resolver(0).Release();
    Resolver(1).Release();

    platform::ShutDownVideo();
    WriteRunLog("crv is shut down");
}

}  // namespace corvid
