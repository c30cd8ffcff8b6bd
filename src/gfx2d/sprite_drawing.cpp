// Drawing sprites: whole, stretched, zoomed, rotated and as animation frames. Whole sprites
// and frames are single immediate-mode quads with integer corners (the driver merges
// consecutive ones into one batch as long as no state changes between them); every
// transformed draw is a four-vertex client-array fan with clamped edges.
#include <cmath>

#include "corvid/gfx2d.h"
#include "gfx2d/sprite_frames.h"
#include "gfx2d/sprite_slots.h"
#include "platform/gl.h"

namespace corvid {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Texture coordinates of a rectangle of the picture: u to the right, v upward.
struct TextureWindow {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Corners in the order every sprite quad uses: top right, top left, bottom left,
// bottom right.
void DrawFan(const float positions[8], const TextureWindow& window) {
    const float coordinates[8] = {window.right, window.top,    window.left,  window.top,
                                  window.left,  window.bottom, window.right, window.bottom};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawBox(float left, float top, float right, float bottom, const TextureWindow& window) {
    const float positions[8] = {right, top, left, top, left, bottom, right, bottom};
    DrawFan(positions, window);
}

// A quad of half extents (halfWidth, halfHeight) about the centre, turned by the angle
// counter-clockwise as seen on the screen (y grows downward).
void DrawRotated(double centreX, double centreY, double halfWidth, double halfHeight, double degrees,
                 const TextureWindow& window) {
    const double radians = degrees * kPi / 180.0;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const double corners[4][2] = {
        {halfWidth, -halfHeight}, {-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight}};
    float positions[8];
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i][0], dy = corners[i][1];
        positions[2 * i] = static_cast<float>(centreX + dx * cosine + dy * sine);
        positions[2 * i + 1] = static_cast<float>(centreY - dx * sine + dy * cosine);
    }
    DrawFan(positions, window);
}

// Binds the slot for a sprite draw, with filters from the smoothing flag and the wrap mode.
OpenGLDidovodi* PrepareSlot(int32_t slot, int32_t wrapMode) {
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    if (screen == nullptr) return nullptr;
    screen->BindSlots(slot, -1, false);  // cheap when the slot is bound already
    screen->PrepareBoundTexture(wrapMode);
    return screen;
}

// The texture window of one animation frame, or false when the slot has no frame size.
bool FrameWindow(const SpriteSlot& sprite, int32_t frame, bool halfTexelInset, TextureWindow& window) {
    if (sprite.frameWidth <= 0 || sprite.frameHeight <= 0) return false;
    const FrameCell cell = FrameCellOf(sprite, frame, false);
    const float textureWidth = sprite.textureWidth, textureHeight = sprite.textureHeight;
    const float inset = halfTexelInset ? 0.5f : 0.0f;
    const float left = static_cast<float>(sprite.frameWidth) * static_cast<float>(cell.column);
    const float bottom = static_cast<float>(sprite.imageHeight - sprite.frameHeight * (cell.row + 1));
    window.left = (left + inset) / textureWidth;
    window.right = (left + static_cast<float>(sprite.frameWidth) - inset) / textureWidth;
    window.bottom = (bottom + inset) / textureHeight;
    window.top = (bottom + static_cast<float>(sprite.frameHeight) - inset) / textureHeight;
    return true;
}

}  // namespace

void BlitSprite(int32_t slot, int32_t x, int32_t y) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_REPEAT);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    const int32_t width = sprite.imageWidth, height = sprite.imageHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(sprite.horizontalScale, sprite.verticalScale);
    glVertex2i(x + width, y);
    glTexCoord2f(0, sprite.verticalScale);
    glVertex2i(x, y);
    glTexCoord2f(0, 0);
    glVertex2i(x, y + height);
    glTexCoord2f(sprite.horizontalScale, 0);
    glVertex2i(x + width, y + height);
    glEnd();
}

void BlitSpriteStretched(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_CLAMP_TO_EDGE);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    DrawBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + static_cast<float>(width),
            static_cast<float>(y) + static_cast<float>(height), {0, sprite.horizontalScale, 0, sprite.verticalScale});
}

void BlitSpriteZoomed(int32_t slot, int32_t x, int32_t y, double zoomX, double zoomY) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_CLAMP_TO_EDGE);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    const double width = sprite.imageWidth, height = sprite.imageHeight;
    // Centred on where the unzoomed sprite's centre would be.
    const double left = x - (zoomX * width - width) / 2;
    const double top = y - (zoomY * height - height) / 2;
    DrawBox(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + zoomX * width),
            static_cast<float>(top + zoomY * height), {0, sprite.horizontalScale, 0, sprite.verticalScale});
}

void BlitSpriteRotatedScaled(int32_t slot, int32_t x, int32_t y, double angle, double zoom) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_CLAMP_TO_EDGE);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    const int32_t width = sprite.imageWidth, height = sprite.imageHeight;
    const float textureWidth = sprite.textureWidth, textureHeight = sprite.textureHeight;
    const TextureWindow window{0.5f / textureWidth, (static_cast<float>(width) - 0.5f) / textureWidth,
                               0.5f / textureHeight, (static_cast<float>(height) - 0.5f) / textureHeight};
    DrawRotated(x + width / 2, y + height / 2, zoom * width / 2, zoom * height / 2, angle, window);
}

void RotateSprite(int32_t slot, int32_t x, int32_t y, double angle) { BlitSpriteRotatedScaled(slot, x, y, angle, 1.0); }

void BlitFrame(int32_t slot, int32_t frame, int32_t x, int32_t y) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_REPEAT);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    TextureWindow window;
    if (!FrameWindow(sprite, frame, false, window)) return;
    const int32_t width = sprite.frameWidth, height = sprite.frameHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(window.right, window.top);
    glVertex2i(x + width, y);
    glTexCoord2f(window.left, window.top);
    glVertex2i(x, y);
    glTexCoord2f(window.left, window.bottom);
    glVertex2i(x, y + height);
    glTexCoord2f(window.right, window.bottom);
    glVertex2i(x + width, y + height);
    glEnd();
}

void BlitFrameRotatedScaled(int32_t slot, int32_t frame, int32_t x, int32_t y, double angle, double zoom) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_CLAMP_TO_EDGE);
    if (screen == nullptr) return;
    const SpriteSlot& sprite = screen->Sprite(slot);
    TextureWindow window;
    if (!FrameWindow(sprite, frame, true, window)) return;
    const int32_t width = sprite.frameWidth, height = sprite.frameHeight;
    DrawRotated(x + width / 2, y + height / 2, zoom * width / 2, zoom * height / 2, angle, window);
}

void BlitFrameStretched(int32_t slot, int32_t frame, int32_t x, int32_t y, int32_t width, int32_t height) {
    OpenGLDidovodi* screen = PrepareSlot(slot, GL_CLAMP_TO_EDGE);
    if (screen == nullptr) return;
    TextureWindow window;
    if (!FrameWindow(screen->Sprite(slot), frame, false, window)) return;
    const auto left = static_cast<float>(x), top = static_cast<float>(y);
    DrawBox(left, top, left + static_cast<float>(width) + 0.1f, top + static_cast<float>(height) + 0.1f, window);
}

}  // namespace corvid
