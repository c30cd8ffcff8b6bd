// The screen object: the program's window and GL context, the frame schedule, and the
// tables of sprites, fonts, tiled backgrounds and off-screen targets that live with it.
// Exactly one exists while the runtime runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx2d/background_slot.h"
#include "gfx2d/font_glyph.h"
#include "gfx2d/offscreen_target.h"
#include "gfx2d/sprite_slot.h"
#include "platform/events.h"
#include "platform/gl_window.h"

namespace corvid {

// The routine every window event is handed to (the window procedure of the shell).
using WindowProcedure = void (*)(const platform::Event& event);
void SetWindowProcedure(WindowProcedure procedure);

using MessageHook = void (*)();

class OpenGLDidovodi {
public:
    OpenGLDidovodi();
    virtual ~OpenGLDidovodi();
    OpenGLDidovodi(const OpenGLDidovodi&) = delete;
    OpenGLDidovodi& operator=(const OpenGLDidovodi&) = delete;

    bool CreateMainWindow(int32_t width, int32_t height, int32_t colourBits, int32_t framesPerSecond,
                          int32_t samples);
    bool EnterFullScreen();
    bool EnterWindowed();
    void ApplyScreenMode(int32_t width, int32_t height, int32_t colourBits, bool fullScreen);
    void HideScreen();
    void DestroyScreen();
    // Hands every pending window event to the window procedure, calling the hook first.
    bool PumpMessages(MessageHook hook);
    // Shows the frame and waits for the next frame's due time.
    bool SwapAndPace(MessageHook hook);
    void SetClearColour(int32_t colour);
    void Setup2DProjection(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetFrameRate(double framesPerSecond);
    // The drawing state every frame starts from: blending off, alpha test on, constant
    // alpha 1 and opaque white.
    void ResetFrameDrawingState();

    platform::GLWindow* Window() const { return window_.get(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t ColourBits() const { return colourBits_; }
    bool FullScreen() const { return fullScreen_; }
    bool GLReady() const { return glReady_ != 0; }
    double FrameInterval() const { return frameInterval_; }
    double NextFrameTime() const { return nextFrameTime_; }
    bool ClearAfterSwap() const { return clearAfterSwap_ != 0; }
    bool BgraUploadSupported() const { return bgraSupported_ != 0; }
    std::array<int32_t, 4> Viewport() const { return {viewportX_, viewportY_, viewportWidth_, viewportHeight_}; }

    // Tables that the drawing subsystems fill.
    SpriteSlot& Sprite(int slot) { return sprites_[static_cast<size_t>(slot)]; }
    FontGlyph& Glyph(int font, int code) { return glyphs_[static_cast<size_t>(font * kGlyphsPerFont + code)]; }
    BackgroundSlot& Background(int slot) { return backgrounds_[static_cast<size_t>(slot)]; }
    OffscreenTarget& Offscreen(int target) { return offscreenTargets_[static_cast<size_t>(target)]; }

    // Deletes a slot's textures (while GL is ready) and marks it empty.
    void EmptySprite(int slot);
    void DeleteBackground(int slot);
    // The slot's collision mask (one alpha byte per texel, rows in texture order), null
    // until a collision test makes it; dropped whenever the slot's pixels change.
    std::unique_ptr<uint8_t[]>& CollisionMask(int slot) { return collisionMasks_[static_cast<size_t>(slot)]; }

    // Binds the primary slot's texture (and, with multitexturing, the secondary's) with
    // texturing on and repeating wrap modes; a negative primary switches texturing off. The
    // alternate flag picks each slot's mipmapped alternate texture.
    void BindSlots(int32_t primary, int32_t secondary, bool alternate);
    // Sets the filters (from the smoothing flag) and wrap mode of the texture bound on unit
    // 0 right before a sprite draws. Settings already in place are not sent again: redundant
    // texture state costs the software renderer much of its throughput.
    void PrepareBoundTexture(int32_t wrapMode);
    // Texturing off on both units, for untextured drawing.
    void DisableTexturing();
    // Forgets what is known of GL's texture state. Code that binds textures or changes
    // their parameters without BindSlots calls this afterwards.
    void ForgetTextureState();

    uint32_t spriteTransparentColour = 0x8000FF;
    uint32_t fontTransparentColour = 0;
    float currentAlpha = 1.0f;
    uint8_t depthClearPending = 1;
    uint8_t smoothFiltering = 1;
    int32_t currentOffscreenTarget = -1;
    // The current binding: primary and secondary sprite slot (negative = none) and whether
    // the alternate textures are used.
    int32_t boundPrimarySlot = -1;
    int32_t boundSecondarySlot = -1;
    uint8_t bindAlternate = 0;

private:
    void CheckForSoftwareRenderer();
    void ResetSpriteTable();

    std::vector<SpriteSlot> sprites_;
    std::vector<FontGlyph> glyphs_;
    std::vector<BackgroundSlot> backgrounds_;
    std::vector<OffscreenTarget> offscreenTargets_;
    std::vector<std::unique_ptr<uint8_t[]>> collisionMasks_;

    void BindOnUnit0(uint32_t texture);

    // What GL's texture state is known to be; -1 (or an unknown texture) when not known.
    int64_t unit0Texture_ = -1;
    int8_t unit0Enabled_ = -1;
    int8_t unit1Enabled_ = -1;
    uint32_t preparedTexture_ = 0;
    int32_t preparedFilter_ = 0;
    int32_t preparedWrap_ = 0;

    uint8_t clearAfterSwap_ = 1;
    uint8_t bgraSupported_ = 0;
    std::unique_ptr<platform::GLWindow> window_;
    std::unique_ptr<platform::GLContext> context_;
    int32_t width_ = 0, height_ = 0, colourBits_ = 0;
    uint8_t fullScreen_ = 0;
    int32_t requestedSamples_ = 0;
    int32_t viewportX_ = 0, viewportY_ = 0, viewportWidth_ = 0, viewportHeight_ = 0;
    int32_t glReady_ = 0;
    double nextFrameTime_ = 0;
    double frameInterval_ = 1000.0 / 60.0;
};

// The one screen, or null before start-up created it and after shut-down destroyed it.
OpenGLDidovodi* Screen();
void CreateScreenObject();
void DestroyScreenObject();

}  // namespace corvid
