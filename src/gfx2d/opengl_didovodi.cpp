// The screen object: window and context creation, screen modes, the message pump, the
// buffer swap with frame pacing, and the 2D pixel projection every 2D command draws in.
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/offscreen_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/run_log.h"
#include "core/code_page.h"
#include "corvid/app.h"
#include "gfx2d/frame_pacing.h"
#include "gfx2d/gl_extension_table.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// The one screen object; Screen() returns null while it is empty, and DestroyScreenObject runs the
// destructor, which tears down the window and the context.
std::unique_ptr<OpenGLDidovodi> g_screen;
// Set by SetWindowProcedure; while it is null, PumpMessages still drains the event queue but every
// event is discarded.
WindowProcedure g_windowProcedure = nullptr;

// Checked once per process: a software renderer is reported once, not per window.
bool g_softwareRendererFound = false;

const char kDriverAdviceTitle[] = "No OpenGL Hardware Drivers";
// Windows-1252 text, shown through DisplayText.
const char kDriverAdviceText[] =
    "Please update your GFX adapter's driver\nso it can render OpenGL by HARDWARE\n\n\n"
    "Bitte aktualisieren Sie Ihren\nGrafkkartentreiber, damit er OpenGL\nper HARDWARE unterst\xfctzt!";

// glGetString gives null without a current context; the empty string then makes every find() in
// the callers fail, so no extension and no software renderer is detected.
std::string GLString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

// Adapters with a void* parameter so the frame-pacing wait can pump events while it waits; the
// screen comes back through the pointer handed to WaitForFrameDue.
void PumpForPacing(void* screen) { static_cast<OpenGLDidovodi*>(screen)->PumpMessages(nullptr); }

// Carries SwapAndPace's hook to PumpWithPacingHook, because the pacing callback receives only the
// screen pointer; each swap overwrites it.
MessageHook g_pacingHook = nullptr;

void PumpWithPacingHook(void* screen) { static_cast<OpenGLDidovodi*>(screen)->PumpMessages(g_pacingHook); }

}  // namespace

void SetWindowProcedure(WindowProcedure procedure) { g_windowProcedure = procedure; }

OpenGLDidovodi* Screen() { return g_screen.get(); }
void CreateScreenObject() { g_screen = std::make_unique<OpenGLDidovodi>(); }
void DestroyScreenObject() { g_screen.reset(); }

// Every table is sized once here, and the slot accessors index them without bounds checks, so
// callers must keep indices below the slot counts. The pacing clock starts from the current timer
// reading.
OpenGLDidovodi::OpenGLDidovodi()
    : sprites_(kSpriteSlotCount),
      glyphs_(static_cast<size_t>(kFontSlotCount) * kGlyphsPerFont),
      backgrounds_(kBackgroundSlotCount),
      offscreenTargets_(kOffscreenTargetCount),
      collisionMasks_(kSpriteSlotCount) {
    nextFrameTime_ = ReadTimerMs();
}

// The target is cleared first so DestroyScreen treats no target as selected; the context goes only
// after DestroyScreen has detached it and dropped the window.
OpenGLDidovodi::~OpenGLDidovodi() {
    currentOffscreenTarget = -1;
    DestroyScreen();
    context_.reset();
}

void OpenGLDidovodi::SetFrameRate(double framesPerSecond) { frameInterval_ = FrameIntervalFor(framesPerSecond); }

