// Pixel-exact collision of two sprites (or two animation frames) placed on the screen.
// Each slot's alpha channel is fetched from GL once and kept as its collision mask; a
// pixel collides when both sprites cover it with non-zero alpha.
#include <algorithm>
#include <new>

#include "corvid/gfx2d.h"
#include "gfx2d/sprite_frames.h"
#include "gfx2d/sprite_slots.h"
#include "platform/gl.h"

namespace corvid {
namespace {

constexpr size_t kSmallestMaskBytes = 64;

// A sprite placed for the test: its rectangle on the screen and the part of the picture
// it shows.
struct Placement {
    const SpriteSlot* sprite = nullptr;
    const uint8_t* mask = nullptr;
    int64_t screenX = 0, screenY = 0;
    int32_t width = 0, height = 0;
    int32_t pictureX = 0, pictureY = 0;  // top left of the shown part, in picture pixels
};

// Fetches the slot's mask from its texture when it has none yet. Null for a slot without
// texture or one whose texture does not have the size the slot records.
const uint8_t* MaskOf(OpenGLDidovodi& screen, int32_t slot) {
    std::unique_ptr<uint8_t[]>& mask = screen.CollisionMask(slot);
    if (mask) return mask.get();
    const SpriteSlot& sprite = screen.Sprite(slot);
    if (sprite.texture == 0 || sprite.textureWidth <= 0 || sprite.textureHeight <= 0) return nullptr;
    screen.BindSlots(slot, -1, false);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != sprite.textureWidth || height != sprite.textureHeight) return nullptr;
    const size_t bytes = std::max(kSmallestMaskBytes, static_cast<size_t>(width) * static_cast<size_t>(height));
    mask.reset(new (std::nothrow) uint8_t[bytes]());
    if (!mask) return nullptr;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return mask.get();
}

// Non-zero alpha at a screen pixel inside the placement's rectangle. The picture sits at
// the bottom of the texture, upside down; texels outside the texture count as clear.
bool Covers(const Placement& placement, int64_t x, int64_t y) {
    const int64_t pictureX = placement.pictureX + (x - placement.screenX);
    const int64_t pictureY = placement.pictureY + (y - placement.screenY);
    const int64_t texelY = placement.sprite->imageHeight - 1 - pictureY;
    if (pictureX < 0 || pictureX >= placement.sprite->textureWidth || texelY < 0 ||
        texelY >= placement.sprite->textureHeight) {
        return false;
    }
    return placement.mask[texelY * placement.sprite->textureWidth + pictureX] != 0;
}

int32_t Collide(OpenGLDidovodi& screen, Placement first, int32_t firstSlot, Placement second, int32_t secondSlot) {
    const int64_t left = std::max(first.screenX, second.screenX);
    const int64_t top = std::max(first.screenY, second.screenY);
    const int64_t right = std::min(first.screenX + first.width, second.screenX + second.width);
    const int64_t bottom = std::min(first.screenY + first.height, second.screenY + second.height);
    if (left >= right || top >= bottom) return 0;
    first.mask = MaskOf(screen, firstSlot);
    second.mask = MaskOf(screen, secondSlot);
    if (first.mask == nullptr || second.mask == nullptr) return 0;
    auto both = [&](int64_t x, int64_t y) { return Covers(first, x, y) && Covers(second, x, y); };

    // The centre first, then every second pixel, then the other parities: typical hits
    // are found early.
    if (both((left + right) / 2, (top + bottom) / 2)) return 1;
    static constexpr int kParities[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& parity : kParities) {
        for (int64_t y = top + parity[1]; y < bottom; y += 2) {
            for (int64_t x = left + parity[0]; x < right; x += 2) {
                if (both(x, y)) return 1;
            }
        }
    }
    return 0;
}

Placement WholeSprite(const SpriteSlot& sprite, int32_t x, int32_t y) {
    Placement placement;
    placement.sprite = &sprite;
    placement.screenX = x;
    placement.screenY = y;
    placement.width = sprite.imageWidth;
    placement.height = sprite.imageHeight;
    return placement;
}

Placement FrameOf(const SpriteSlot& sprite, int32_t frame, int32_t x, int32_t y) {
    if (sprite.frameWidth <= 0 || sprite.frameHeight <= 0) return WholeSprite(sprite, x, y);
    const FrameCell cell = FrameCellOf(sprite, frame, true);
    Placement placement = WholeSprite(sprite, x, y);
    placement.width = sprite.frameWidth;
    placement.height = sprite.frameHeight;
    placement.pictureX = sprite.frameWidth * cell.column;
    placement.pictureY = sprite.frameHeight * cell.row;
    return placement;
}

}  // namespace

int32_t SpritesCollide(int32_t slot1, int32_t x1, int32_t y1, int32_t slot2, int32_t x2, int32_t y2) {
    OpenGLDidovodi* screen = ScreenForSlot(slot1);
    if (screen == nullptr || ScreenForSlot(slot2) == nullptr || !screen->GLReady()) return 0;
    return Collide(*screen, WholeSprite(screen->Sprite(slot1), x1, y1), slot1,
                   WholeSprite(screen->Sprite(slot2), x2, y2), slot2);
}

int32_t AnimFramesCollide(int32_t slot1, int32_t frame1, int32_t x1, int32_t y1, int32_t slot2, int32_t frame2,
                          int32_t x2, int32_t y2) {
    OpenGLDidovodi* screen = ScreenForSlot(slot1);
    if (screen == nullptr || ScreenForSlot(slot2) == nullptr || !screen->GLReady()) return 0;
    return Collide(*screen, FrameOf(screen->Sprite(slot1), frame1, x1, y1), slot1,
                   FrameOf(screen->Sprite(slot2), frame2, x2, y2), slot2);
}

}  // namespace corvid
