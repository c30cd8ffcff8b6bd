// Sprites, primitives, collision and backgrounds on a real window and GL context, read back
// pixel by pixel with ReadPixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/opengl_didovodi.h"
#include "image_fixtures.h"
#include "platform/gl.h"
#include "support/scratch_folder.h"
#include "support/screen_suite.h"

namespace corvid::testing {
namespace {

constexpr int32_t kPink = 0x8000FF;  // the default sprite transparent colour
// 100 in every channel.
constexpr int32_t kGrey = 0x646464;

// Packs as ReadPixel reports: red in bits 0–7, green in 8–15, blue in 16–23. Alpha is dropped.
int32_t Packed(const Rgba& c) { return c.r | (c.g << 8) | (c.b << 16); }

// Channel-wise comparison with a tolerance, for blended results.
::testing::AssertionResult ColourNear(int32_t expected, int32_t got, int tolerance) {
    // The three channels are checked one by one. With tolerance 1, expected 0x324B96 against
    // 0x334B96 passes, but 0x344B96 fails.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(((expected >> shift) & 0xFF) - ((got >> shift) & 0xFF)) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "expected 0x" << expected << " got 0x" << got;
        }
    }
    return ::testing::AssertionSuccess();
}

// Pixels of an integer array for SpriteFromArray: red low, alpha high.
VarArray<int32_t> ArrayOf(const Picture& picture) {
    VarArray<int32_t> array;
    // One element per pixel, row after row, as SpriteFromArray requires.
    ArrayDim(array, picture.width * picture.height);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const Rgba& c = picture.pixels[static_cast<size_t>(i)];
        // The sum is built as unsigned so that alpha 255 shifted into bit 31 does not overflow a
        // signed int.
        ArrayAt(array, i) = static_cast<int32_t>(static_cast<uint32_t>(Packed(c)) | (uint32_t{c.a} << 24));
    }
    return array;
}

class SpriteTest : public ScreenSuite {
protected:
    void SetUp() override {
        // Every test starts from a whole-screen projection, a black clear, opaque blending,
        // smoothing on and pink as the key colour.
        Screen()->Setup2DProjection(0, 0, 0, 0);
        SetClearColour(0);  // also drops the background picture
        SetBlendMode(0);
        SetSmoothing(1);
        SetTransparentColour(kPink);
        ClearErrorCode();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        WriteWholeFile(path, bytes);
        return path;
    }
    // Loads the picture into the slot through a bitmap file.
    void Load(int32_t slot, const Picture& picture) {
        // Each load writes over the same sprite.bmp, so the file only has to live until
        // LoadSpriteImage has read it.
        LoadSpriteImage(VarString(Write("sprite.bmp", MakeBmp(picture)).c_str()), slot);
        ASSERT_EQ(Errors().errorCode, 0);
    }
    void ExpectPictureAt(const Picture& picture, int x0, int y0) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // ASSERT stops at the first wrong pixel instead of reporting every pixel of a
                // shifted picture.
                ASSERT_EQ(ReadPixel(x0 + x, y0 + y), Packed(picture.at(x, y))) << "picture pixel " << x << ", " << y;
            }
        }
    }

    OpenGLDidovodi& screen() { return *Screen(); }
    ScratchFolder folder_;
};

