// The program's background picture and the font table's start-up state.
#include "gfx2d/drawing_state.h"

#include "gfx2d/opengl_didovodi.h"

namespace corvid {

void DrawBackground(int32_t slot) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || slot < 0 || slot >= kBackgroundSlotCount) return;
    if (screen->Background(slot).columns == 0) return;
}

int32_t& CurrentFontIndex() {
    static int32_t current = 0;
    return current;
}

void InstallBuiltInFont(int32_t) {}

void LoadDefaultFont() {}

}  // namespace corvid
