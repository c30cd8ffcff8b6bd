// The 8 x 8 font every program has without shipping one, and the start-up font loading.
#include <algorithm>
#include <array>
#include <string>

#include "files/path_resolver.h"
#include "gfx2d/bitmap_fonts.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/texture_upload.h"

namespace corvid {
namespace {

// The picture is 16 cells across and 8 down at 8 pixels each (16 x 8 = 128 wide, 8 x 8 = 64 high),
// enough cells for codes 0 to 127 laid out row by row.
constexpr int32_t kBuiltInWidth = 128;
constexpr int32_t kBuiltInHeight = 64;
constexpr int32_t kBuiltInCell = 8;
// A glyph of 5 columns by 6 rows needs 30 bits, so each glyph fits in one 32-bit value of the
// table.
constexpr int32_t kGlyphColumns = 5;
constexpr int32_t kGlyphRows = 6;

// Codes 32-127: bit (5 x row + column) of each value is one pixel of the 5 x 6 glyph.
constexpr std::array<uint32_t, 96> kGlyphBits = {
    0x00000000, 0x08021080, 0x00002940, 0x15F57D40, 0x08E619C4, 0x14222140, 0x0ED114E0, 0x00001080,
    0x08210880, 0x04421040, 0x09575480, 0x08471080, 0x04400000, 0x00070000, 0x08000000, 0x04222100,
    0x00E5294E, 0x004210C4, 0x00E1390E, 0x00E4390E, 0x0084394A, 0x00E4384E, 0x00E5384E, 0x0042210E,
    0x00E5394E, 0x00E4394E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0, 0x00222082, 0x0040310E,
    0x00E0B526, 0x00A5394E, 0x00E5194E, 0x00E5094E, 0x00E52946, 0x00E1384E, 0x0021384E, 0x00E5284E,
    0x00A5394A, 0x00E2108E, 0x00E5210C, 0x00A5194A, 0x00E10842, 0x015AD6BF, 0x00A5294E, 0x00E5294E,
    0x0021394E, 0x00F294A7, 0x00A5194E, 0x00E4384E, 0x0042108E, 0x00E5294A, 0x0045294A, 0x01FAD6B5,
    0x00A5114A, 0x0042394A, 0x00E1110E, 0x00610846, 0x01041041, 0x00621086, 0x00000144, 0x00E00000,
    0x00000082, 0x00E53000, 0x00E53842, 0x00E13800, 0x00E53908, 0x08273800, 0x00423888, 0x08873800,
    0x00A51842, 0x00421004, 0x04421004, 0x00A32842, 0x00421084, 0x015ABC00, 0x00A51800, 0x00E53800,
    0x04E51800, 0x10E53000, 0x00253800, 0x00E409C0, 0x00C23884, 0x00C52800, 0x00452800, 0x00EAD400,
    0x00A22800, 0x1C872800, 0x00E121C0, 0x00821888, 0x00421084, 0x00223082, 0x0002A800, 0x3F18C63F};

// Coordinates outside the 5 x 6 grid count as unset, so the outline tests below can probe one step
// past any edge without checks of their own; for example, column 0 and row 0 read bit 0.
bool GlyphBitSet(uint32_t bits, int32_t column, int32_t row) {
    if (column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows) return false;
    return ((bits >> (kGlyphColumns * row + column)) & 1U) != 0;
}

// White glyphs with a dark-grey one-pixel outline, so text stays readable on any colour.
RGBAImage BuiltInFontImage() {
    RGBAImage image;
    image.Resize(kBuiltInWidth, kBuiltInHeight);
    // Every pixel starts as transparent black, so the cells of codes 0 to 31 and every pixel that
    // is neither glyph nor outline stay clear.
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{0});
    for (int32_t code = 32; code < 128; ++code) {
        const uint32_t bits = kGlyphBits[static_cast<size_t>(code - 32)];
        // Code 65 lands at cellX = 8 x (65 % 16) = 8 and cellY = 8 x (65 / 16) = 32.
        const int32_t cellX = kBuiltInCell * (code % 16), cellY = kBuiltInCell * (code / 16);
        for (int32_t y = 0; y < kBuiltInCell; ++y) {
            for (int32_t x = 0; x < kBuiltInCell; ++x) {
                // The glyph's bitmap sits one pixel in from the cell's top-left corner.
                const int32_t column = x - 1, row = y - 1;
                uint8_t* pixel = image.Row(cellY + y) + static_cast<size_t>(cellX + x) * 4;
                // With the glyph shifted one pixel in, its 5 x 6 bits cover x 1 to 5 and y 1 to 6,
                // so the outline ring reaches x 0 and 6 and y 0 and 7 and always stays inside the
                // 8 x 8 cell.
                if (GlyphBitSet(bits, column, row)) {
                    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
                } else if (GlyphBitSet(bits, column - 1, row) || GlyphBitSet(bits, column + 1, row) ||
                           GlyphBitSet(bits, column, row - 1) || GlyphBitSet(bits, column, row + 1)) {
                    // Only the four straight neighbours count, not diagonals, so an outline pixel
                    // is one that touches a set bit across an edge.
                    pixel[0] = pixel[1] = pixel[2] = 8;
                    pixel[3] = 255;
                }
            }
        }
    }
    return image;
}

}  // namespace

void InstallBuiltInFont(int32_t font) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || font < 0 || font >= kFontSlotCount) return;
    const int32_t slot = kFirstFontSpriteSlot + font;
    // The slot is emptied before the upload and again if the upload fails, so a failure leaves the
    // slot empty rather than half filled.
    screen->EmptySprite(slot);
    SpriteSlot& sprite = screen->Sprite(slot);
    if (!UploadTexture(BuiltInFontImage(), 0, 0, kBuiltInWidth, kBuiltInHeight, sprite.texture, nullptr, false, true)) {
        screen->EmptySprite(slot);
        return;
    }
    sprite.imageWidth = sprite.textureWidth = kBuiltInWidth;
    sprite.imageHeight = sprite.textureHeight = kBuiltInHeight;
    sprite.horizontalScale = sprite.verticalScale = 1.0f;
    // Every code gets the same 8-pixel advance and no trim, so the font is monospaced; u0 depends
    // only on code % 16, so code 65 gives u0 = 8 / 128 = 0.0625 and u1 = 0.125, and codes 16 apart
    // share columns.
    for (int32_t code = 0; code < kGlyphsPerFont; ++code) {
        FontGlyph& glyph = screen->Glyph(font, code);
        glyph.left = 0;
        glyph.width = kBuiltInWidth / 16;
        glyph.u0 = static_cast<float>(kBuiltInCell * (code % 16)) / kBuiltInWidth;
        glyph.u1 = glyph.u0 + static_cast<float>(kBuiltInCell) / kBuiltInWidth;
    }
}

// The first name that resolves decides: if it fails to decode, the built-in font goes in and the
// other name is not tried; when neither name resolves, slot 0 is left as it was.
void LoadDefaultFont() {
    for (const char* name : {"smalfont.png", "smalfont.bmp"}) {
        std::string resolved;
        if (Resolver(0).ResolvePath(name, resolved, true) == 0) continue;
        if (!DecodeFontImage(0, resolved)) InstallBuiltInFont(0);
        return;
    }
}

}  // namespace corvid
