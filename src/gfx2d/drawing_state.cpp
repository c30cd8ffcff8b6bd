// The current font, which start-up and the text commands share (the program's background
// picture is drawn in backgrounds.cpp, the built-in font is made in built_in_font.cpp).
#include "gfx2d/drawing_state.h"

namespace corvid {

int32_t& CurrentFontIndex() {
    static int32_t current = 0;
    return current;
}

}  // namespace corvid
