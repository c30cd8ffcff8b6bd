// The program's commands over the sprite table: loading pictures into slots, building a
// sprite from an integer array, the transparent colour, and slot queries.
#include <algorithm>
#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "files/path_resolver.h"
#include "gfx2d/rgba_image.h"
#include "gfx2d/sprite_slots.h"
#include "gfx2d/texture_upload.h"

namespace corvid {
namespace {

// Clears the error code and empties the slot before loading, so a failed load leaves the slot
// empty. A path that does not resolve (the resolver returns 0) or an image that fails to load sets
// error 3. The screen's sprite transparent colour is passed in as the colour key. A slot with no
// screen returns with the error code left at 0.
void LoadSpriteWithKey(const VarString& fileName, int32_t slot, bool normalMap) {
    SetErrorCode(0);
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    if (screen == nullptr) return;
    screen->EmptySprite(slot);
    std::string resolved;
    if (Resolver(0).ResolvePath(fileName.view(), resolved, true) == 0 ||
        !LoadSlotImage(slot, resolved, static_cast<int32_t>(screen->spriteTransparentColour), normalMap)) {
        SetErrorCode(3);
    }
}

}  // namespace

void LoadSpriteImage(const VarString& fileName, int32_t slot) { LoadSpriteWithKey(fileName, slot, false); }

void LoadNormalMapSprite(const VarString& fileName, int32_t slot) { LoadSpriteWithKey(fileName, slot, true); }

// Returns 0, leaving the slot as it was, when the slot has no screen, a side lies outside
// 1..kMaxImageSide, the array's element count differs from width times height, or the image cannot
// be sized. For example, a 4 by 3 sprite needs exactly 12 elements.
int32_t SpriteFromArray(const VarArray<int32_t>& pixels, int32_t slot, int32_t width, int32_t height) {
    if (ScreenForSlot(slot) == nullptr) return 0;
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return 0;
    const int64_t count = int64_t{width} * height;
    // The whole array counts, every dimension, as its elements lie in storage.
    int64_t elements = pixels.elements != nullptr ? int64_t{pixels.size0} : 0;
    // An unused dimension of size 0 counts as 1. An array of 12 by 0 by 0 by 0 and one of 3 by 4
    // by 0 by 0 both hold 12 elements.
    for (int32_t size : {pixels.size1, pixels.size2, pixels.size3}) elements *= size != 0 ? size : 1;
    if (elements != count) return 0;
    RGBAImage image;
    if (!image.Resize(width, height)) return 0;
    for (int64_t i = 0; i < count; ++i) {
        // Each integer packs one pixel with red in the lowest byte and alpha in the highest. For
        // example, 0xFF0000FF becomes red 255, green 0, blue 0, alpha 255.
        const auto value = static_cast<uint32_t>(pixels.elements[i]);
        uint8_t* pixel = image.pixels.data() + i * 4;
        pixel[0] = static_cast<uint8_t>(value);
        pixel[1] = static_cast<uint8_t>(value >> 8);
        pixel[2] = static_cast<uint8_t>(value >> 16);
        pixel[3] = static_cast<uint8_t>(value >> 24);
    }
    return CreateSlotTexture(slot, image, false) ? 1 : 0;
}

// One colour serves as the key for both sprite and font loading.
void SetTransparentColour(int32_t colour) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    screen->spriteTransparentColour = static_cast<uint32_t>(colour);
    screen->fontTransparentColour = static_cast<uint32_t>(colour);
}

void EmptySprite(int32_t slot) {
    if (OpenGLDidovodi* screen = ScreenForSlot(slot)) screen->EmptySprite(slot);
}

// Both sizes stay 0 when the slot has no screen.
void QuerySpriteSize(int32_t slot, int32_t& width, int32_t& height) {
    width = height = 0;
    if (OpenGLDidovodi* screen = ScreenForSlot(slot)) {
        width = screen->Sprite(slot).imageWidth;
        height = screen->Sprite(slot).imageHeight;
    }
}

void QuerySpriteSize(int32_t slot, double& width, double& height) {
    int32_t w = 0, h = 0;
    QuerySpriteSize(slot, w, h);
    width = w;
    height = h;
}

int32_t QuerySpriteTextureId(int32_t slot) {
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    return screen != nullptr ? static_cast<int32_t>(screen->Sprite(slot).texture) : 0;
}

// Picks the lowest slot whose image width is 0. Returns -1 when no such slot exists or there is no
// screen.
int32_t GetFreeSpriteSlot() {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return -1;
    // The font slots are never handed out.
    for (int32_t slot = 0; slot < kFirstFontSpriteSlot; ++slot) {
        if (screen->Sprite(slot).imageWidth == 0) return slot;
    }
    return -1;
}

void SetSpriteFrameGrid(int32_t slot, int32_t frameWidth, int32_t frameHeight) {
    OpenGLDidovodi* screen = ScreenForSlot(slot);
    if (screen == nullptr) return;
    SpriteSlot& sprite = screen->Sprite(slot);
    // A grid is only set on a slot holding a picture. The sizes are clamped into the int16 range,
    // so zero or negative becomes 0. Drawing then skips frame draws, and collision falls back to
    // the whole sprite.
    if (sprite.imageWidth <= 0) return;
    sprite.frameWidth = static_cast<int16_t>(std::clamp(frameWidth, 0, 32767));
    sprite.frameHeight = static_cast<int16_t>(std::clamp(frameHeight, 0, 32767));
}

void LoadSpriteFrames(const VarString& fileName, int32_t slot, int32_t frameWidth, int32_t frameHeight) {
    // The grid only takes hold if the load left a picture in the slot.
    LoadSpriteImage(fileName, slot);
    SetSpriteFrameGrid(slot, frameWidth, frameHeight);
}

}  // namespace corvid
