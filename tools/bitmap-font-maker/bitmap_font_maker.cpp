// corvid-bitmap-font-maker: draws the 256 characters of Windows-1252 (the code page typed
// text arrives in) from a TrueType font into a bitmap font picture the runtime reads: 16
// columns by 16 rows of cells, taller than wide so that all 256 glyphs are used. Glyphs are
// rendered for a one-bit display (the font's hinting keeps them crisp at small sizes) in
// opaque white with a one-pixel outline of near-black, as the runtime's built-in font is:
// text is drawn with an alpha test, so a pixel is either there or not, and two colours
// alone keep every glyph readable on any background.
//
//   corvid-bitmap-font-maker FONT.ttf CELL_WIDTH CELL_HEIGHT OUTPUT.png
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphColumns = 16;
constexpr int kGlyphRows = 16;
constexpr uint8_t kGlyphGrey = 255;
constexpr uint8_t kOutlineGrey = 8;

// The Unicode characters of bytes 0x80 to 0x9F in Windows-1252; 0 where the byte has none.
// Every other printable byte is the Unicode character of the same number.
constexpr uint32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character byte `code` stands for, or 0 for control bytes and holes in the code page.
uint32_t CharacterOf(int code) {
    if (code < 0x20 || code == 0x7F) return 0;
    if (code >= 0x80 && code < 0xA0) return kWindows1252High[code - 0x80];
    return static_cast<uint32_t>(code);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, transparent black to start with
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool Fail(const std::string& text) {
    std::fprintf(stderr, "corvid-bitmap-font-maker: %s\n", text.c_str());
    return false;
}

// The largest pixel size whose line height fits the cell height and whose widest advance
// fits the cell width; 0 when none does.
int ChoosePixelSize(FT_Face face, int cellWidth, int cellHeight) {
    for (int size = cellHeight; size > 3; --size) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
        const FT_Size_Metrics& metrics = face->size->metrics;
        const long lineHeight = (metrics.ascender - metrics.descender + 63) / 64;
        const long advance = (metrics.max_advance + 63) / 64;
        if (lineHeight <= cellHeight && advance <= cellWidth) return size;
    }
    return 0;
}

// Draws one character into its cell, centred across the cell on a common baseline; what
// would fall outside the cell is cut off.
void DrawGlyph(FT_Face face, int code, int cellWidth, int cellHeight, int baseline, Picture& picture) {
    const uint32_t character = CharacterOf(code);
    if (character == 0) return;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    if (glyphIndex == 0 ||
        FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
        return;
    }
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    const int advance = static_cast<int>((glyph->advance.x + 32) / 64);
    const int originX = (cellWidth - advance) / 2 + glyph->bitmap_left;
    const int originY = baseline - glyph->bitmap_top;
    const int cellX = cellWidth * (code % kGlyphColumns), cellY = cellHeight * (code / kGlyphColumns);
    // The glyph's pixels inside the cell, then the outline around them.
    std::vector<uint8_t> set(static_cast<size_t>(cellWidth) * cellHeight, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = originY + static_cast<int>(row);
        if (y < 0 || y >= cellHeight) continue;
        const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = originX + static_cast<int>(column);
            if (x < 0 || x >= cellWidth || (bits[column / 8] & (0x80 >> (column % 8))) == 0) continue;
            set[static_cast<size_t>(y) * cellWidth + x] = 1;
        }
    }
    auto isSet = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cellWidth && y < cellHeight && set[static_cast<size_t>(y) * cellWidth + x] != 0;
    };
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const bool glyphPixel = isSet(x, y);
            if (!glyphPixel && !isSet(x - 1, y) && !isSet(x + 1, y) && !isSet(x, y - 1) && !isSet(x, y + 1)) continue;
            uint8_t* pixel = picture.At(cellX + x, cellY + y);
            pixel[0] = pixel[1] = pixel[2] = glyphPixel ? kGlyphGrey : kOutlineGrey;
            pixel[3] = 255;
        }
    }
}

bool WritePng(const Picture& picture, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    const std::string temporary = path + ".part";
    if (png_image_write_to_file(&image, temporary.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0) {
        std::remove(temporary.c_str());
        return Fail("cannot write " + path + ": " + image.message);
    }
    // A half-written font is never left under the real name.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Fail("cannot write " + path);
    }
    return true;
}

bool MakeFont(const std::string& fontPath, int cellWidth, int cellHeight, const std::string& outputPath) {
    if (cellWidth < 4 || cellHeight <= cellWidth || cellHeight > 64) {
        return Fail("cells must be at least 4 wide, taller than wide and at most 64 high");
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("FreeType does not start");
    FT_Face face = nullptr;
    bool made = false;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        Fail("cannot read the font " + fontPath);
    } else if (const int size = ChoosePixelSize(face, cellWidth, cellHeight); size == 0) {
        Fail("the font has no size that fits cells of " + std::to_string(cellWidth) + " x " +
             std::to_string(cellHeight));
    } else {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        const FT_Size_Metrics& metrics = face->size->metrics;
        const long lineHeight = (metrics.ascender - metrics.descender + 63) / 64;
        // The line sits in the middle of the cell's height.
        const int baseline = static_cast<int>((cellHeight - lineHeight) / 2 + (metrics.ascender + 63) / 64);
        Picture picture;
        picture.width = cellWidth * kGlyphColumns;
        picture.height = cellHeight * kGlyphRows;
        picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
        for (int code = 0; code < kGlyphColumns * kGlyphRows; ++code) {
            DrawGlyph(face, code, cellWidth, cellHeight, baseline, picture);
        }
        made = WritePng(picture, outputPath);
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: corvid-bitmap-font-maker FONT.ttf CELL_WIDTH CELL_HEIGHT OUTPUT.png\n");
        return 2;
    }
    return MakeFont(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), argv[4]) ? 0 : 1;
}