TEST_F(SpriteTest, TexturesArePowersOfTwoWithScalesForThePicture) {
    // 16 is already a power of two, so the texture fits the picture and the scale is 1.
    Load(1, Gradient(16, 16));
    EXPECT_EQ(screen().Sprite(1).textureWidth, 16);
    EXPECT_EQ(screen().Sprite(1).horizontalScale, 1.0f);
    // 20 × 10 rounds up to 32 × 16, and the scales are 20/32 = 10/16 = 0.625.
    Load(2, Gradient(20, 10));
    const SpriteSlot& sprite = screen().Sprite(2);
    EXPECT_EQ(sprite.textureWidth, 32);
    EXPECT_EQ(sprite.textureHeight, 16);
    EXPECT_FLOAT_EQ(sprite.horizontalScale, 0.625f);
    EXPECT_FLOAT_EQ(sprite.verticalScale, 0.625f);
    int32_t width = 0, height = 0;
    QuerySpriteSize(2, width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    // The reported id is the GL texture name itself.
    EXPECT_EQ(QuerySpriteTextureId(2), static_cast<int32_t>(sprite.texture));
    EXPECT_NE(sprite.texture, 0u);
}

TEST_F(SpriteTest, FailedLoadsLeaveTheSlotEmptyWithError3) {
    Load(3, Gradient(8, 8));
    // Both a missing file and a file that starts with "BM" but is no bitmap clear the slot loaded
    // with 8 × 8 just before.
    for (const std::string& path : {folder_ / "missing.png", Write("bad.bmp", "BM not a bitmap")}) {
        LoadSpriteImage(VarString(path.c_str()), 3);
        EXPECT_EQ(Errors().errorCode, 3) << path;
        EXPECT_EQ(screen().Sprite(3).imageWidth, 0);
        EXPECT_EQ(screen().Sprite(3).texture, 0u);
    }
    // Slot 70000 lies beyond the sprite table, which gives error 7 instead of 3.
    LoadSpriteImage("x.bmp", 70000);
    EXPECT_EQ(Errors().errorCode, 7);
    BlitSprite(-1, 0, 0);  // outside the table: nothing happens
}

TEST_F(SpriteTest, SpriteFromArrayNeedsExactlyOneElementPerPixel) {
    const Picture picture = Gradient(4, 4);
    VarArray<int32_t> pixels = ArrayOf(picture);
    // A 4 × 4 picture needs 16 elements: 16 gives 1, and 15 gives 0.
    EXPECT_EQ(SpriteFromArray(pixels, 4, 4, 4), 1);
    BlitSprite(4, 10, 10);
    ExpectPictureAt(picture, 10, 10);
    ArrayRedim(pixels, 15);
    EXPECT_EQ(SpriteFromArray(pixels, 4, 4, 4), 0);
}

TEST_F(SpriteTest, GetFreeSpriteSlotNeverHandsOutAFontSlot) {
    EmptySprite(0);
    EXPECT_EQ(GetFreeSpriteSlot(), 0);
    // Every slot below the font slots is marked used through imageWidth, so none is left to hand
    // out. The loop below unmarks them for later tests.
    for (int slot = 0; slot < kFirstFontSpriteSlot; ++slot) screen().Sprite(slot).imageWidth = 1;
    EXPECT_EQ(GetFreeSpriteSlot(), -1);
    for (int slot = 0; slot < kFirstFontSpriteSlot; ++slot) screen().Sprite(slot).imageWidth = 0;
}

TEST_F(SpriteTest, BlitSpriteDrawsThePictureUprightPixelForPixel) {
    const Picture picture = Gradient(20, 10);
    Load(5, picture);
    // At 1:1 the picture comes out exact whether filtering is on or off.
    for (int smoothing : {1, 0}) {
        SetSmoothing(smoothing);
        BlitSprite(5, 100, 50);
        ExpectPictureAt(picture, 100, 50);
    }
}

TEST_F(SpriteTest, KeyedPixelsOfABitmapShowTheBackgroundBehind) {
    // The background is (10, 120, 30), which packs to 0x1E780A.
    LoadBackground(VarString(Write("back.bmp", MakeBmp(Filled(64, 64, {10, 120, 30, 255}))).c_str()));
    ASSERT_EQ(Errors().errorCode, 0);
    Picture picture = Filled(8, 8, {200, 200, 0, 255});
    // This pixel packs to 0x8000FF, the pink key colour, and lands on screen at (23, 24).
    picture.at(3, 4) = {255, 0, 128, 255};
    Load(6, picture);
    BlitSprite(6, 20, 20);
    EXPECT_EQ(ReadPixel(23, 24), 0x1E780A);  // the background
    EXPECT_EQ(ReadPixel(22, 24), 0x00C8C8);  // the sprite

    // With keying off, the picture must be loaded again before pink shows, so the key is applied
    // when the sprite is loaded.
    SetTransparentColour(-1);
    Load(6, picture);
    BlitSprite(6, 20, 20);
    EXPECT_EQ(ReadPixel(23, 24), kPink);
}

TEST_F(SpriteTest, BlendModesMixTheSpriteWithWhatIsBehind) {
    // Sprite (200, 50, 0) over grey 100. Opaque gives 0x0032C8. Additive gives 100+200 clamped to
    // 255, 150 and 100. Half translucent averages to 150, 75 and 50. Additive at half adds half:
    // 200, 125 and 100.
    Load(7, Filled(8, 8, {200, 50, 0, 255}));
    const struct {
        double mode;
        int32_t expected;
    } cases[] = {
        {0, 0x0032C8},     // opaque
        {2, 0x6496FF},     // additive at full alpha, clamped
        {-0.5, 0x324B96},  // half translucent
        {0.5, 0x647DC8},   // additive at half alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetBlendMode(0);
        // The square is refilled opaque each round, so every mode starts over the same grey.
        FillRectangle(0, 0, 40, 40, kGrey);
        SetBlendMode(c.mode);
        BlitSprite(7, 10, 10);
        EXPECT_TRUE(ColourNear(c.expected, ReadPixel(13, 13), 1));
        // (30, 30) lies outside the 8 × 8 sprite at 10..17, so it stays grey.
        EXPECT_EQ(ReadPixel(30, 30), kGrey);
    }
}

TEST_F(SpriteTest, AnimationFramesRunAlongRowsFromTheTop) {
    // 64 × 32 in 16-pixel frames: four to a row; frame 5 is column 1 of row 1.
    Picture picture = Filled(64, 32, {});
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Red encodes the frame number, and green and blue the position, so a wrong frame or
            // offset shows at once.
            const int frame = (y / 16) * 4 + x / 16;
            picture.at(x, y) = {static_cast<uint8_t>(30 * frame + 10), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255};
        }
    }
    LoadSpriteFrames(VarString(Write("frames.bmp", MakeBmp(picture)).c_str()), 8, 16, 16);
    SetSmoothing(0);
    // Frame 5 is column 1 of row 1, so it is picture pixels 16..31 × 16..31.
    BlitFrame(8, 5, 200, 100);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ReadPixel(200 + x, 100 + y), Packed(picture.at(16 + x, 16 + y)));
    }
    // Frame 2 is column 2 of row 0, picture x 32..47. Stretched to 32 × 32, its corners land at
    // (300, 100) and (331, 131).
    BlitFrameStretched(8, 2, 300, 100, 32, 32);
    EXPECT_EQ(ReadPixel(300, 100), Packed(picture.at(32, 0)));
    EXPECT_EQ(ReadPixel(331, 131), Packed(picture.at(47, 15)));
    // No frame size: nothing drawn.
    Load(9, Gradient(8, 8));
    FillRectangle(400, 100, 8, 8, kGrey);
    // Slot 9 has no frame grid, so the grey square under it stays grey.
    BlitFrame(9, 0, 400, 100);
    EXPECT_EQ(ReadPixel(403, 103), kGrey);
}

