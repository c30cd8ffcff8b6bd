// Texture creation. Textures are always power-of-two sized with the picture in the
// bottom-left corner, so no driver support for other sizes is needed; the slot's scales let
// drawing address only the picture. The alternate texture's mip levels are built here on
// the CPU once, at load time.
#include "gfx2d/texture_upload.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gfx2d/image_file.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// No texture side is below 16, and a reported GL maximum below 16 is raised to 16.
constexpr int32_t kSmallestTextureSide = 16;

// Byte offset of texel (x, y) in a packed buffer of 4 bytes per texel. It is computed in size_t so
// large textures do not overflow int.
size_t TexelIndex(int32_t x, int32_t y, int32_t width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

// Halves the buffer's width (averaging horizontal pairs) or height (vertical pairs) until
// it is square.
void SquashToSquare(std::vector<uint8_t>& texels, int32_t& width, int32_t& height) {
    // Sides are powers of two, so each halving is exact: 64x16 becomes 32x16, then 16x16. Pairs
    // are averaged per channel with truncation, so 255 and 0 give 127.
    while (width > height) {
        const int32_t half = width / 2;
        std::vector<uint8_t> next(static_cast<size_t>(half) * static_cast<size_t>(height) * 4);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < half; ++x) {
                for (int c = 0; c < 4; ++c) {
                    next[TexelIndex(x, y, half) + c] = static_cast<uint8_t>(
                        (texels[TexelIndex(2 * x, y, width) + c] + texels[TexelIndex(2 * x + 1, y, width) + c]) / 2);
                }
            }
        }
        texels.swap(next);
        width = half;
    }
    while (height > width) {
        const int32_t half = height / 2;
        std::vector<uint8_t> next(static_cast<size_t>(width) * static_cast<size_t>(half) * 4);
        for (int32_t y = 0; y < half; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    next[TexelIndex(x, y, width) + c] = static_cast<uint8_t>(
                        (texels[TexelIndex(x, 2 * y, width) + c] + texels[TexelIndex(x, 2 * y + 1, width) + c]) / 2);
                }
            }
        }
        texels.swap(next);
        height = half;
    }
}

// The next smaller mip level of a square buffer: each texel from its source texel
// (weighted twice) and that texel's right and lower neighbours.
std::vector<uint8_t> NextMipLevel(const std::vector<uint8_t>& texels, int32_t side) {
    // A 2:1:1 weighting, and the lower-right texel is not read. Source 200, right 100 and lower 0
    // give (400+100+0)/4 = 125. side must be even, which holds for powers of two down to 2.
    const int32_t half = side / 2;
    std::vector<uint8_t> next(static_cast<size_t>(half) * static_cast<size_t>(half) * 4);
    for (int32_t y = 0; y < half; ++y) {
        for (int32_t x = 0; x < half; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = 2 * texels[TexelIndex(2 * x, 2 * y, side) + c] +
                                texels[TexelIndex(2 * x + 1, 2 * y, side) + c] +
                                texels[TexelIndex(2 * x, 2 * y + 1, side) + c];
                next[TexelIndex(x, y, half) + c] = static_cast<uint8_t>(sum / 4);
            }
        }
    }
    return next;
}