// A width or height of zero or less takes the desktop's, and a colour depth of 0 takes the
// desktop's; the depth is only recorded. The frame rate is set before anything can fail.
bool OpenGLDidovodi::CreateMainWindow(int32_t width, int32_t height, int32_t colourBits, int32_t framesPerSecond,
                                      int32_t samples) {
    SetFrameRate(framesPerSecond);
    if (!platform::InitVideo()) return false;
    requestedSamples_ = samples;
    if (width <= 0) width = platform::DesktopWidth();
    if (height <= 0) height = platform::DesktopHeight();
    if (colourBits == 0) colourBits = platform::DesktopBitsPerPixel();
    std::unique_ptr<platform::GLWindow> window = platform::GLWindow::Create("Corvid", width, height, samples);
    if (window == nullptr) return false;
    fullScreen_ = 0;
    width_ = width;
    height_ = height;
    colourBits_ = colourBits;

    // The context outlives windows, so textures survive a new window.
    if (context_ == nullptr) {
        context_ = platform::GLContext::Create(*window);
        if (context_ == nullptr) return false;
    }
    // A context kept from an earlier window that cannot be made current on this one is replaced by
    // a fresh context.
    if (!context_->MakeCurrent(*window)) {
        context_ = platform::GLContext::Create(*window);
        if (context_ == nullptr || !context_->MakeCurrent(*window)) return false;
    }
    window_ = std::move(window);
    requestedSamples_ = 0;
    platform::PinGLDriver();

    // Needs the context made current above, because the check reads GL_RENDERER.
    CheckForSoftwareRenderer();

    // The first swap shows a cleared buffer. EndOffscreen inside SwapAndPace does nothing yet,
    // since no target has been selected.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    width_ = width;
    height_ = height;
    colourBits_ = colourBits;
    fullScreen_ = 0;
    nextFrameTime_ = ReadTimerMs();
    SwapAndPace(nullptr);

    const std::string extensions = GLString(GL_EXTENSIONS);
    LoadGLExtensions(extensions);
    // A plain substring search of the extension string: either name switches BGRA uploads on.
    bgraSupported_ = (extensions.find("_texture_format_BGRA8888") != std::string::npos ||
                      extensions.find("GL_EXT_bgra") != std::string::npos)
                         ? 1
                         : 0;
    if (bgraSupported_ != 0) {
        std::puts("BGRA ext supported");
    } else {
        std::printf("BGRA ext NOT supported\n%s\n", extensions.c_str());
    }
    std::fflush(stdout);
    // Without these entry points CreateTargetBuffers fails, and off-screen targets borrow the back
    // buffer's corner instead.
    LoadFramebufferExtensions(extensions);

    // The window stays hidden until EnterWindowed or EnterFullScreen shows it; glReady_ is set
    // last, so GLReady() is true only once the context is fully set up.
    window_->Hide();
    Setup2DProjection(0, 0, width_, height_);
    glReady_ = 1;
    return true;
}

// A software renderer works but is slow: say so once in the run log, and show the
// program's own advice when it ships an "opengldriver.txt".
void OpenGLDidovodi::CheckForSoftwareRenderer() {
    if (g_softwareRendererFound) return;
    // Static, so the renderer string is read by the first call that gets this far and is reused
    // for every later window.
    static const std::string renderer = GLString(GL_RENDERER);
    if (renderer.find("llvmpipe") == std::string::npos && renderer.find("softpipe") == std::string::npos) return;
    g_softwareRendererFound = true;
    WriteRunLog("*** OpenGL Software Emulation - update driver!");
    std::ifstream advice("opengldriver.txt", std::ios::binary);
    if (!advice) return;
    // At most 2047 bytes of the file are shown; gcount() trims the buffer to what was actually
    // read, and an empty file falls back to the built-in text.
    std::string text(2047, '\0');
    advice.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(advice.gcount()));
    if (text.empty()) text = kDriverAdviceText;
    platform::ShowMessageBox(kDriverAdviceTitle, DisplayText(text).c_str(), true);
}

// On failure the window falls back to windowed mode at the same size, so it is visible either way;
// the projection is reset because the back buffer may have changed size.
bool OpenGLDidovodi::EnterFullScreen() {
    if (window_ == nullptr) return false;
    if (!window_->EnterFullScreen(width_, height_)) {
        WriteRunLog("No Fullscreen Mode available");
        EnterWindowed();
        return false;
    }
    window_->Raise();
    Setup2DProjection(0, 0, width_, height_);
    fullScreen_ = 1;
    return true;
}

