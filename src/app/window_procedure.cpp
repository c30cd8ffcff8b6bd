// The window procedure: what the runtime does with each window event. Losing the focus
// pauses the program (unless debugging or auto-pause is off), regaining it resumes, and
// the close box ends the program.
#include "app/runtime_state.h"
#include "corvid/app.h"
#include "corvid/system.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"

namespace corvid {
namespace {

bool FocusChangesIgnored() { return Settings().debugMode != 0 || Runtime().autoPause == 0; }

void SetWindowTitle(const VarString& title) {
    OpenGLDidovodi* screen = Screen();
    if (screen != nullptr && screen->Window() != nullptr) screen->Window()->SetTitle(title.c_str());
}

void OnActivated() {
    if (FocusChangesIgnored()) return;
    SetWindowTitle(Runtime().windowTitle);
    if (Runtime().paused != 0) {
        Runtime().paused = 0;
        CallRoutineByName("CRV_ON_RESUME");
    }
}

void OnDeactivated() {
    if (FocusChangesIgnored()) return;
    SetWindowTitle(Runtime().windowTitle + " <pause>");
    if (Runtime().paused == 0) {
        Runtime().paused = 1;
        CallRoutineByName("CRV_ON_PAUSE");
    }
}

}  // namespace

void HandleWindowEvent(const platform::Event& event) {
    switch (event.kind) {
        case platform::EventKind::FocusGained: OnActivated(); break;
        case platform::EventKind::FocusLost: OnDeactivated(); break;
        case platform::EventKind::CloseRequested: TerminateProgram();
        case platform::EventKind::KeyDown:
        case platform::EventKind::KeyUp:
        case platform::EventKind::TextInput:
            if (InputDevices* input = Input()) input->OnKeyEvent(event);
            break;
        case platform::EventKind::MouseMotion:
        case platform::EventKind::MouseButtonDown:
        case platform::EventKind::MouseButtonUp:
        case platform::EventKind::MouseWheel:
            if (InputDevices* input = Input()) input->OnMouseEvent(event);
            break;
        default: break;
    }
}

}  // namespace corvid
