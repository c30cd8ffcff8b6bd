// Grabbing the screen into sprites and backgrounds, reading sprites back, and the picture
// writers, on a real window and GL context with real files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/image_file.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/picture_writers.h"
#include "gfx2d/screen_grabbing.h"
#include "platform/gl.h"
#include "support/scratch_folder.h"
#include "support/screen_suite.h"

namespace corvid::testing {
namespace {

// Colours are packed with red in the low byte and blue in the high byte, the layout ReadPixel
// returns; pink here is red 0xFF, green 0, blue 0x80.
constexpr int32_t kPink = 0x8000FF;  // the default sprite transparent colour
// Each channel is 100, the colour ClearScreen fills with, so reading it back means nothing was
// drawn at that pixel.
constexpr int32_t kGrey = 0x646464;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;

// Every test starts from a grey screen with blend mode 0 and pink as the transparent colour. The
// grab takes the framebuffer-alpha road, and the error code is cleared first.
class GrabTest : public ScreenSuite {
protected:
    void SetUp() override {
        Screen()->Setup2DProjection(0, 0, 0, 0);
        SetBlendMode(0);
        SetTransparentColour(kPink);
        // The setting is reached through a reference and is held outside the fixture, so both
        // SetUp and TearDown reset it; otherwise one test's choice would carry into the next.
        GrabIgnoresFramebufferAlpha() = false;
        ClearScreen();
        ClearErrorCode();
    }
    void TearDown() override { GrabIgnoresFramebufferAlpha() = false; }