void UploadLevel(int level, int32_t width, int32_t height, const std::vector<uint8_t>& texels) {
    // Reads width*height*4 unsigned bytes into a GL_RGBA8 level of the bound texture.
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

// Leaves a fresh name bound on the active unit with repeat wrapping, so the caller's filter and
// image calls reach it.
void ReplaceTextureName(uint32_t& name) {
    if (name != 0) glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The texels are taken by value because squashing and mip building replace them. A 256x64 texture
// becomes 64x64 and uploads levels 0 to 6 (64, 32, 16, 8, 4, 2, 1).
void UploadAlternateTexture(std::vector<uint8_t> texels, int32_t width, int32_t height, uint32_t& name) {
    SquashToSquare(texels, width, height);
    ReplaceTextureName(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Mipmapped minification requires every level down to 1x1, which the loop below supplies.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    int32_t side = width;
    UploadLevel(0, side, side, texels);
    for (int level = 1; side > 1; ++level) {
        texels = NextMipLevel(texels, side);
        side /= 2;
        UploadLevel(level, side, side, texels);
    }
}

}  // namespace

// Doubles from 16 until n is reached, stopping at 2^30 so int32 cannot overflow. For example, 100
// gives 128, while 16, 0 and negative n give 16.
int32_t TextureSideFor(int32_t n) {
    int32_t side = kSmallestTextureSide;
    while (side < n && side < (1 << 30)) side *= 2;
    return side;
}

// Works in place, row by row. A texel is transparent when its alpha is 0. Only red and blue are
// replaced, so green keeps its value whenever some opaque neighbour is found.
void BleedTransparentTexels(std::vector<uint8_t>& texels, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* texel = &texels[TexelIndex(x, y, width)];
            if (texel[3] != 0) continue;
            // Two opaque neighbours with red 100 and 50 give red 75; one without any gets RGB 0.
            int redSum = 0, blueSum = 0, count = 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const int32_t nx = x + dx, ny = y + dy;
                    // Only neighbours off the texture's outer rows and columns count.
                    if (nx < 1 || ny < 1 || nx > width - 2 || ny > height - 2) continue;
                    const uint8_t* neighbour = &texels[TexelIndex(nx, ny, width)];
                    if (neighbour[3] == 0) continue;
                    redSum += neighbour[0];
                    blueSum += neighbour[2];
                    ++count;
                }
            }
            // Opaque texels are never changed, so reading neighbours in place is safe.
            if (count > 0) {
                texel[0] = static_cast<uint8_t>(redSum / count);
                texel[2] = static_cast<uint8_t>(blueSum / count);
            } else {
                texel[0] = texel[1] = texel[2] = 0;
            }
        }
    }
}

// Heights are read from a copy so written texels never feed later ones. Coordinates wrap at the
// edges, as the textures' repeat wrapping does, and alpha is left unchanged.
void MakeNormalMap(std::vector<uint8_t>& texels, int32_t width, int32_t height) {
    const std::vector<uint8_t> source = texels;
    auto heightAt = [&](int32_t x, int32_t y) {
        x = (x % width + width) % width;
        y = (y % height + height) % height;
        return static_cast<double>(source[TexelIndex(x, y, width) + 2]);
    };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // gx and gy are 3x3 Sobel sums of blue divided by 255: gx is left minus right, and gy
            // is row y+1 minus row y-1. (gx, gy, 1) is normalised and mapped from -1..1 to 0..255,
            // so a flat area gives (127, 127, 255).
            const double gx = (heightAt(x - 1, y + 1) + 2 * heightAt(x - 1, y) + heightAt(x - 1, y - 1) -
                               heightAt(x + 1, y + 1) - 2 * heightAt(x + 1, y) - heightAt(x + 1, y - 1)) /
                              255.0;
            const double gy = (heightAt(x - 1, y + 1) + 2 * heightAt(x, y + 1) + heightAt(x + 1, y + 1) -
                               heightAt(x - 1, y - 1) - 2 * heightAt(x, y - 1) - heightAt(x + 1, y - 1)) /
                              255.0;
            const double n = 1.0 / std::sqrt(gx * gx + gy * gy + 1.0);
            uint8_t* texel = &texels[TexelIndex(x, y, width)];
            texel[0] = static_cast<uint8_t>((gx * n + 1.0) * 0.5 * 255.0);
            texel[1] = static_cast<uint8_t>((gy * n + 1.0) * 0.5 * 255.0);
            texel[2] = static_cast<uint8_t>((n + 1.0) * 0.5 * 255.0);
        }
    }
}