TEST_F(SpriteTest, StretchedAndZoomedBlitsPutThePictureCornersAtTheBoxCorners) {
    // The corners are red, green, blue and yellow, which pack to 0x0000FF, 0x00FF00, 0xFF0000 and
    // 0x00FFFF.
    Picture picture = Filled(4, 4, {128, 128, 128, 255});
    picture.at(0, 0) = {255, 0, 0, 255};
    picture.at(3, 0) = {0, 255, 0, 255};
    picture.at(0, 3) = {0, 0, 255, 255};
    picture.at(3, 3) = {255, 255, 0, 255};
    Load(10, picture);
    SetSmoothing(0);
    FillRectangle(0, 0, 640, 480, kGrey);
    // The 40 × 20 box at (50, 60) covers x 50..89 and y 60..79. The grey checks probe just outside
    // each edge.
    BlitSpriteStretched(10, 50, 60, 40, 20);
    EXPECT_EQ(ReadPixel(50, 60), 0x0000FF);
    EXPECT_EQ(ReadPixel(89, 60), 0x00FF00);
    EXPECT_EQ(ReadPixel(50, 79), 0xFF0000);
    EXPECT_EQ(ReadPixel(89, 79), 0x00FFFF);
    EXPECT_EQ(ReadPixel(49, 60), kGrey);
    EXPECT_EQ(ReadPixel(90, 79), kGrey);
    EXPECT_EQ(ReadPixel(50, 80), kGrey);

    // Zoom 2 about the centre: a 4 × 4 sprite at (200, 200) covers 198..205.
    BlitSpriteZoomed(10, 200, 200, 2, 2);
    EXPECT_EQ(ReadPixel(198, 198), 0x0000FF);
    EXPECT_EQ(ReadPixel(205, 205), 0x00FFFF);
    EXPECT_EQ(ReadPixel(197, 198), kGrey);
    EXPECT_EQ(ReadPixel(206, 205), kGrey);
}

