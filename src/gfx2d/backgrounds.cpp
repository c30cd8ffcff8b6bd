// Background pictures. Background 0 is the program's background, drawn right after every
// buffer swap so that each frame starts on it; backgrounds 1 and 2 carry the two pictures
// of a fade.
#include "gfx2d/backgrounds.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "files/path_resolver.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/image_file.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/texture_upload.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// Cap on the tile side: a driver limit of 16384 gives 512-pixel tiles, while a limit of 256 gives
// 256.
constexpr int32_t kLargestTileSide = 512;

// Drops the program's background and goes back to clearing to black.
void FallBackToBlack(OpenGLDidovodi& screen) {
    screen.DeleteBackground(0);
    SetClearColour(0);
}

}  // namespace

int32_t BackgroundTileSide() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // The max with 1 keeps the side positive when the query leaves maxSide at 0, so the tile
    // counts in MakeBackgroundTiles never divide by zero.
    return std::max(1, std::min(static_cast<int32_t>(maxSide), kLargestTileSide));
}

bool MakeBackgroundTiles(int32_t slot, const RGBAImage& image) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady() || slot < 0 || slot >= kBackgroundSlotCount) return false;
    // The old tiles go first, so a rejected or failed picture leaves the slot empty rather than
    // showing its previous picture.
    screen->DeleteBackground(slot);
    if (image.width < 1 || image.height < 1) return false;
    const int32_t side = BackgroundTileSide();
    // Pictures beyond 8 tiles in either direction are cut there.
    const int32_t columns = std::min((image.width + side - 1) / side, kMaxBackgroundTiles);
    const int32_t rows = std::min((image.height + side - 1) / side, kMaxBackgroundTiles);
    BackgroundSlot& background = screen->Background(slot);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            BackgroundTile& tile = background.tiles[row][column];
            UploadedTexture uploaded;
            if (!UploadTexture(image, column * side, row * side, side, side, tile.texture, nullptr, false, false,
                               &uploaded)) {
                screen->DeleteBackground(slot);
                return false;
            }
            // Edge tiles are used whole too; their part beyond the picture is transparent.
            tile.textureWidth = uploaded.textureWidth;
            tile.textureHeight = uploaded.textureHeight;
            tile.usedWidth = side;
            tile.usedHeight = side;
        }
    }
    // Columns and rows are set only once every tile has uploaded; DrawBackground treats zero
    // columns as an empty slot.
    background.columns = columns;
    background.rows = rows;
    return true;
}

bool LoadBackgroundTiles(int32_t slot, std::string_view path) {
    RGBAImage image;
    if (!ReadImageFile(path, kNoColourKey, image)) return false;
    return MakeBackgroundTiles(slot, image);
}

bool CopyScreenToBackground(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return false;
    RGBAImage image;
    if (!image.Resize(screen->Width(), screen->Height())) return false;
    std::vector<uint8_t> bottomUp(image.pixels.size());
    // RGBA rows are width × 4 bytes, already a multiple of 4, so this alignment adds no padding
    // and rows lie exactly stride apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y) {
        // glReadPixels fills from the bottom row up, so picture row y takes buffer row height-1-y
        // and the copy is top-down like a picture read from a file.
        std::memcpy(image.Row(y), bottomUp.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride);
        // The copy is a picture of the screen: fully opaque whatever the buffer's alpha.
        for (size_t x = 3; x < stride; x += 4) image.Row(y)[x] = 255;
    }
    return MakeBackgroundTiles(slot, image);
}