bool OpenGLDidovodi::EnterWindowed() {
    if (window_ == nullptr) return true;
    if (fullScreen_ != 0) {
        window_->LeaveFullScreen();
        SleepMs(500);  // let the display settle back into the desktop mode
    }
    window_->SetClientSize(width_, height_);
    // Centred in the desktop's work area, measured from the screen origin.
    const platform::Rectangle work = platform::UsableDesktopBounds();
    // For example, a 1920 by 1040 work area and an 800 by 600 window give the position (560, 220).
    window_->SetPosition((work.width - width_) / 2, (work.height - height_) / 2);
    window_->Show();
    window_->Raise();
    Setup2DProjection(0, 0, width_, height_);
    fullScreen_ = 0;
    return true;
}

// A zero keeps the current value, so (0, 0, 0, true) keeps the size and only switches to full
// screen.
void OpenGLDidovodi::ApplyScreenMode(int32_t width, int32_t height, int32_t colourBits, bool fullScreen) {
    if (width != 0) width_ = width;
    if (height != 0) height_ = height;
    if (colourBits != 0) colourBits_ = colourBits;
    if (fullScreen) {
        EnterFullScreen();
    } else {
        EnterWindowed();
    }
}

// Unlike EnterWindowed, leaving full screen here neither waits for the display nor resizes the
// window.
void OpenGLDidovodi::HideScreen() {
    if (window_ == nullptr) return;
    if (fullScreen_ != 0) window_->LeaveFullScreen();
    window_->Hide();
    fullScreen_ = 0;
}

// Targets are released while GL is still ready; sprites and backgrounds delete their textures only
// while glReady_ is set. The tables are emptied even when there is no window.
void OpenGLDidovodi::DestroyScreen() {
    currentOffscreenTarget = -1;
    if (glReady_ != 0) {
        for (OffscreenTarget& target : offscreenTargets_) ReleaseTarget(target);
    }
    ResetSpriteTable();
    for (int slot = 0; slot < kBackgroundSlotCount; ++slot) DeleteBackground(slot);
    if (window_ == nullptr) return;
    // Give the desktop its own mode back; the window itself is about to go, so it is
    // neither resized nor shown again.
    if (fullScreen_ != 0) window_->LeaveFullScreen();
    fullScreen_ = 0;
    // Let the driver finish every frame it still has in flight before the window and the
    // display go: a software rasteriser torn down mid-frame can wait forever for itself.
    if (glReady_ != 0) glFinish();
    platform::GLContext::Detach();
    // Cleared after the detach, so later EmptySprite and DeleteBackground calls drop texture names
    // without calling GL.
    glReady_ = 0;
    window_.reset();
    width_ = 0;
    height_ = 0;
}

// Always returns true; the hook runs once per event, just before that event reaches the window
// procedure.
bool OpenGLDidovodi::PumpMessages(MessageHook hook) {
    platform::PumpEvents();
    platform::Event event;
    while (platform::NextEvent(event)) {
        if (hook != nullptr) hook();
        if (g_windowProcedure != nullptr) g_windowProcedure(event);
    }
    return true;
}

bool OpenGLDidovodi::SwapAndPace(MessageHook hook) {
    // A target stays selected at most until the frame ends.
    EndOffscreen();
    if (window_ == nullptr || !window_->Swap()) return false;
    // depthClearPending starts at 1, so the first swap clears depth; the colour buffer is cleared
    // after every swap unless SetClearColour(-1) turned that off.
    if (depthClearPending != 0) {
        depthClearPending = 0;
        glClear(GL_DEPTH_BUFFER_BIT | (clearAfterSwap_ != 0 ? GL_COLOR_BUFFER_BIT : 0));
    } else if (clearAfterSwap_ != 0) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    g_pacingHook = hook;
    WaitForFrameDue(nextFrameTime_, hook != nullptr ? PumpWithPacingHook : PumpForPacing, this);
    // A zero, negative or NaN interval leaves the due time unchanged instead of scheduling the
    // next frame.
    if (!(frameInterval_ > 0)) return true;
    nextFrameTime_ = NextFrameDue(nextFrameTime_, frameInterval_, ReadTimerMs());
    return true;
}

