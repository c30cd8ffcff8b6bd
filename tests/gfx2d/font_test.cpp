// Bitmap fonts on a real window and GL context: the built-in font's pixels, fonts read from
// pictures (fixed and proportional), text widths and the failure paths, read back with
// ReadPixel.
#include <gtest/gtest.h>

#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "image_fixtures.h"
#include "platform/gl.h"
#include "support/scratch_folder.h"
#include "support/screen_suite.h"

namespace corvid::testing {
namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kOutline = 0x080808;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;

class FontTest : public ScreenSuite {
protected:
    void SetUp() override {
        Screen()->Setup2DProjection(0, 0, 0, 0);
        SetBlendMode(0);
        SetTransparentColour(0x8000FF);
        Screen()->fontTransparentColour = 0;  // fonts key out black
        InstallBuiltInFont(0);
        SelectFont(0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ClearErrorCode();
    }

    // A 256 x 128 font picture (128 glyphs of 16 x 16) on black, which fonts key out:
    // "A" fills columns 3-6 of its cell in red, "B" columns 10-15 in green, glyph 1 is blue.
    std::string WriteTestFont() {
        Picture picture = Filled(256, 128, Rgba{0, 0, 0, 255});
        auto paint = [&](int code, int firstColumn, int lastColumn, Rgba colour) {
            for (int y = 0; y < 16; ++y) {
                for (int x = firstColumn; x <= lastColumn; ++x) {
                    picture.at(16 * (code % 16) + x, 16 * (code / 16) + y) = colour;
                }
            }
        };
        paint('A', 3, 6, Rgba{255, 0, 0, 255});
        paint('B', 10, 15, Rgba{0, 255, 0, 255});
        paint(1, 0, 15, Rgba{0, 0, 255, 255});
        const std::string path = folder_ / "font.bmp";
        WriteWholeFile(path, MakeBmp(picture));
        return path;
    }

    ScratchFolder folder_;
};

bool BuiltInBit(uint32_t bits, int column, int row) {
    return column >= 0 && column < 5 && row >= 0 && row < 6 && ((bits >> (5 * row + column)) & 1U) != 0;
}

TEST_F(FontTest, BuiltInGlyphsAreWhiteWithADarkOutline) {
    // "A", then "b" one cell further on.
    const struct {
        char code;
        uint32_t bits;
    } glyphs[] = {{'A', 0x00A5394E}, {'b', 0x00E53842}};
    EXPECT_EQ(DrawTextAt(VarString("Ab"), 10.0, 20.0, 0), 1);
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int column = x - 1, row = y - 1;
                const uint32_t bits = glyphs[i].bits;
                int32_t expected = 0;
                if (BuiltInBit(bits, column, row)) {
                    expected = kWhite;
                } else if (BuiltInBit(bits, column - 1, row) || BuiltInBit(bits, column + 1, row) ||
                           BuiltInBit(bits, column, row - 1) || BuiltInBit(bits, column, row + 1)) {
                    expected = kOutline;
                }
                ASSERT_EQ(ReadPixel(10 + 8 * i + x, 20 + y), expected)
                    << glyphs[i].code << " pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(ReadPixel(9, 23), 0);  // nothing left of the text
    EXPECT_EQ(DrawTextAt(VarString(""), 10.0, 20.0, 0), 0);
}

TEST_F(FontTest, HighBytesOfA128GlyphFontDrawTheLowGlyphs) {
    LoadFontFile(VarString(WriteTestFont().c_str()), 2);
    ASSERT_EQ(Errors().errorCode, 0);
    int32_t cellWidth = 0, cellHeight = 0;
    QueryFontCellSize(cellWidth, cellHeight);
    EXPECT_EQ(cellWidth, 16);
    EXPECT_EQ(cellHeight, 16);
    DrawTextAt(VarString("\xC1\x81"), 100.0, 50.0, 0);
    EXPECT_EQ(ReadPixel(100 + 2, 55), 0);     // left of A's stripe
    EXPECT_EQ(ReadPixel(100 + 3, 50), kRed);  // 0xC1 is "A"
    EXPECT_EQ(ReadPixel(100 + 6, 65), kRed);
    EXPECT_EQ(ReadPixel(100 + 7, 55), 0);
    EXPECT_EQ(ReadPixel(116, 50), kBlue);  // 0x81 is glyph 1
    EXPECT_EQ(ReadPixel(131, 65), kBlue);
    EXPECT_EQ(ReadPixel(116, 66), 0);  // below the cell
}

TEST_F(FontTest, ProportionalSpansFollowTheOpaqueColumns) {
    LoadFontFile(VarString(WriteTestFont().c_str()), 2);
    ASSERT_EQ(Errors().errorCode, 0);
    // A: 4 columns plus a spacing column; B reaches the cell's right edge and gets none;
    // the empty space advances a whole cell.
    EXPECT_EQ(GetTextWidth(VarString("A"), 1), 5);
    EXPECT_EQ(GetTextWidth(VarString("B"), 1), 6);
    EXPECT_EQ(GetTextWidth(VarString(" "), 1), 16);
    EXPECT_EQ(GetTextWidth(VarString("AB A"), 1), 5 + 6 + 16 + 5);
    EXPECT_EQ(GetTextWidth(VarString("abc"), 0), 48);
    EXPECT_EQ(GetTextWidth(VarString(""), 1), 0);

    DrawTextAt(VarString("AB A"), 200.0, 100.0, 1);
    const struct {
        int x;
        int32_t colour;
    } expected[] = {{200, kRed}, {203, kRed}, {204, 0}, {205, kGreen}, {210, kGreen}, {211, 0}, {226, 0},
                    {227, kRed}, {230, kRed}, {231, 0}};
    for (const auto& pixel : expected) EXPECT_EQ(ReadPixel(pixel.x, 108), pixel.colour) << "x " << pixel.x;
}

TEST_F(FontTest, MissingFileLeavesTheBuiltInFontAndError3) {
    LoadFontFile(VarString((folder_ / "missing.png").c_str()), 3);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(CurrentFontIndex(), 3);
    EXPECT_EQ(GetTextWidth(VarString("abc"), 0), 24);
    EXPECT_EQ(GetTextWidth(VarString("abc"), 1), 24);
    double cellWidth = 0, cellHeight = 0;
    QueryFontCellSize(cellWidth, cellHeight);
    EXPECT_EQ(cellWidth, 8.0);
    EXPECT_EQ(cellHeight, 8.0);
    DrawTextAt(VarString("A"), 0.0, 0.0, 0);
    EXPECT_EQ(ReadPixel(2, 1), kWhite);

    // A JPEG is no font.
    WriteWholeFile(folder_ / "font.jpg", MakeJpeg(Filled(32, 32, Rgba{255, 255, 255, 255}), 3));
    LoadFontFile(VarString((folder_ / "font.jpg").c_str()), 4);
    EXPECT_EQ(Errors().errorCode, 3);
}

TEST_F(FontTest, SlotNumbersOutsideTheTableAndFreeSlots) {
    SelectFont(5);
    SelectFont(32);
    EXPECT_EQ(Errors().errorCode, 7);
    SelectFont(-1);
    EXPECT_EQ(CurrentFontIndex(), 5);

    for (int32_t font = 1; font < 32; ++font) LoadFontFile(VarString(""), font);
    EXPECT_EQ(GetFreeFontSlot(), 1);
    InstallBuiltInFont(1);
    EXPECT_EQ(GetFreeFontSlot(), 2);
}

}  // namespace
}  // namespace corvid::testing
