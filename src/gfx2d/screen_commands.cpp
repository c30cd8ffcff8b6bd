// The program's commands over the screen: mode, frame rate, clear colour and viewport.
#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx3d/didovodi_3d.h"
#include "input/input_devices.h"
#include "sound/sound_device.h"

namespace corvid {

void SetScreenMode(int32_t width, int32_t height, int32_t fullScreen) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    // The requested mode is recorded in Settings exactly as given.
    Settings().windowWidth = width;
    Settings().windowHeight = height;
    Settings().fullScreen = fullScreen;
    screen->ApplyScreenMode(width, height, 0, fullScreen != 0);
    // Input and sound are rebound to the window after the mode change; either may be absent.
    if (InputDevices* input = Input()) input->RebindWindow();
    if (SoundDevice* sound = Sound()) sound->RebindSoundWindow();
    for (int frame = 0; frame < 5; ++frame) PresentFrame();
}

void SetFrameRate(double framesPerSecond) {
    if (OpenGLDidovodi* screen = Screen()) screen->SetFrameRate(framesPerSecond);
}

int32_t QueryFullScreen() {
    OpenGLDidovodi* screen = Screen();
    return screen != nullptr && screen->FullScreen() ? 1 : 0;
}

void SetClearColour(int32_t colour) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    // A grabbed background in slot 0, the one GrabScreenAsBackground fills, is dropped before the
    // new clear colour is set.
    screen->DeleteBackground(0);
    screen->SetClearColour(colour);
}

void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    // Any 3D mode is ended first, so the 2D projection is the one left in effect.
    if (Didovodi3D* scene = Scene()) scene->EndMode3D();
    screen->Setup2DProjection(x, y, width, height);
}

void QueryScreenSize(double& width, double& height) {
    OpenGLDidovodi* screen = Screen();
    // Both sizes are 0 when there is no screen.
    width = screen != nullptr ? screen->Width() : 0;
    height = screen != nullptr ? screen->Height() : 0;
}

void GetViewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) {
        x = y = width = height = 0;
        return;
    }
    // The viewport comes in the order x, y, width, height.
    const auto viewport = screen->Viewport();
    x = viewport[0];
    y = viewport[1];
    width = viewport[2];
    height = viewport[3];
}

void GetViewport(double& x, double& y, double& width, double& height) {
    // Delegates to the int overload, so the values are whole numbers, and all 0 without a screen.
    int32_t ix = 0, iy = 0, iw = 0, ih = 0;
    GetViewport(ix, iy, iw, ih);
    x = ix;
    y = iy;
    width = iw;
    height = ih;
}

}  // namespace corvid