    static void ClearScreen() {
        glClearColor(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Four coloured quarters of a 20 x 10 block at (x, y).
    static void DrawBlock(int32_t x, int32_t y) {
        // Each quarter is 10 x 5: red top left, green top right, blue bottom left, white bottom
        // right.
        FillRectangle(x, y, 10, 5, kRed);
        FillRectangle(x + 10, y, 10, 5, kGreen);
        FillRectangle(x, y + 5, 10, 5, kBlue);
        FillRectangle(x + 10, y + 5, 10, 5, 0xFFFFFF);
    }
    // (x, y) and (x + 9, y + 4) are the first and last pixels of the red quarter, and (x + 19, y +
    // 9) is the last white one, so a shift by one pixel or a flipped row order fails.
    static void ExpectBlockAt(int32_t x, int32_t y) {
        EXPECT_EQ(ReadPixel(x, y), kRed);
        EXPECT_EQ(ReadPixel(x + 9, y + 4), kRed);
        EXPECT_EQ(ReadPixel(x + 10, y), kGreen);
        EXPECT_EQ(ReadPixel(x, y + 5), kBlue);
        EXPECT_EQ(ReadPixel(x + 19, y + 9), 0xFFFFFF);
    }

    // Each test gets its own folder for the files it writes.
    ScratchFolder folder_;
};

TEST_F(GrabTest, TexturesAreSizedToPowersOfTwoAndReused) {
    // A 16 x 16 capture already has power-of-two sides, so the texture matches it exactly and both
    // scales are 1.
    CaptureToSprite(200, 0, 0, 16, 16);
    const SpriteSlot& sprite = Screen()->Sprite(200);
    EXPECT_EQ(sprite.textureWidth, 16);
    EXPECT_EQ(sprite.textureHeight, 16);
    EXPECT_FLOAT_EQ(sprite.horizontalScale, 1.0f);
    EXPECT_FLOAT_EQ(sprite.verticalScale, 1.0f);

    DrawBlock(50, 60);
    // The same slot is captured again at 20 x 10, which rounds up to a 32 x 16 texture. The scales
    // are the used fraction, 20 / 32 = 0.625 and 10 / 16 = 0.625. `sprite` is a reference, so it
    // sees the new values.
    EXPECT_EQ(CaptureToSprite(200, 50, 60, 20, 10), 1);
    EXPECT_EQ(sprite.textureWidth, 32);
    EXPECT_EQ(sprite.textureHeight, 16);
    EXPECT_EQ(sprite.imageWidth, 20);
    EXPECT_EQ(sprite.imageHeight, 10);
    EXPECT_FLOAT_EQ(sprite.horizontalScale, 0.625f);
    EXPECT_FLOAT_EQ(sprite.verticalScale, 0.625f);
    // Capturing again at the same size must keep the GL texture name rather than make a new
    // texture.
    const uint32_t texture = sprite.texture;
    CaptureToSprite(200, 50, 60, 20, 10);
    EXPECT_EQ(sprite.texture, texture);
    // Drawing the sprite elsewhere proves the texture holds the block, not just the right sizes.
    BlitSprite(200, 300, 200);
    ExpectBlockAt(300, 200);
}

TEST_F(GrabTest, BothRoadsCopyThePixels) {
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    for (const bool ignoreAlpha : {false, true}) {
        SCOPED_TRACE(ignoreAlpha ? "read-back road" : "framebuffer alpha road");
        // Only the read-back road runs on a window without alpha bits, since the framebuffer-alpha
        // road would have nothing to read.
        if (!ignoreAlpha && alphaBits == 0) continue;  // this window has no alpha channel
        GrabIgnoresFramebufferAlpha() = ignoreAlpha;
        // Cleared on each pass so the second pass cannot pass on the first pass's blit at (400,
        // 300).
        ClearScreen();
        DrawBlock(10, 10);
        CaptureToSprite(201, 10, 10, 20, 10);
        BlitSprite(201, 400, 300);
        ExpectBlockAt(400, 300);
    }
    // Read back, the transparent colour itself is keyed out.
    GrabIgnoresFramebufferAlpha() = true;
    ClearScreen();
    FillRectangle(0, 0, 8, 8, kRed);
    // The drawing commands leave the transparent colour out; put it on the screen directly.
    glDisable(GL_ALPHA_TEST);
    glColor4ub(0xFF, 0x00, 0x80, 0xFF);
    glDisable(GL_TEXTURE_2D);
    Screen()->ForgetTextureState();
    // The quad from (2, 2) to (5, 5) covers pixels 2 to 4 each way, so (3, 3) and (4, 4) are pink.
    glBegin(GL_QUADS);
    glVertex2i(2, 2);
    glVertex2i(5, 2);
    glVertex2i(5, 5);
    glVertex2i(2, 5);
    glEnd();
    // Restored so later drawing is alpha-tested again and not tinted pink.
    glEnable(GL_ALPHA_TEST);
    glColor4f(1, 1, 1, 1);
    ASSERT_EQ(ReadPixel(3, 3), kPink);
    // On the read-back road the pink pixels become transparent in the sprite.
    CaptureToSprite(202, 0, 0, 8, 8);
    EXPECT_EQ(ReadPixel(4, 4), kPink);  // the probe put the pixel back
    BlitSprite(202, 500, 100);
    EXPECT_EQ(ReadPixel(500, 100), kRed);
    // (503, 103) is the sprite's (3, 3), one of the keyed-out pink pixels.
    EXPECT_EQ(ReadPixel(503, 103), kGrey);  // transparent: the screen shows through
}

TEST_F(GrabTest, TheScreenBecomesBackgroundZero) {
    // The block reaches (619, 469), just inside the 640 x 480 window, far from the origin.
    DrawBlock(600, 460);
    GrabScreenAsBackground();
    ClearScreen();
    // The grey at the origin shows the background holds the cleared screen too, not only the
    // block.
    DrawBackground(0);
    ExpectBlockAt(600, 460);
    EXPECT_EQ(ReadPixel(0, 0), kGrey);
    // Deleted so background 0 is not left for later tests.
    DeleteBackground(0);
}

TEST_F(GrabTest, BmpLayoutOfAFiveByTwoPicture) {
    RGBAImage image;
    ASSERT_TRUE(image.Resize(5, 2));
    // Each pixel's red is its byte offset, 0, 4, ... 36 over the ten pixels; green is 7, blue 9,
    // alpha full.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<uint8_t>(i);
        image.pixels[i + 1] = 7;
        image.pixels[i + 2] = 9;
        image.pixels[i + 3] = 255;
    }
    image.Row(0)[3] = 254;  // top-left not fully opaque: written as the marker colour
    const std::string path = folder_ / "small.bmp";
    ASSERT_TRUE(WriteImageFile(path, image));
    const std::string bytes = ReadWholeFile(path).value_or("");
    // A row of 5 pixels takes 15 bytes, padded to 16, so 54 header bytes + 2 * 16 = 86.
    ASSERT_EQ(bytes.size(), 86u);
    // Reads a little-endian 32-bit field, highest byte first into the value.
    auto at32 = [&](size_t offset) {
        uint32_t value = 0;
        for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
        return value;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Fields checked: file size at 2, pixel data offset at 10, info header size at 14, width at 18
    // and height at 22. A positive height means bottom-up. At 26 are 1 plane in the low half and
    // 24 bits per pixel in the high half, and at 38 the horizontal resolution.
    EXPECT_EQ(at32(2), 86u);
    EXPECT_EQ(at32(10), 54u);
    EXPECT_EQ(at32(14), 40u);
    EXPECT_EQ(at32(18), 5u);
    EXPECT_EQ(at32(22), 2u);
    EXPECT_EQ(at32(26), 1u | (24u << 16));
    EXPECT_EQ(at32(38), 10000u);
    // Bottom row first: its first pixel is the picture's (0, 1), blue green red.
    EXPECT_EQ(static_cast<uint8_t>(bytes[54]), 9);
    // The picture's (0, 1) is its sixth pixel, at byte offset 5 * 4 = 20, so its red, the third
    // byte of the triple, is 20.
    EXPECT_EQ(static_cast<uint8_t>(bytes[56]), 20);
    EXPECT_EQ(bytes.substr(54 + 15, 1), std::string(1, '\0'));  // padding to 16
    // The top row starts at 54 + 16 with the marker colour.
    EXPECT_EQ(static_cast<uint8_t>(bytes[70]), 255);
    EXPECT_EQ(static_cast<uint8_t>(bytes[71]), 0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[72]), 128);

    EXPECT_FALSE(WriteImageFile("mem://00000010.00000000", image));
}

TEST_F(GrabTest, TheNamePicksTheWriterAndEachFileReadsBack) {
    VarArray<int32_t> pixels;
    ArrayDim(pixels, 24 * 16);
    // The left half is 0x2040E0 (red 0xE0, green 0x40, blue 0x20) and the right half 0xC08010. The
    // bottom 8 rows add 0x101010, giving four distinct blocks, and every pixel gets a full alpha
    // byte.
    for (int32_t i = 0; i < 24 * 16; ++i) {
        const int32_t x = i % 24, y = i / 24;
        const uint32_t colour = (x < 12 ? 0x2040E0u : 0xC08010u) + (y < 8 ? 0u : 0x101010u);
        ArrayAt(pixels, i) = static_cast<int32_t>(colour | 0xFF000000u);
    }
    ASSERT_EQ(SpriteFromArray(pixels, 210, 24, 16), 1);

    VarArray<int32_t> back;
    // The round trip must give back each value exactly, alpha byte included.
    ASSERT_EQ(SpriteToArray(back, 210), 1);
    ASSERT_EQ(ArrayBounds(back, 0), 24 * 16);
    for (int32_t i = 0; i < 24 * 16; ++i) ASSERT_EQ(ArrayAt(back, i), ArrayAt(pixels, i)) << i;
    VarArray<int32_t> untouched;
    ArrayDim(untouched, 3);
    // Slot 211 holds no sprite: the call returns 0 and leaves the array at its 3 elements.
    EXPECT_EQ(SpriteToArray(untouched, 211), 0);
    EXPECT_EQ(ArrayBounds(untouched, 0), 3);

    // The extension picks the writer, with case ignored (.PNG gives PNG). .dat and .png.bmp both
    // give a bitmap. JPEG is lossy, so its channels may be off by up to 16.
    const struct {
        const char* name;
        std::string magic;
        int tolerance;
    } cases[] = {{"picture.PNG", "\x89PNG", 0}, {"picture.jpg", "\xFF\xD8", 16}, {"picture.dat", "BM", 0},
                 {"picture.png.bmp", "BM", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_ / c.name;
        // The file holds "old" first, so the magic check proves it was replaced, not left.
        WriteWholeFile(path, "old");
        WriteSpriteImage(VarString(path.c_str()), 210);
        EXPECT_EQ(Errors().errorCode, 0);
        EXPECT_EQ(ReadWholeFile(path).value_or("").substr(0, c.magic.size()), c.magic);
        RGBAImage image;
        ASSERT_TRUE(ReadImageFile(path, kNoColourKey, image));
        ASSERT_EQ(image.width, 24);
        ASSERT_EQ(image.height, 16);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 24; ++x) {
                const uint32_t expected = static_cast<uint32_t>(ArrayAt(pixels, y * 24 + x));
                for (int channel = 0; channel < 3; ++channel) {
                    // Channel 0 is the low byte, red, matching the first byte of each RGBA pixel;
                    // alpha is not compared.
                    const int want = static_cast<int>((expected >> (8 * channel)) & 0xFF);
                    ASSERT_LE(std::abs(image.Row(y)[x * 4 + channel] - want), c.tolerance) << x << ", " << y;
                }
            }
        }
    }

