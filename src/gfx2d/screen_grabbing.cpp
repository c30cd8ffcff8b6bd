// Copying screen rectangles into sprite slots and the whole screen into background tiles.
// With destination alpha a grab is one copy on the GPU into a texture kept from the last
// grab of the same size; without it the pixels come back to memory, the sprite
// transparent colour is keyed out, and they go up again.
#include "gfx2d/screen_grabbing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "corvid/gfx2d.h"
#include "gfx2d/background_slot.h"
#include "gfx2d/sprite_slots.h"
#include "gfx2d/texture_upload.h"
#include "platform/gl.h"

namespace corvid {
namespace {

constexpr int32_t kTileSideStart = 128;

// Grow to the largest grab and are kept for the next one.
std::vector<uint8_t>& SpriteScratch() {
    static std::vector<uint8_t> buffer;
    return buffer;
}
std::vector<uint8_t>& BackgroundScratch() {
    static std::vector<uint8_t> buffer;
    return buffer;
}

struct TransferFormat {
    GLint internalFormat;
    GLenum pixelFormat;
};

TransferFormat GrabFormat(const OpenGLDidovodi& screen) {
    if (screen.BgraUploadSupported()) return {GL_RGBA8, GL_BGRA};
    return {GL_RGBA, GL_RGBA};
}

// The first non-zero answer is kept: it does not change while the window lives.
bool FramebufferHasAlpha() {
    static GLint alphaBits = 0;
    if (GrabIgnoresFramebufferAlpha()) return false;
    if (alphaBits == 0) glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    return alphaBits > 0;
}

int32_t MaxTextureSide() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return std::max<int32_t>(side, 16);
}

// A new texture of that size without contents, bound on the current unit.
uint32_t CreateEmptyTexture(int32_t width, int32_t height, const TransferFormat& format) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.pixelFormat, GL_UNSIGNED_BYTE,
                 nullptr);
    return texture;
}

// How the framebuffer stores the sprite transparent colour, in the grab's pixel layout:
// the colour is put at (4, 4) and read back, and the pixel there is restored. Alpha test
// and blending are off for the probe, or a colour drawn with alpha 0 would never land.
std::array<uint8_t, 3> StoredTransparentColour(const OpenGLDidovodi& screen, GLenum pixelFormat) {
    const uint32_t colour = screen.spriteTransparentColour;
    if (colour == 0) return {0, 0, 0};
    const GLint windowY = screen.Height() - 1 - 4;
    uint8_t saved[4] = {}, probe[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(4, windowY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, saved);
    const GLboolean alphaTest = glIsEnabled(GL_ALPHA_TEST), blend = glIsEnabled(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    auto drawPixel = [&](uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        // A scissored clear reaches exactly one pixel whatever the projection is.
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        glEnable(GL_SCISSOR_TEST);
        glScissor(4, windowY, 1, 1);
        glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glScissor(box[0], box[1], box[2], box[3]);
        if (scissor == GL_FALSE) glDisable(GL_SCISSOR_TEST);
    };
    drawPixel(static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16), 0);
    glReadPixels(4, windowY, 1, 1, pixelFormat, GL_UNSIGNED_BYTE, probe);
    drawPixel(saved[0], saved[1], saved[2], saved[3]);
    if (alphaTest == GL_TRUE) glEnable(GL_ALPHA_TEST);
    if (blend == GL_TRUE) glEnable(GL_BLEND);
    return {probe[0], probe[1], probe[2]};
}

}  // namespace

bool& GrabIgnoresFramebufferAlpha() {
    static bool ignore = false;
    return ignore;
}

