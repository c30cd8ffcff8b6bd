// Off-screen targets on a real window and GL context, with framebuffer objects and with
// their entry points switched off (the emulated road), read back with ReadPixel.
#include <gtest/gtest.h>

#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "gfx2d/gl_extension_table.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"
#include "support/screen_suite.h"

namespace corvid::testing {
namespace {

// Colours are packed with red in the low byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
// All three channels are 100, the grey that SetUp clears the screen to, so it is the screen's
// untouched colour.
constexpr int32_t kGrey = 0x646464;

// The bool parameter picks the road. True keeps the driver's framebuffer-object entry points.
// False nulls them so the emulated road is taken.
class OffscreenTest : public ScreenSuiteOf<::testing::TestWithParam<bool>> {
protected:
    void SetUp() override {
        // The whole table is copied before any entry is nulled, so TearDown can put back the
        // driver's real entry points for later tests.
        saved_ = GLExtensions();
        if (!GetParam()) {
            GLExtensionTable& gl = GLExtensions();
            gl.glBindRenderbufferEXT = nullptr;
            gl.glDeleteRenderbuffersEXT = nullptr;
            gl.glGenRenderbuffersEXT = nullptr;
            gl.glRenderbufferStorageEXT = nullptr;
            gl.glBindFramebufferEXT = nullptr;
            gl.glDeleteFramebuffersEXT = nullptr;
            gl.glGenFramebuffersEXT = nullptr;
            gl.glCheckFramebufferStatusEXT = nullptr;
            gl.glFramebufferTexture2DEXT = nullptr;
            gl.glFramebufferRenderbufferEXT = nullptr;
            gl.glGetFramebufferAttachmentParameterivEXT = nullptr;
        } else if (GLExtensions().glGenFramebuffersEXT == nullptr) {
            // The framebuffer road cannot run without the driver's entry point, so the test is
            // skipped rather than failed.
            GTEST_SKIP() << "the driver offers no framebuffer objects";
        }
        // A zero size gives a projection over the whole screen.
        Screen()->Setup2DProjection(0, 0, 0, 0);
        SetBlendMode(0);
        SetTransparentColour(0x8000FF);
        // Clear to 100/255 grey, which reads back as kGrey.
        glClearColor(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Each test starts with no error code left over from an earlier one.
        ClearErrorCode();
    }
    void TearDown() override {
        // Drawing goes back to the screen before the table is restored, so a failing test does not
        // leave a target selected.
        SelectOffscreen(-1);
        GLExtensions() = saved_;
    }

    GLExtensionTable saved_;
};

TEST_P(OffscreenTest, DrawingLandsInTheSpriteAndNotOnTheScreen) {
    // Target 0 draws into sprite slot 100 at 200 × 100. The texture is rounded up to the powers of
    // two 256 × 128, and both scales come to 200/256 = 100/128 = 0.78125.
    CreateOffscreen(0, 100, 200, 100);
    const SpriteSlot& sprite = Screen()->Sprite(100);
    EXPECT_EQ(sprite.imageWidth, 200);
    EXPECT_EQ(sprite.imageHeight, 100);
    EXPECT_EQ(sprite.textureWidth, 256);
    EXPECT_EQ(sprite.textureHeight, 128);
    EXPECT_FLOAT_EQ(sprite.horizontalScale, 0.78125f);
    EXPECT_FLOAT_EQ(sprite.verticalScale, 0.78125f);
    // The target's own width is non-zero only on the framebuffer road; on the emulated road it
    // stays zero.
    EXPECT_EQ(Screen()->Offscreen(0).width != 0, GetParam());

    SelectOffscreen(0);
    EXPECT_EQ(Screen()->currentOffscreenTarget, 0);
    // The rectangle covers x 10..39 and y 20..59, so (39, 59) is its last pixel and (40, 60) lies
    // outside.
    FillRectangle(10, 20, 30, 40, kRed);
    // y counts from the target's top.
    EXPECT_EQ(ReadPixel(10, 20), kRed);
    EXPECT_EQ(ReadPixel(39, 59), kRed);
    EXPECT_NE(ReadPixel(40, 60), kRed);
    SelectOffscreen(-1);
    EXPECT_EQ(Screen()->currentOffscreenTarget, -1);
    // After leaving the target, the screen is still grey at the rectangle's points, at the
    // target's corners and beyond its size.
    for (const auto& [x, y] : {std::pair{10, 20}, {39, 59}, {0, 0}, {199, 99}, {300, 300}}) {
        EXPECT_EQ(ReadPixel(x, y), kGrey) << x << ", " << y;
    }

    // Drawing continues on the target's previous picture.
    SelectOffscreen(0);
    // A second fill after reselecting, at x 100..104 and y 80..84.
    FillRectangle(100, 80, 5, 5, kBlue);
    SelectOffscreen(-1);
    EXPECT_EQ(ReadPixel(12, 22), kGrey);

    // The sprite's top-left lands at (300, 200). The red rectangle appears at 310..339 × 220..259
    // and the later blue one at (400, 280), so both drawings survived.
    BlitSprite(100, 300, 200);
    EXPECT_EQ(ReadPixel(310, 220), kRed);
    EXPECT_EQ(ReadPixel(339, 259), kRed);
    EXPECT_EQ(ReadPixel(400, 280), kBlue);
    EXPECT_EQ(ReadPixel(309, 220), kGrey);  // the rest of the sprite is transparent
    EXPECT_EQ(ReadPixel(340, 260), kGrey);
}

TEST_P(OffscreenTest, TheFrameEndAndOtherNumbersLeaveTheTarget) {
    CreateOffscreen(1, 101, 20, 20);
    SelectOffscreen(1);
    ASSERT_EQ(Screen()->currentOffscreenTarget, 1);
    // Ending a frame drops the selected target.
    Screen()->SwapAndPace(nullptr);
    EXPECT_EQ(Screen()->currentOffscreenTarget, -1);

    SelectOffscreen(1);
    // 32 is not a valid target number, so the screen is selected instead of keeping target 1.
    SelectOffscreen(32);
    EXPECT_EQ(Screen()->currentOffscreenTarget, -1);
    CreateOffscreen(32, 102, 20, 20);  // ignored
    // Slot 102 got no picture, which shows the create call for target 32 made nothing.
    EXPECT_EQ(Screen()->Sprite(102).imageWidth, 0);
    SelectOffscreen(5);  // never made: nothing to draw into
    EXPECT_EQ(Screen()->currentOffscreenTarget, -1);
}

// Each test runs twice, once per road, and the name suffix shows which.
INSTANTIATE_TEST_SUITE_P(Roads, OffscreenTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FramebufferObjects" : "Emulated";
                         });

}  // namespace
}  // namespace corvid::testing
