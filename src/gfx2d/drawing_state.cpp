// The font table's start-up state (the program's background picture is drawn in backgrounds.cpp).
#include "gfx2d/drawing_state.h"

#include "gfx2d/opengl_didovodi.h"

namespace corvid {

int32_t& CurrentFontIndex() {
    static int32_t current = 0;
    return current;
}

void InstallBuiltInFont(int32_t) {}

void LoadDefaultFont() {}

}  // namespace corvid
