// The screen object on a real window and GL context: the 2D projection, the clear colour
// and screen-mode bookkeeping, read back from GL.
#include <gtest/gtest.h>

#include "gfx2d/gl_extension_table.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"
#include "support/screen_suite.h"

namespace corvid::testing {
namespace {

// The suite provides the screen object; screen() only shortens the access.
class ScreenTest : public ScreenSuite {
protected:
    OpenGLDidovodi& screen() { return *Screen(); }
};

TEST_F(ScreenTest, CreatesAHiddenWindowWithContextAndExtensions) {
    EXPECT_TRUE(screen().GLReady());
    // The suite's window is 640 × 480 and starts hidden.
    EXPECT_EQ(screen().Width(), 640);
    EXPECT_EQ(screen().Height(), 480);
    EXPECT_FALSE(screen().Window()->Visible());
    EXPECT_TRUE(screen().BgraUploadSupported());
    EXPECT_NE(GLExtensions().glActiveTextureARB, nullptr);
    EXPECT_NE(GLExtensions().glGenFramebuffersEXT, nullptr);
}

TEST_F(ScreenTest, ProjectionCountsYFromTheTopAndZeroSizeMeansWholeScreen) {
    // GL counts viewport rows from the bottom, so a box 20 from the top and 50 high starts at 480
    // − 20 − 50 = 410.
    screen().Setup2DProjection(10, 20, 100, 50);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 410);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_EQ(viewport[3], 50);

    // A zero width and height take the whole screen, and the stored Viewport() agrees with GL.
    screen().Setup2DProjection(0, 0, 0, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_EQ(screen().Viewport()[2], 640);
}

TEST_F(ScreenTest, ClearColourIsPackedRedFirstAndMinusOneStopsClearing) {
    screen().SetClearColour(0x00FF8040);  // red 0x40, green 0x80, blue 0xFF
    unsigned char pixel[4] = {};
    // The pixel already shows the new colour, so setting the clear colour also clears at once.
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0x40);
    EXPECT_EQ(pixel[1], 0x80);
    EXPECT_EQ(pixel[2], 0xFF);
    // -1 turns off clearing after each swap, and any real colour such as 0 turns it back on.
    screen().SetClearColour(-1);
    EXPECT_FALSE(screen().ClearAfterSwap());
    screen().SetClearColour(0);
    EXPECT_TRUE(screen().ClearAfterSwap());
}

TEST_F(ScreenTest, ApplyScreenModeKeepsStoredSizesGivenAsZero) {
    // Zero width and height keep the 640 × 480 already stored. The call also shows the window,
    // which HideScreen then hides again.
    screen().ApplyScreenMode(0, 0, 0, false);
    EXPECT_EQ(screen().Width(), 640);
    EXPECT_EQ(screen().Height(), 480);
    EXPECT_TRUE(screen().Window()->Visible());
    EXPECT_FALSE(screen().FullScreen());
    screen().HideScreen();
    EXPECT_FALSE(screen().Window()->Visible());
}

TEST_F(ScreenTest, FrameRateSetsTheInterval) {
    // The rate is cut to a whole 59 before dividing, giving 1000/59 ms. A zero rate gives an
    // interval of 2.0 ms.
    screen().SetFrameRate(59.9);
    EXPECT_DOUBLE_EQ(screen().FrameInterval(), 1000.0 / 59);
    screen().SetFrameRate(0);
    EXPECT_DOUBLE_EQ(screen().FrameInterval(), 2.0);
}

}  // namespace
}  // namespace corvid::testing