// Clamps the region to the GL maximum and picks power-of-two sizes. It copies the region flipped
// into a zeroed buffer, bleeds and/or builds the normal map, and uploads level 0. It then builds
// the alternate texture if asked. Empty sizes or a failed allocation return false before any GL
// call after the size query.
bool UploadTexture(const RGBAImage& image, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t& texture,
                   uint32_t* alternateTexture, bool normalMap, bool font, UploadedTexture* uploaded) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return false;
    // With x 10 on a 100-wide image, a width of 0 gives 90; x beyond the edge gives a negative
    // width, rejected below.
    if (width == 0) width = image.width - x;
    if (height == 0) height = image.height - y;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide < kSmallestTextureSide) maxSide = kSmallestTextureSide;
    width = std::min(width, static_cast<int32_t>(maxSide));
    height = std::min(height, static_cast<int32_t>(maxSide));
    if (width < 1 || height < 1) return false;

    const int32_t textureWidth = TextureSideFor(width);
    const int32_t textureHeight = TextureSideFor(height);
    std::vector<uint8_t> texels;
    try {
        // The zero fill makes padding, and region texels outside the picture, transparent black.
        texels.assign(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Upside down: the region's bottom row becomes texture row 0. Region pixels outside
    // the picture stay transparent.
    const int32_t firstColumn = std::max(x, 0);
    // Only columns inside both the region and the picture are copied. With x = -5, picture column
    // 0 lands in texture column 5.
    const int32_t endColumn = std::min(x + width, image.width);
    for (int32_t row = 0; row < height && endColumn > firstColumn; ++row) {
        const int32_t sourceY = y + height - 1 - row;
        if (sourceY < 0 || sourceY >= image.height) continue;
        std::memcpy(&texels[TexelIndex(firstColumn - x, row, textureWidth)],
                    image.Row(sourceY) + static_cast<size_t>(firstColumn) * 4,
                    static_cast<size_t>(endColumn - firstColumn) * 4);
    }
    // Bleeding runs first, so the normal map's blue heights include bled blue.
    if (!font) BleedTransparentTexels(texels, textureWidth, textureHeight);
    if (normalMap) MakeNormalMap(texels, textureWidth, textureHeight);

    // The buffer is tightly packed with rows of width*4 bytes, so unpack state left by other paths
    // is reset.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    ReplaceTextureName(texture);
    const GLint filter = font ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    UploadLevel(0, textureWidth, textureHeight, texels);
    // The texels are moved into the alternate upload, so the buffer must not be used after this
    // line.
    if (alternateTexture != nullptr) UploadAlternateTexture(std::move(texels), textureWidth, textureHeight, *alternateTexture);
    // Textures were bound and configured directly, so the binding cache no longer matches GL.
    screen->ForgetTextureState();

    if (uploaded != nullptr) *uploaded = {textureWidth, textureHeight, width, height};
    return true;
}

// Font slots (kFirstFontSpriteSlot and up) get nearest filtering, no alternate texture and no
// normal map. A 100x40 picture gives a 128x64 texture with scales 0.78125 and 0.625.
bool CreateSlotTexture(int32_t slot, const RGBAImage& image, bool normalMap) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || slot < 0 || slot >= kSpriteSlotCount) return false;
    // Emptied before the size check, so an empty image also leaves the slot empty.
    screen->EmptySprite(slot);
    if (image.width < 1 || image.height < 1) return false;
    const bool fontSlot = slot >= kFirstFontSpriteSlot;
    SpriteSlot& sprite = screen->Sprite(slot);
    UploadedTexture uploaded;
    if (!UploadTexture(image, 0, 0, image.width, image.height, sprite.texture,
                       fontSlot ? nullptr : &sprite.alternateTexture, normalMap && !fontSlot, fontSlot, &uploaded)) {
        screen->EmptySprite(slot);
        return false;
    }
    // A picture larger than the biggest texture keeps only its uploaded top-left part, so
    // sizes and scales describe what the texture really holds.
    sprite.textureWidth = static_cast<int16_t>(uploaded.textureWidth);
    sprite.textureHeight = static_cast<int16_t>(uploaded.textureHeight);
    sprite.imageWidth = static_cast<int16_t>(uploaded.regionWidth);
    sprite.imageHeight = static_cast<int16_t>(uploaded.regionHeight);
    sprite.horizontalScale = static_cast<float>(uploaded.regionWidth) / static_cast<float>(uploaded.textureWidth);
    sprite.verticalScale = static_cast<float>(uploaded.regionHeight) / static_cast<float>(uploaded.textureHeight);
    return true;
}

// The slot is emptied before the file is read, so an unreadable file leaves it empty; key goes to
// ReadImageFile unchanged.
bool LoadSlotImage(int32_t slot, std::string_view path, int32_t key, bool normalMap) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || slot < 0 || slot >= kSpriteSlotCount) return false;
    screen->EmptySprite(slot);
    RGBAImage image;
    if (!ReadImageFile(path, key, image)) return false;
    return CreateSlotTexture(slot, image, normalMap);
}

}  // namespace corvid