TEST_F(SpriteTest, RotationTurnsCounterClockwiseAboutTheCentre) {
    Picture picture = Filled(16, 16, {255, 0, 0, 255});  // top half red, bottom half blue
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.at(x, y) = {0, 0, 255, 255};
    }
    Load(11, picture);
    SetSmoothing(0);
    FillRectangle(0, 0, 640, 480, kGrey);
    // The 16 × 16 sprite at (100, 100) covers 100..115 and turns about (108, 108).
    RotateSprite(11, 100, 100, 90);
    // Counter-clockwise by 90 degrees: the top half is now on the left.
    EXPECT_EQ(ReadPixel(102, 108), 0x0000FF);
    EXPECT_EQ(ReadPixel(113, 108), 0xFF0000);
    // Angle 0 and scale 2 give a 32 × 32 square over 292..323, so (293, 93) is in the red top half
    // and (322, 122) in the blue bottom half.
    BlitSpriteRotatedScaled(11, 300, 100, 0, 2);  // 32 × 32 about (308, 108)
    EXPECT_EQ(ReadPixel(293, 93), 0x0000FF);
    EXPECT_EQ(ReadPixel(322, 122), 0xFF0000);
    EXPECT_EQ(ReadPixel(291, 91), kGrey);
}

TEST_F(SpriteTest, FillRectangleSpansNegativeSizesBackFromTheCorner) {
    // The span ends on the corner, so x runs 8..10 and y runs 9..10. 65280 is 0x00FF00, and 0 is
    // the black clear.
    FillRectangle(10, 10, -3, -2, 0x00FF00);
    for (int x = 6; x <= 12; ++x) {
        for (int y = 7; y <= 11; ++y) {
            const bool inside = x >= 8 && x <= 10 && y >= 9 && y <= 10;
            EXPECT_EQ(ReadPixel(x, y), inside ? 65280 : 0) << x << ", " << y;
        }
    }
    // A zero width or height draws nothing at all.
    FillRectangle(30, 30, 0, 5, 0xFFFFFF);
    FillRectangle(30, 30, 5, 0, 0xFFFFFF);
    EXPECT_EQ(ReadPixel(30, 30), 0);
}