void OpenGLDidovodi::SetClearColour(int32_t colour) {
    // -1 stops the clear after each swap. Other values are read as 0x00BBGGRR, so 0x0000FF is red,
    // and the buffer is cleared at once.
    if (colour == -1) {
        clearAfterSwap_ = 0;
        return;
    }
    clearAfterSwap_ = 1;
    const auto packed = static_cast<uint32_t>(colour);
    glClearColor(static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((packed >> 16) & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGLDidovodi::Setup2DProjection(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Zero or negative sizes mean the whole window.
    if (width <= 0 || height <= 0) {
        width = width_;
        height = height_;
    }
    viewportX_ = x;
    viewportY_ = y;
    viewportWidth_ = width;
    viewportHeight_ = height;
    // GL counts viewport rows from the bottom: in a 600-pixel-high window, y 10 with height 100
    // becomes GL y 490. glOrtho then puts the origin at the top left with y growing downwards.
    glViewport(x, height_ - height - y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Switches off state that other drawing may have left on, so every 2D command starts from the
    // same state.
    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_FOG, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_STENCIL_TEST,
                              GL_NORMALIZE, GL_LIGHTING, GL_COLOR_MATERIAL, GL_DITHER, GL_POLYGON_SMOOTH,
                              GL_POLYGON_OFFSET_POINT, GL_AUTO_NORMAL}) {
        glDisable(capability);
    }
    glFrontFace(GL_CCW);
    glEnable(GL_ALPHA_TEST);
    // Texels with alpha of 0.05 or less are dropped, which is how transparent pixels vanish.
    glAlphaFunc(GL_GREATER, 0.05f);
    glShadeModel(GL_FLAT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    smoothFiltering = 1;
    // No texture on either unit.
    GLExtensionTable& gl = GLExtensions();
    if (gl.glActiveTextureARB != nullptr) {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The cached texture state is set to what was just sent, so the next BindSlots call binds
    // afresh; -1 on unit 1 marks it absent when multitexturing is not loaded.
    unit0Texture_ = 0;
    unit0Enabled_ = 0;
    unit1Enabled_ = gl.glActiveTextureARB != nullptr ? 0 : -1;
    boundPrimarySlot = -1;
    boundSecondarySlot = -1;
    bindAlternate = 0;
    glDisable(GL_BLEND);
    currentAlpha = 1.0f;
    glColor4f(1, 1, 1, 1);
}

void OpenGLDidovodi::ResetFrameDrawingState() {
    // Unlike Setup2DProjection, this leaves the projection and texture bindings alone; it does
    // nothing before GL is ready.
    if (glReady_ == 0) return;
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    currentAlpha = 1.0f;
    glColor4f(1, 1, 1, 1);
}

// textureWidth -1 marks a slot with no texture; the cached texture state is forgotten because a
// deleted texture name may be bound.
void OpenGLDidovodi::EmptySprite(int slot) {
    SpriteSlot& sprite = sprites_[static_cast<size_t>(slot)];
    if (glReady_ != 0) {
        if (sprite.texture != 0) glDeleteTextures(1, &sprite.texture);
        if (sprite.alternateTexture != 0) glDeleteTextures(1, &sprite.alternateTexture);
    }
    if (sprite.texture != 0 || sprite.alternateTexture != 0) ForgetTextureState();
    sprite.texture = 0;
    sprite.alternateTexture = 0;
    collisionMasks_[static_cast<size_t>(slot)].reset();
    sprite.textureWidth = -1;
    sprite.textureHeight = -1;
    sprite.imageWidth = 0;
    sprite.imageHeight = 0;
    sprite.horizontalScale = 1.0f;
    sprite.verticalScale = 1.0f;
}

void OpenGLDidovodi::ResetSpriteTable() {
    for (int slot = 0; slot < kSpriteSlotCount; ++slot) EmptySprite(slot);
}

void OpenGLDidovodi::DeleteBackground(int slot) {
    BackgroundSlot& background = backgrounds_[static_cast<size_t>(slot)];
    for (auto& row : background.tiles) {
        for (BackgroundTile& tile : row) {
            // Each deletion forgets the cached texture state, since the deleted tile may be the
            // bound texture.
            if (tile.texture != 0 && glReady_ != 0) {
                glDeleteTextures(1, &tile.texture);
                ForgetTextureState();
            }
            tile = BackgroundTile{};
        }
    }
    background.columns = 0;
    background.rows = 0;
}

}  // namespace corvid
