// Sprites and the screen back into memory and out to picture files.
#include "gfx2d/sprite_readback.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/offscreen_targets.h"
#include "gfx2d/picture_writers.h"
#include "gfx2d/sprite_slots.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// GL reads rows from the bottom up; pictures run from the top.
void TurnRowsOver(RGBAImage& image) {
    // Swaps rows pairwise from both ends until they meet. With a height of 5, rows 0 and 4 swap,
    // then 1 and 3, and row 2 stays.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> swap(stride);
    for (int32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), image.Row(top), stride);
        std::memcpy(image.Row(top), image.Row(bottom), stride);
        std::memcpy(image.Row(bottom), swap.data(), stride);
    }
}

}  // namespace

// Fails only for a missing screen, an out-of-range or empty slot, or a resize failure. When GL is
// not ready, the slot has no texture, or the read target cannot be made, it still returns true
// with an all-zero image.
bool ReadSpritePixels(int32_t slot, RGBAImage& image) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || slot < 0 || slot >= kSpriteSlotCount) return false;
    const SpriteSlot& sprite = screen->Sprite(slot);
    if (sprite.imageWidth <= 0 || sprite.imageHeight <= 0) return false;
    if (!image.Resize(sprite.imageWidth, sprite.imageHeight)) return false;
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{0});
    if (!screen->GLReady() || sprite.texture == 0) return true;
    OffscreenTarget reader;
    // The target has the texture's size, but only the picture's width and height are read from its
    // bottom left corner, where the picture sits upside down. That is why the rows are turned over
    // afterwards.
    if (CreateTargetBuffers(reader, sprite.textureWidth, sprite.textureHeight, false)) {
        BindTarget(reader, sprite.texture);
        // RGBA rows are a multiple of 4 bytes, so an alignment of 4 adds no padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        UnbindTarget(reader);
        ReleaseTarget(reader);
        TurnRowsOver(image);
    }
    return true;
}

int32_t SpriteToArray(VarArray<int32_t>& pixels, int32_t slot) {
    RGBAImage image;
    if (!ReadSpritePixels(slot, image)) return 0;
    // The array is flat, width times height. Its pixels use the same byte order as
    // SpriteFromArray, so the two round-trip.
    ArrayDim(pixels, image.width * image.height);
    for (int32_t i = 0; i < image.width * image.height; ++i) {
        const uint8_t* pixel = image.pixels.data() + static_cast<size_t>(i) * 4;
        ArrayAt(pixels, i) = static_cast<int32_t>(uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8) |
                                                  (uint32_t{pixel[2]} << 16) | (uint32_t{pixel[3]} << 24));
    }
    return 1;
}

void WriteSpriteImage(const VarString& fileName, int32_t slot) {
    ClearErrorCode();
    RGBAImage image;
    // Error 3 covers both a failed read and a failed write.
    if (!ReadSpritePixels(slot, image) || !WriteImageFile(fileName.view(), image)) SetErrorCode(3);
}

void SaveScreenImage(const VarString& fileName) {
    ClearErrorCode();
    OpenGLDidovodi* screen = Screen();
    RGBAImage image;
    if (screen == nullptr || !screen->GLReady() || !image.Resize(screen->Width(), screen->Height())) {
        SetErrorCode(3);
        return;
    }
    // While a framebuffer-object target is selected the window's buffers cannot be named.
    const int32_t target = screen->currentOffscreenTarget;
    // The back buffer is only selected when no offscreen target is current or the current one has
    // width 0.
    if (target < 0 || screen->Offscreen(target).width == 0) glReadBuffer(GL_BACK_LEFT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    TurnRowsOver(image);
    // A picture of the screen is opaque whatever the buffer's alpha channel holds.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    if (!WriteImageFile(fileName.view(), image)) SetErrorCode(3);
}

}  // namespace corvid
