// Process entry and start-up: every subsystem is brought up in a fixed order before the
// program's main routine runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run_log.h"
#include "app/runtime_state.h"
#include "corvid/app.h"
#include "corvid/system.h"
#include "files/path_resolver.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx3d/didovodi_3d.h"
#include "input/input_devices.h"
#include "net/net_game.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

// The show mode comes from whoever started us (RunProgram passes it on): 0 starts hidden,
// anything else shown. Not inherited further, so our own children start shown.
int32_t TakeShowMode() {
    const char* text = std::getenv("CORVID_SHOW_MODE");
    int32_t mode = (text != nullptr && text[0] != '\0') ? std::atoi(text) : 10;
    unsetenv("CORVID_SHOW_MODE");
    return mode;
}

// The command line as one text, program path included; words with blanks are quoted.
VarString JoinCommandLine(int argc, char** argv) {
    VarString line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += " ";
        const std::string word = argv[i] != nullptr ? argv[i] : "";
        const bool quote = word.empty() || word.find_first_of(" \t") != std::string::npos;
        if (quote) line += "\"";
        line += word.c_str();
        if (quote) line += "\"";
    }
    return line;
}

std::string ProgramPath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    path[length] = '\0';
    return path;
}

}  // namespace

RuntimeState& Runtime() {
    static RuntimeState state;
    return state;
}

const VarString& ProcessCommandLine() { return Runtime().commandLine; }

void RuntimeMain(int argc, char** argv, void (*projectSetup)(), void (*mainRoutine)(), const RoutineEntry* routines) {
    Runtime().commandLine = JoinCommandLine(argc, argv);
    Runtime().showMode = TakeShowMode();
    InstallRoutineTable(routines);
    projectSetup();
    StartRuntime(Runtime().showMode, Settings().projectName);
    if (Screen() == nullptr || Screen()->Window() == nullptr) {
        // Nothing of the runtime works without its window; end before the program runs.
        std::fputs("Corvid: the window and its OpenGL context could not be created\n", stderr);
        WriteRunLog("Cannot create the window and OpenGL context");
        TerminateProgram();
    }
    Errors().errorCode = 0;
    Errors().errorLine = 0;
    Errors().currentLine = 0;
    mainRoutine();
    TerminateProgram();
}

int32_t StartRuntime(int32_t showMode, const VarString& projectName) {
    RuntimeState& state = Runtime();
    const ProjectSettings& settings = Settings();

    DeleteRunLog();
    state.autoPause = 1;
    ReadTimerMs();  // the first reading is the clock's origin
    WriteRunLog("Init GFX");

    SetWindowProcedure(HandleWindowEvent);
    CreateScreenObject();
    OpenGLDidovodi& screen = *Screen();
    const int32_t samples = settings.multisample != 0 ? 4 : 0;
    if (!screen.CreateMainWindow(settings.windowWidth, settings.windowHeight, 0, settings.frameRate, samples)) {
        return 0;
    }

    screen.Window()->SetTitle(projectName.c_str());
    state.windowTitle = projectName;

    // Seeded with how long window creation took: the clock's origin is still start-up.
    SeedRandom(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(ReadTimerMs()))));

    CreateNetObject();
    CreateSceneObject(screen);
    CreateInputObject();
    CreateSoundObject();
    SoundSlots().assign(kSoundSlotCount, SoundSlot{});

    if (settings.fullScreen != 0) {
        screen.EnterFullScreen();
    } else {
        screen.EnterWindowed();
    }

    Input()->InitInputDevices(settings.useDirectMouse != 0);
    Sound()->InitSoundDevice();
    Sound()->RebindSoundWindow();

    CurrentFontIndex() = 0;

    const std::string programPath = ProgramPath();
    Resolver(0).SetPackPath(programPath);
    Resolver(1).SetPackPath(programPath);
    const size_t cut = programPath.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? std::string(".") : programPath.substr(0, cut);
    if (folder.empty()) folder.push_back('/');  // the program sits in the root folder
    state.programFolder = std::move(folder);
    if (chdir(state.programFolder.c_str()) != 0) WriteRunLog("Cannot enter the program's folder");

    state.currentFrameStart = state.previousFrameStart = state.startUpTime = ReadTimerMs();

    screen.DeleteBackground(0);
    screen.SetClearColour(0);
    screen.SwapAndPace(nullptr);
    screen.Setup2DProjection(0, 0, 0, 0);
    InstallBuiltInFont(0);

    LoadDefaultFont();
    CurrentFontIndex() = 0;
    state.paused = 0;

    state.currentFrameStart = state.previousFrameStart = state.startUpTime = ReadTimerMs();

    if (showMode == 0) screen.HideScreen();
    Input()->ApplyStartUpMouseMode(settings.useDirectMouse != 0);

    WriteRunLog("Init Finalized");
    return 0;
}

}  // namespace corvid
