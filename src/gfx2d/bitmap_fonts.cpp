// The 32 bitmap fonts: reading a font picture into a slot with its glyph spans, choosing
// the current font and asking about it. Each font's texture lives in a sprite slot of its
// own at the top of the sprite table.
#include "gfx2d/bitmap_fonts.h"

#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "files/path_resolver.h"
#include "gfx2d/bmp_reader.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/png_reader.h"
#include "gfx2d/texture_upload.h"

namespace corvid {
namespace {

bool FontIndexValid(int32_t font) { return font >= 0 && font < kFontSlotCount; }

const SpriteSlot* FontSprite(int32_t font) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !FontIndexValid(font)) return nullptr;
    return &screen->Sprite(kFirstFontSpriteSlot + font);
}

// Fills the glyph spans of a font picture: each glyph from its first to its last opaque
// column, plus one column of spacing when the cell has room for it.
void MeasureGlyphs(OpenGLDidovodi& screen, int32_t font, const RGBAImage& image) {
    const int32_t textureWidth = TextureSideFor(image.width);
    const bool tall = image.height > image.width;
    const int32_t glyphCount = tall ? 256 : 128;
    const int32_t cellWidth = image.width / 16;
    const int32_t cellHeight = image.height / (tall ? 16 : 8);
    for (int32_t code = 0; code < glyphCount; ++code) {
        const int32_t cellX = cellWidth * (code % 16), cellY = cellHeight * (code / 16);
        auto columnOpaque = [&](int32_t column) {
            for (int32_t y = cellY; y < cellY + cellHeight; ++y) {
                if (image.Row(y)[static_cast<size_t>(cellX + column) * 4 + 3] != 0) return true;
            }
            return false;
        };
        int32_t left = 0;
        while (left < cellWidth && !columnOpaque(left)) ++left;
        int32_t width = cellWidth;
        if (left == cellWidth) {
            left = 0;  // an empty cell, such as the space, advances a whole cell
        } else {
            int32_t right = cellWidth - 1;
            while (right > left && !columnOpaque(right)) --right;
            width = right - left + 1;
            if (left + width < cellWidth) ++width;
        }
        FontGlyph glyph;
        glyph.left = static_cast<uint8_t>(left);
        glyph.width = static_cast<uint8_t>(width);
        glyph.u0 = static_cast<float>(cellX + left) / static_cast<float>(textureWidth);
        glyph.u1 = static_cast<float>(cellX + left + width) / static_cast<float>(textureWidth);
        screen.Glyph(font, code) = glyph;
        if (glyphCount == 128) screen.Glyph(font, code + 128) = glyph;
    }
}

}  // namespace

bool DecodeFontImage(int32_t font, std::string_view path) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !FontIndexValid(font)) return false;
    const int32_t slot = kFirstFontSpriteSlot + font;
    const auto key = static_cast<int32_t>(screen->fontTransparentColour);
    RGBAImage image;
    // Fonts are bitmaps or PNGs: a lossy JPEG would smear the glyph edges.
    if (path.empty() || (!ReadBmpImage(path, key, image) && !ReadPngImage(path, key, image))) {
        screen->EmptySprite(slot);
        return false;
    }
    // A picture narrower than 16 pixels has no cells; it is kept as an unusable font
    // (GetFreeFontSlot counts it free), with every glyph empty.
    if (image.width >= 16) {
        MeasureGlyphs(*screen, font, image);
    } else {
        for (int32_t code = 0; code < kGlyphsPerFont; ++code) screen->Glyph(font, code) = FontGlyph{};
    }
    return CreateSlotTexture(slot, image, false);
}

int32_t FontCellWidth(int32_t font) {
    const SpriteSlot* sprite = FontSprite(font);
    return sprite == nullptr ? 0 : sprite->imageWidth / 16;
}

int32_t FontCellHeight(int32_t font) {
    const SpriteSlot* sprite = FontSprite(font);
    if (sprite == nullptr) return 0;
    return sprite->imageHeight / (sprite->imageHeight > sprite->imageWidth ? 16 : 8);
}

void LoadFontFile(const VarString& fileName, int32_t font) {
    ClearErrorCode();
    if (Screen() == nullptr) return;
    if (fileName.empty()) {
        // Empties the slot's texture; a slot outside the table has none to empty.
        if (FontIndexValid(font)) DecodeFontImage(font, {});
        return;
    }
    // A slot outside the table is reported, and the picture goes into the current font.
    if (FontIndexValid(font)) {
        CurrentFontIndex() = font;
    } else {
        SetErrorCode(7);
    }
    font = CurrentFontIndex();
    std::string resolved;
    if (Resolver(0).ResolvePath(fileName.view(), resolved, true) != 0 && DecodeFontImage(font, resolved)) return;
    SetErrorCode(3);
    InstallBuiltInFont(font);
}

void SelectFont(int32_t font) {
    if (!FontIndexValid(font)) {
        SetErrorCode(7);
        return;
    }
    CurrentFontIndex() = font;
}

int32_t GetFreeFontSlot() {
    for (int32_t font = 0; font < kFontSlotCount; ++font) {
        const SpriteSlot* sprite = FontSprite(font);
        if (sprite == nullptr) return -1;
        if (sprite->imageWidth < 16) return font;
    }
    return -1;
}

void QueryFontCellSize(int32_t& width, int32_t& height) {
    width = FontCellWidth(CurrentFontIndex());
    height = FontCellHeight(CurrentFontIndex());
}

void QueryFontCellSize(double& width, double& height) {
    int32_t cellWidth = 0, cellHeight = 0;
    QueryFontCellSize(cellWidth, cellHeight);
    width = cellWidth;
    height = cellHeight;
}

}  // namespace corvid