    // Slot 211 is empty, so nothing can be written and error 3 is set.
    WriteSpriteImage(VarString((folder_ / "empty.png").c_str()), 211);
    EXPECT_EQ(Errors().errorCode, 3);
    // A folder that does not exist: error 3, and nothing is left behind.
    WriteSpriteImage(VarString((folder_ / "missing/x.png").c_str()), 210);
    EXPECT_EQ(Errors().errorCode, 3);
}

TEST_F(GrabTest, SavingTheScreen) {
    DrawBlock(0, 0);
    const std::string path = folder_ / "screen.png";
    SaveScreenImage(VarString(path.c_str()));
    ASSERT_EQ(Errors().errorCode, 0);
    RGBAImage image;
    ASSERT_TRUE(ReadImageFile(path, kNoColourKey, image));
    // The whole 640 x 480 window is saved.
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Repacks an RGBA pixel into the red-in-low-byte layout of the colour constants.
    auto packed = [&](int32_t x, int32_t y) {
        const uint8_t* p = image.Row(y) + static_cast<size_t>(x) * 4;
        return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    // Row 0 of the file is the top of the screen, where the block drawn at (0, 0) begins.
    EXPECT_EQ(packed(0, 0), kRed);
    EXPECT_EQ(packed(19, 9), 0xFFFFFF);
    EXPECT_EQ(packed(639, 479), kGrey);
    // The saved picture is fully opaque even in the untouched corner.
    EXPECT_EQ(image.Row(479)[639 * 4 + 3], 255);

    SaveScreenImage(VarString("mem://00000010.00000000"));
    EXPECT_EQ(Errors().errorCode, 3);
}

}  // namespace
}  // namespace corvid::testing