TEST_F(SpriteTest, PointsAndLinesIncludeBothEnds) {
    DrawPoint(5, 6, 0x123456);
    EXPECT_EQ(ReadPixel(5, 6), 0x123456);
    // Both end pixels are drawn, so a line from x 20 to 30 covers 11 pixels.
    DrawLineSegment(20, 20, 30, 20, 0xFFFFFF);
    EXPECT_EQ(ReadPixel(20, 20), 0xFFFFFF);
    EXPECT_EQ(ReadPixel(25, 20), 0xFFFFFF);
    EXPECT_EQ(ReadPixel(30, 20), 0xFFFFFF);
    EXPECT_EQ(ReadPixel(31, 20), 0);
}

TEST_F(SpriteTest, PrimitivesInTheTransparentColourDrawNothing) {
    // Opaque and both blended modes are tried. In each, primitives in the key colour leave the
    // grey alone.
    for (double mode : {0.0, -1.0, 1.0}) {
        SCOPED_TRACE(mode);
        SetBlendMode(0);
        FillRectangle(0, 0, 50, 50, kGrey);
        SetBlendMode(mode);
        FillRectangle(10, 10, 5, 5, kPink);
        DrawPoint(30, 30, kPink);
        DrawLineSegment(0, 40, 49, 40, kPink);
        EXPECT_EQ(ReadPixel(12, 12), kGrey);
        EXPECT_EQ(ReadPixel(30, 30), kGrey);
        EXPECT_EQ(ReadPixel(20, 40), kGrey);
    }
}

