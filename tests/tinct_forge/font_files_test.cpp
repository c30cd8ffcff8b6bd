// The bitmap fonts the build draws for Tinct_Forge, read as the runtime reads a font: 16
// columns by 16 rows of cells (taller than wide, so all 256 glyphs count), printable
// characters drawn, control codes and holes of the code page empty, every pixel either
// fully opaque or fully transparent (the font is drawn with an alpha test).
#include <gtest/gtest.h>

#include <string>

#include "gfx2d/png_reader.h"
#include "support/child_program.h"

namespace corvid::testing {
namespace {

TEST(FontFiles, EachFontHoldsTheCodePagesGlyphsInTheRuntimesLayout) {
    const struct {
        const char* name;
        int cellWidth, cellHeight;
    } fonts[] = {{"sysfont.png", 9, 16}, {"smalfont.png", 7, 12}};
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.name);
        RGBAImage image;
        ASSERT_TRUE(ReadPngImage(TestProgramPath(font.name), 0, image));
        ASSERT_EQ(image.width, 16 * font.cellWidth);
        ASSERT_EQ(image.height, 16 * font.cellHeight);
        ASSERT_GT(image.height, image.width) << "taller than wide: 256 glyphs";

        auto opaquePixels = [&](int code) {
            int count = 0;
            for (int y = 0; y < font.cellHeight; ++y) {
                const uint8_t* row = image.Row(font.cellHeight * (code / 16) + y);
                for (int x = 0; x < font.cellWidth; ++x) count += row[(font.cellWidth * (code % 16) + x) * 4 + 3] != 0;
            }
            return count;
        };
        for (const int code : {int{'A'}, int{'g'}, int{'0'}, int{'('}, int{'/'}, int{'_'}, 0x80 /* euro */, 0xE9 /* e acute */, 0xFF}) {
            EXPECT_GT(opaquePixels(code), 0) << "code " << code;
        }
        for (const int code : {0, 10, 31, int{' '}, 0x7F, 0x81, 0x8D, 0x9D, 0xA0}) EXPECT_EQ(opaquePixels(code), 0) << "code " << code;
        for (size_t i = 3; i < image.pixels.size(); i += 4) {
            ASSERT_TRUE(image.pixels[i] == 0 || image.pixels[i] == 255) << "pixel " << i / 4;
        }
    }
}

}  // namespace
}  // namespace corvid::testing