void DrawBackground(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady() || slot < 0 || slot >= kBackgroundSlotCount) return;
    BackgroundSlot& background = screen->Background(slot);
    if (background.columns == 0) return;
    // The blend mode's alpha test comes back afterwards: a sprite drawn next must still
    // leave its transparent pixels out.
    const bool alphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    glDisable(GL_ALPHA_TEST);
    screen->DisableTexturing();
    glEnable(GL_TEXTURE_2D);
    const GLint filter = screen->smoothFiltering != 0 ? GL_LINEAR : GL_NEAREST;
    for (int32_t row = 0; row < background.rows; ++row) {
        for (int32_t column = 0; column < background.columns; ++column) {
            const BackgroundTile& tile = background.tiles[row][column];
            if (tile.texture == 0 || tile.textureWidth <= 0 || tile.textureHeight <= 0) continue;
            glBindTexture(GL_TEXTURE_2D, tile.texture);
            // Each tile is drawn with nearest filtering; its filters are set to the screen's
            // smoothing choice only after the quad.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            // Tiles step by the texture's size while each quad spans the used size; with 512-pixel
            // tiles in 512-pixel textures, column 1 covers x 512 to 1024 and u is 1.
            const int32_t left = column * tile.textureWidth, top = row * tile.textureHeight;
            const int32_t right = left + tile.usedWidth, bottom = top + tile.usedHeight;
            const float u = static_cast<float>(tile.usedWidth) / static_cast<float>(tile.textureWidth);
            const float v = static_cast<float>(tile.usedHeight) / static_cast<float>(tile.textureHeight);
            glBegin(GL_QUADS);
            glTexCoord2f(u, v);
            glVertex2i(right, top);
            glTexCoord2f(0, v);
            glVertex2i(left, top);
            glTexCoord2f(0, 0);
            glVertex2i(left, bottom);
            glTexCoord2f(u, 0);
            glVertex2i(right, bottom);
            glEnd();
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        }
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    screen->ForgetTextureState();
    screen->BindSlots(-1, -1, false);
    if (alphaTest) glEnable(GL_ALPHA_TEST);
}

void LoadBackground(const VarString& fileName) {
    // The error code is cleared first; only a name that cannot be resolved or a picture that
    // cannot be read sets 3, and the screen then clears to black.
    SetErrorCode(0);
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    std::string resolved;
    if (Resolver(0).ResolvePath(fileName.view(), resolved, true) == 0 || !LoadBackgroundTiles(0, resolved)) {
        SetErrorCode(3);
        FallBackToBlack(*screen);
        return;
    }
    // Drawn at once so the current frame already shows the new picture, not only the frames after
    // the next swap.
    DrawBackground(0);
}

void FadeToBackground(const VarString& fileName, double milliseconds) {
    SetErrorCode(0);
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    std::string resolved;
    if (Resolver(0).ResolvePath(fileName.view(), resolved, true) == 0) {
        SetErrorCode(3);
        FallBackToBlack(*screen);
        return;
    }
    // Read once: the frames of the fade may run program code that resolves other names.
    RGBAImage picture;
    const bool readable = ReadImageFile(resolved, kNoColourKey, picture);
    // Slot 2 takes the screen as it is now and slot 1 the new picture; dropping slot 0 keeps the
    // swaps during the fade from drawing the old background over them.
    CopyScreenToBackground(2);
    if (readable) MakeBackgroundTiles(1, picture);
    FallBackToBlack(*screen);

    const double start = ReadTimerMs();
    double share = 0.9;  // of the old picture
    // Share starts at 0.9, so at least one frame is drawn; after that it is the fraction of time
    // left, e.g. 250 of 1000 ms gone gives 0.75. The loop ends once the time is up; a zero or
    // negative length ends it after the first frame, as the next share is then not between 0 and
    // 1.
    while (share > 0 && share < 1) {
        SetBlendMode(share);
        DrawBackground(2);
        SetBlendMode(1 - share);
        DrawBackground(1);
        PresentFrame();
        share = (milliseconds - (ReadTimerMs() - start)) / milliseconds;
    }
    // When the picture could not be read, slot 1 stayed empty and the fade only dimmed the old
    // screen; error 3 is set afterwards.
    screen->DeleteBackground(1);
    screen->DeleteBackground(2);
    if (!readable || !MakeBackgroundTiles(0, picture)) SetErrorCode(3);
    SetBlendMode(0);
    DrawBackground(0);
    PresentFrame();
}

void DeleteBackground(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    // A missing screen returns without an error; only a slot outside 0 to 7 sets error 7.
    if (slot < 0 || slot >= kBackgroundSlotCount) {
        SetErrorCode(7);
        return;
    }
    screen->DeleteBackground(slot);
}

}  // namespace corvid