TEST_F(SpriteTest, TheAlternateTextureIsASquareMipChainBuiltFromThePicture) {
    Picture picture = Filled(32, 16, {255, 0, 0, 255});  // left half red, right half blue
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) picture.at(x, y) = {0, 0, 255, 255};
    }
    VarArray<int32_t> pixels = ArrayOf(picture);
    // A 32 × 16 picture with a red left half and a blue right half.
    ASSERT_EQ(SpriteFromArray(pixels, 12, 32, 16), 1);
    const uint32_t alternate = screen().Sprite(12).alternateTexture;
    ASSERT_NE(alternate, 0u);
    glBindTexture(GL_TEXTURE_2D, alternate);
    // The texture was bound directly in GL, so the screen is told to drop what it holds about the
    // texture state.
    screen().ForgetTextureState();
    GLint minification = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
    EXPECT_EQ(minification, GL_LINEAR_MIPMAP_LINEAR);
    // 32 × 16 squashed to 16 × 16, then 8, 4, 2, 1.
    for (int level = 0, side = 16; level <= 4; ++level, side /= 2) {
        SCOPED_TRACE(level);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        std::vector<uint8_t> texels(static_cast<size_t>(side * side * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        if (side >= 2) {
            // Halves stay apart: the left column red, the right column blue.
            EXPECT_EQ(texels[0], 255);
            EXPECT_EQ(texels[2], 0);
            // Byte (side − 1) × 4 is the last texel of the top row.
            EXPECT_EQ(texels[static_cast<size_t>(side - 1) * 4], 0);
            EXPECT_EQ(texels[static_cast<size_t>(side - 1) * 4 + 2], 255);
        } else {
            // The last texel: the red texel weighted highest, with its blue right neighbour
            // and red lower neighbour.
            EXPECT_EQ(texels[0], (2 * 255 + 0 + 255) / 4);
            EXPECT_EQ(texels[2], 255 / 4);
            EXPECT_EQ(texels[3], 255);
        }
    }
    // The first font slot has no alternate texture.
    EXPECT_EQ(screen().Sprite(kFirstFontSpriteSlot).alternateTexture, 0u);
}

TEST_F(SpriteTest, SpritesOverlappingOnlyInTransparentPixelsDoNotCollide) {
    Picture halfOpaque = Filled(8, 8, {255, 255, 255, 255});  // left half opaque
    for (int y = 0; y < 8; ++y) {
        // Alpha 0 in columns 4..7 clears the right half.
        for (int x = 4; x < 8; ++x) halfOpaque.at(x, y).a = 0;
    }
    VarArray<int32_t> pixels = ArrayOf(halfOpaque);
    ASSERT_EQ(SpriteFromArray(pixels, 13, 8, 8), 1);
    ASSERT_EQ(SpriteFromArray(pixels, 14, 8, 8), 1);
    EXPECT_EQ(SpritesCollide(13, 0, 0, 14, 4, 0), 0);   // only the clear half of 13 overlaps
    EXPECT_EQ(SpritesCollide(13, 0, 0, 14, 3, 0), 1);   // one opaque column in common
    EXPECT_EQ(SpritesCollide(13, 0, 0, 14, 0, 8), 0);   // rectangles only touch
    EXPECT_EQ(SpritesCollide(13, 4, 3, 14, 0, 0), 0);   // 14's clear half under 13's opaque half
    EXPECT_EQ(SpritesCollide(13, 0, 0, 15, 0, 0), 0);   // an empty slot

    // Frames: a 16 × 8 sprite in two 8 × 8 frames, frame 0 opaque, frame 1 clear.
    Picture twoFrames = Filled(16, 8, {255, 255, 255, 255});
    for (int y = 0; y < 8; ++y) {
        for (int x = 8; x < 16; ++x) twoFrames.at(x, y).a = 0;
    }
    VarArray<int32_t> framePixels = ArrayOf(twoFrames);
    ASSERT_EQ(SpriteFromArray(framePixels, 15, 16, 8), 1);
    // An 8 × 8 grid on the 16 × 8 picture makes two frames: frame 0 opaque and frame 1 clear.
    SetSpriteFrameGrid(15, 8, 8);
    EXPECT_EQ(AnimFramesCollide(15, 0, 0, 0, 13, 0, 0, 0), 1);
    EXPECT_EQ(AnimFramesCollide(15, 1, 0, 0, 13, 0, 0, 0), 0);
    EXPECT_EQ(AnimFramesCollide(15, 7, 0, 0, 13, 0, 0, 0), 0);  // beyond the picture: clear
}

TEST_F(SpriteTest, PolygonsDrawColouredAndTexturedStrips) {
    // Slot -1 gives an untextured polygon coloured only by its vertices; 0x0000FF is red.
    StartPolygon(-1, 0);
    PolygonVertex(10, 10, 0, 0, 0x0000FF);
    PolygonVertex(30, 10, 0, 0, 0x0000FF);
    PolygonVertex(30, 30, 0, 0, 0x0000FF);
    PolygonVertex(10, 30, 0, 0, 0x0000FF);
    EndPolygon();
    EXPECT_EQ(ReadPixel(20, 20), 0x0000FF);

    const Picture picture = Gradient(8, 8);
    Load(16, picture);
    SetSmoothing(0);
    StartPolygon(16, 2);
    PolygonNewStrip();  // before any vertex: nothing
    // The vertex order (0,0), (0,8), (8,0), (8,8) makes a strip of two triangles covering the 8 ×
    // 8 square. Texture coordinates are in picture pixels.
    PolygonVertex(100, 100, 0, 0, 0xFFFFFF);
    PolygonVertex(100, 108, 0, 8, 0xFFFFFF);
    PolygonVertex(108, 100, 8, 0, 0xFFFFFF);
    PolygonVertex(108, 108, 8, 8, 0xFFFFFF);
    // A new strip starts apart from the last, so no triangles bridge the two squares.
    PolygonNewStrip();
    PolygonVertex(200, 100, 0, 0, 0xFFFFFF);
    PolygonVertex(200, 108, 0, 8, 0xFFFFFF);
    PolygonVertex(208, 100, 8, 0, 0xFFFFFF);
    PolygonVertex(208, 108, 8, 8, 0xFFFFFF);
    EndPolygon();
    ExpectPictureAt(picture, 100, 100);
    ExpectPictureAt(picture, 200, 100);
    EXPECT_EQ(ReadPixel(150, 104), 0);  // the joint draws nothing
}

// A picture whose every pixel says where it is.
Rgba BackgroundPixel(int x, int y) {
    // Channels wrap at 256. The colour still changes from pixel to pixel, so a misplaced tile
    // shows.
    return {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3), static_cast<uint8_t>((x + y) / 8), 255};
}

