// Playing a video over the screen: the picture is scaled to fit the window and centred,
// drawn over the frame the program was drawing when the video began, and played until it ends
// (or, looping, forever) or until a key or mouse button goes down. Music keeps looping and
// the window keeps taking its messages meanwhile.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime_state.h"
#include "corvid/gfx2d.h"
#include "files/engine_file.h"
#include "files/path_resolver.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"
#include "platform/gl.h"
#include "platform/video_player.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

constexpr size_t kPictureAlignment = 64;  // what the decoder's scaler wants of rows and address
constexpr int kReleaseWaitMs = 10;

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture scaled by the smaller of the two ratios, centred in the client area.
Placement FitCentred(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
    const double scale = std::min(static_cast<double>(clientWidth) / pictureWidth,
                                  static_cast<double>(clientHeight) / pictureHeight);
    Placement placement;
    placement.width = std::clamp(static_cast<int>(pictureWidth * scale), 1, clientWidth);
    placement.height = std::clamp(static_cast<int>(pictureHeight * scale), 1, clientHeight);
    placement.x = (clientWidth - placement.width) / 2;
    placement.y = (clientHeight - placement.height) / 2;
    return placement;
}

struct FreeDeleter {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

// True while any key or mouse button is held (or was tapped since the last look).
bool KeyOrButtonDown() {
    InputDevices* input = Input();
    if (input == nullptr) return false;
    input->PollKeyboard();
    for (int scanCode = 1; scanCode < 256; ++scanCode) {
        if (input->KeyIsDown(scanCode)) return true;
    }
    MouseReading mouse;
    return input->ReadMouse(mouse) && (mouse.left != 0 || mouse.right != 0 || mouse.middle != 0);
}

// Draws rows of RGBA pixels with their lower-left corner at window position (x, y)
// (counted from the bottom); rows go up, or down from the top when topDown is set.
void DrawPixelRows(int x, int y, int width, int height, int rowLength, bool topDown, const void* pixels) {
    // The raster position is moved rather than set, so that it stays valid on the edges.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(topDown ? y + height : y), nullptr);
    glPixelZoom(1.0f, topDown ? -1.0f : 1.0f);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

class VideoFrameDrawer {
public:
    VideoFrameDrawer(OpenGLDidovodi& screen, const Placement& placement)
        : screen_(screen), placement_(placement), width_(screen.Width()), height_(screen.Height()) {
        // The frame being drawn stays around the picture. (The front buffer cannot be read
        // back reliably: drivers keep no copy of what was shown.)
        backdrop_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, backdrop_.data());

        stride_ = (static_cast<size_t>(placement.width) * 4 + kPictureAlignment - 1) / kPictureAlignment *
                  kPictureAlignment;
        const size_t bytes = stride_ * static_cast<size_t>(placement.height);
        picture_.reset(static_cast<uint8_t*>(std::aligned_alloc(kPictureAlignment, bytes)));
    }

    bool HasPictureMemory() const { return picture_ != nullptr; }
    void* Picture() const { return picture_.get(); }
    size_t Stride() const { return stride_; }
    void MarkPictureRendered() { pictureRendered_ = true; }

    void Draw() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width_, 0, height_, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, width_, height_);
        glDisable(GL_ALPHA_TEST);  // the picture's fourth byte is not alpha
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        screen_.DisableTexturing();
        DrawPixelRows(0, 0, width_, height_, width_, false, backdrop_.data());
        if (pictureRendered_) {
            DrawPixelRows(placement_.x, height_ - placement_.y - placement_.height, placement_.width,
                          placement_.height, static_cast<int>(stride_ / 4), true, picture_.get());
        }
        glPixelZoom(1.0f, 1.0f);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

private:
    OpenGLDidovodi& screen_;
    Placement placement_;
    int width_, height_;
    std::vector<uint8_t> backdrop_;
    std::unique_ptr<uint8_t, FreeDeleter> picture_;
    size_t stride_ = 0;
    bool pictureRendered_ = false;
};

}  // namespace

int32_t PlayVideoFile(const VarString& fileName, int32_t loop) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || screen->Window() == nullptr || screen->Width() <= 0 || screen->Height() <= 0) return 3;
    // The player needs a real file: a packed video comes back as a temporary file.
    std::string resolved;
    if (Resolver(1).ResolvePath(fileName.view(), resolved, false) == 0) return 3;
    std::unique_ptr<platform::VideoPlayer> player = platform::VideoPlayer::Open(SystemPath(resolved));
    if (player == nullptr) return 3;

    const bool hasPicture = player->Width() > 0 && player->Height() > 0;
    const Placement placement =
        hasPicture ? FitCentred(screen->Width(), screen->Height(), player->Width(), player->Height()) : Placement{};
    VideoFrameDrawer drawer(*screen, hasPicture ? placement : Placement{0, 0, 1, 1});
    if (!drawer.HasPictureMemory()) return 3;

    const MessageHook hook = WindowMessageHook();
    // A key still held from before (the one that started the video) must not end it.
    for (;;) {
        screen->PumpMessages(hook);
        if (!KeyOrButtonDown()) break;
        MusicLoopStep();
        SleepMs(kReleaseWaitMs);
    }

    player->Play();
    for (;;) {
        screen->PumpMessages(hook);
        if (KeyOrButtonDown()) break;
        MusicLoopStep();
        if (player->ReachedEnd()) {
            if (loop == 0) break;
            player->Restart();
        }
        if (hasPicture && player->NewPictureReady() &&
            player->RenderPicture(drawer.Picture(), placement.width, placement.height, drawer.Stride())) {
            drawer.MarkPictureRendered();
        }
        drawer.Draw();
        if (!screen->SwapAndPace(hook)) break;
    }
    player.reset();
    screen->Setup2DProjection(0, 0, 0, 0);
    return 0;
}

}  // namespace corvid
