// Untextured drawing (points, lines, filled rectangles), reading a pixel back, and the
// blend and smoothing switches.
#include <algorithm>
#include <cmath>

#include "corvid/gfx2d.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// Texturing off, the colour from the packed value (the sprite transparent colour draws
// with alpha 0), and the coordinates shifted so that integers hit pixel centres. The alpha
// test is left as the blend mode set it: in the opaque mode it is what keeps alpha-0
// drawing off the screen.
OpenGLDidovodi* BeginPrimitive(int32_t colour) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return nullptr;
    screen->DisableTexturing();
    const auto packed = static_cast<uint32_t>(colour);
    const uint8_t alpha = packed == screen->spriteTransparentColour
                              ? 0
                              : static_cast<uint8_t>(static_cast<int>(screen->currentAlpha * 255.0f));
    glColor4ub(static_cast<GLubyte>(packed), static_cast<GLubyte>(packed >> 8), static_cast<GLubyte>(packed >> 16),
               alpha);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0.0f);
    return screen;
}

void EndPrimitive(OpenGLDidovodi& screen) {
    glPopMatrix();
    glColor4f(1, 1, 1, screen.currentAlpha);
}

}  // namespace

void DrawPoint(int32_t x, int32_t y, int32_t colour) {
    OpenGLDidovodi* screen = BeginPrimitive(colour);
    if (screen == nullptr) return;
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    EndPrimitive(*screen);
}

void DrawLineSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    OpenGLDidovodi* screen = BeginPrimitive(colour);
    if (screen == nullptr) return;
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    // Lines leave out their last pixel; the point puts it in.
    glBegin(GL_POINTS);
    glVertex2i(x2, y2);
    glEnd();
    EndPrimitive(*screen);
}

void FillRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    if (width == 0 || height == 0) return;
    // A negative size spans back from the pixel after the corner: width -3 at x = 10
    // covers 8, 9 and 10.
    int64_t left = x, right = int64_t{x} + width;
    if (width < 0) {
        left = int64_t{x} + width + 1;
        right = int64_t{x} + 1;
    }
    int64_t top = y, bottom = int64_t{y} + height;
    if (height < 0) {
        top = int64_t{y} + height + 1;
        bottom = int64_t{y} + 1;
    }
    OpenGLDidovodi* screen = BeginPrimitive(colour);
    if (screen == nullptr) return;
    glBegin(GL_QUADS);
    glVertex2d(static_cast<double>(right), static_cast<double>(top));
    glVertex2d(static_cast<double>(left), static_cast<double>(top));
    glVertex2d(static_cast<double>(left), static_cast<double>(bottom));
    glVertex2d(static_cast<double>(right), static_cast<double>(bottom));
    glEnd();
    EndPrimitive(*screen);
}

int32_t ReadPixel(int32_t x, int32_t y) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return 0;
    int32_t height = screen->Height();
    // A framebuffer-object target holds its picture in the bottom-left corner of its
    // texture; an emulated one draws on the screen's top-left corner.
    if (screen->currentOffscreenTarget >= 0) {
        const OffscreenTarget& target = screen->Offscreen(screen->currentOffscreenTarget);
        if (target.width != 0) height = screen->Sprite(target.spriteSlot).imageHeight;
    }
    GLubyte pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return static_cast<int32_t>(uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8) | (uint32_t{pixel[2]} << 16));
}

void SetBlendMode(double mode) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return;
    if (mode > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive
        glDisable(GL_ALPHA_TEST);
        screen->currentAlpha = static_cast<float>(std::min(mode, 1.0));
    } else if (mode < 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        screen->currentAlpha = static_cast<float>(std::min(-mode, 1.0));
    } else {  // 0, and a mode that is not a number
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        screen->currentAlpha = 1.0f;
    }
    glColor4f(1, 1, 1, screen->currentAlpha);
}

void SetSmoothing(int32_t flag) {
    if (OpenGLDidovodi* screen = Screen()) screen->smoothFiltering = flag != 0 ? 1 : 0;
}

}  // namespace corvid