int32_t CaptureToSprite(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height) {
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    if (screen == nullptr || !screen->GLReady()) return 1;
    const int32_t maxSide = MaxTextureSide();
    width = std::min(width, maxSide);
    height = std::min(height, maxSide);
    if (width < 1 || height < 1) return 1;  // nothing to copy
    SpriteSlot& sprite = screen->Sprite(slot);
    sprite.frameWidth = sprite.frameHeight = 0;
    screen->CollisionMask(slot).reset();

    const int32_t textureWidth = TextureSideFor(width), textureHeight = TextureSideFor(height);
    const TransferFormat format = GrabFormat(*screen);
    if (sprite.texture != 0 && sprite.textureWidth == textureWidth && sprite.textureHeight == textureHeight) {
        glBindTexture(GL_TEXTURE_2D, sprite.texture);
    } else {
        screen->EmptySprite(slot);
        sprite.texture = CreateEmptyTexture(textureWidth, textureHeight, format);
    }
    screen->ForgetTextureState();
    sprite.textureWidth = static_cast<int16_t>(textureWidth);
    sprite.textureHeight = static_cast<int16_t>(textureHeight);
    sprite.imageWidth = static_cast<int16_t>(width);
    sprite.imageHeight = static_cast<int16_t>(height);
    sprite.horizontalScale = static_cast<float>(width) / static_cast<float>(textureWidth);
    sprite.verticalScale = static_cast<float>(height) / static_cast<float>(textureHeight);

    const GLint windowY = screen->Height() - y - height;
    if (FramebufferHasAlpha()) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, windowY, width, height);
        return 1;
    }
    std::vector<uint8_t>& pixels = SpriteScratch();
    const size_t needed = static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 4;
    if (pixels.size() < needed) pixels.resize(needed);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x, windowY, textureWidth, textureHeight, format.pixelFormat, GL_UNSIGNED_BYTE, pixels.data());
    // Both sides of the comparison are in the grab's layout, so the transparent colour
    // itself is keyed whatever the channel order.
    const std::array<uint8_t, 3> key = StoredTransparentColour(*screen, format.pixelFormat);
    for (size_t i = 0; i < needed; i += 4) {
        if (pixels[i] == key[0] && pixels[i + 1] == key[1] && pixels[i + 2] == key[2]) pixels[i + 3] = 0;
    }
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, textureWidth, textureHeight, 0, format.pixelFormat,
                 GL_UNSIGNED_BYTE, pixels.data());
    screen->ForgetTextureState();
    return 1;
}

void GrabScreenTiles(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady() || slot < 0 || slot >= kBackgroundSlotCount) return;
    const int32_t screenWidth = screen->Width(), screenHeight = screen->Height();
    const int32_t maxSide = MaxTextureSide();
    int32_t side = kTileSideStart;
    while (side < std::max(screenWidth, screenHeight) && side < maxSide) side *= 2;
    const int32_t columns = std::min((screenWidth + side - 1) / side, kMaxBackgroundTiles);
    const int32_t rows = std::min((screenHeight + side - 1) / side, kMaxBackgroundTiles);
    const TransferFormat format = GrabFormat(*screen);
    BackgroundSlot& background = screen->Background(slot);
    // Tiles outside the new grid would otherwise outlive it.
    for (int32_t row = 0; row < kMaxBackgroundTiles; ++row) {
        for (int32_t column = 0; column < kMaxBackgroundTiles; ++column) {
            BackgroundTile& tile = background.tiles[row][column];
            if ((row >= rows || column >= columns) && tile.texture != 0) {
                glDeleteTextures(1, &tile.texture);
                tile = BackgroundTile{};
            }
        }
    }
    std::vector<uint8_t>& pixels = BackgroundScratch();
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            BackgroundTile& tile = background.tiles[row][column];
            if (tile.texture != 0 && tile.textureWidth == side && tile.textureHeight == side) {
                glBindTexture(GL_TEXTURE_2D, tile.texture);
            } else {
                if (tile.texture != 0) glDeleteTextures(1, &tile.texture);
                tile.texture = CreateEmptyTexture(side, side, format);
            }
            const int32_t tileX = column * side, tileY = row * side;
            tile.textureWidth = tile.textureHeight = side;
            tile.usedWidth = std::min(side, screenWidth - tileX);
            tile.usedHeight = std::min(side, screenHeight - tileY);
            const GLint windowY = screenHeight - tileY - tile.usedHeight;
            if (screen->BgraUploadSupported()) {
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tileX, windowY, tile.usedWidth, tile.usedHeight);
            } else {
                const size_t needed = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
                if (pixels.size() < needed) pixels.resize(needed);
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(tileX, windowY, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            }
        }
    }
    background.columns = columns;
    background.rows = rows;
    screen->ForgetTextureState();
}

void GrabScreenAsBackground() { GrabScreenTiles(0); }

}  // namespace corvid