TEST_F(SpriteTest, ABackgroundOf1000By600IsCutInto2By2Tiles) {
    // At 1000 × 600 the picture needs two tiles across and two down.
    Picture picture = Filled(1000, 600, {});
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1000; ++x) picture.at(x, y) = BackgroundPixel(x, y);
    }
    LoadBackground(VarString(Write("big.bmp", MakeBmp(picture)).c_str()));
    ASSERT_EQ(Errors().errorCode, 0);
    const BackgroundSlot& background = screen().Background(0);
    EXPECT_EQ(background.columns, 2);
    EXPECT_EQ(background.rows, 2);
    EXPECT_EQ(background.tiles[1][1].textureWidth, 512);
    EXPECT_EQ(background.tiles[1][1].usedHeight, 512);

    // The picture is larger than the screen: look at it through a projection moved up
    // and left, so every tile's corners come into view.
    for (const auto& origin : {std::pair{0, 0}, std::pair{-400, -200}}) {
        // The second origin moves the view 400 left and 200 up. For example, picture point (999,
        // 599) then lands on screen at (599, 399).
        screen().Setup2DProjection(origin.first, origin.second, 1280, 1024);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawBackground(0);
        const int points[][2] = {{0, 0}, {511, 0}, {512, 0}, {511, 479}, {639, 479}, {512, 511}, {400, 512},
                                 {999, 599}, {600, 550}, {401, 201}};
        for (const auto& p : points) {
            const int screenX = p[0] + origin.first, screenY = p[1] + origin.second;
            // Points that land outside the 640 × 480 window cannot be read back and are skipped.
            if (screenX < 0 || screenY < 0 || screenX >= 640 || screenY >= 480) continue;
            EXPECT_EQ(ReadPixel(screenX, screenY), Packed(BackgroundPixel(p[0], p[1]))) << p[0] << ", " << p[1];
        }
    }
    // Setting a clear colour also drops the background, which leaves it with no tiles.
    SetClearColour(0);
    EXPECT_EQ(screen().Background(0).columns, 0);
}

TEST_F(SpriteTest, EveryFrameStartsOnTheBackgroundAndFadesEndOnTheNewPicture) {
    // Blue 200 packs to 0xC80000. PresentFrame starts the next frame on the background.
    LoadBackground(VarString(Write("first.bmp", MakeBmp(Filled(32, 32, {0, 0, 200, 255}))).c_str()));
    PresentFrame();
    EXPECT_EQ(ReadPixel(5, 5), 0xC80000);
    FadeToBackground(VarString(Write("second.png", MakePng(Filled(32, 32, {0, 150, 0, 255}))).c_str()), 40);
    EXPECT_EQ(Errors().errorCode, 0);
    // Once the fade has ended, background slots 1 and 2 are left empty.
    EXPECT_EQ(screen().Background(1).columns, 0);
    EXPECT_EQ(screen().Background(2).columns, 0);
    // Green 150 packs to 0x009600, and the new picture is already on screen when the fade returns.
    EXPECT_EQ(ReadPixel(5, 5), 0x009600);
    PresentFrame();
    EXPECT_EQ(ReadPixel(5, 5), 0x009600);

    LoadBackground(VarString((folder_ / "missing.png").c_str()));
    // A failed load gives error 3 and also empties background 0, so the next frame shows only the
    // black clear.
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(screen().Background(0).columns, 0);
    PresentFrame();
    EXPECT_EQ(ReadPixel(5, 5), 0);
}

}  // namespace
}  // namespace corvid::testing
