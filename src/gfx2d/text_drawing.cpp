// Drawing text with the bitmap fonts: a whole text is one triangle strip from one shared
// vertex buffer, so printing costs one draw call whatever its length.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "corvid/gfx2d.h"
#include "gfx2d/bitmap_fonts.h"
#include "gfx2d/drawing_state.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// Position x, y, z followed by texture u, v. One packed array therefore serves both
// glVertexPointer and glTexCoordPointer, with sizeof(TextVertex) as the stride.
struct TextVertex {
    float x, y, z, u, v;
};

// Grows to the longest text printed and is kept for the next one.
std::vector<TextVertex>& TextVertexBuffer() {
    // A function-local static, made on first use and shared by every call for the rest of the
    // program.
    static std::vector<TextVertex> buffer;
    return buffer;
}

// The bytes up to the first zero byte: a text ends there.
std::string_view PrintedPart(std::string_view text) {
    const size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

// Returns 1 after drawing. Returns 0 when the printed part is empty, GL is not ready, the font
// index is out of range, or the font's sprite slot holds no picture. Font f lives in sprite slot
// kFirstFontSpriteSlot + f, so font 2 is slot 65506.
int32_t DrawTextQuads(int32_t font, std::string_view text, double x, double y, float z, bool proportional) {
    text = PrintedPart(text);
    if (text.empty()) return 0;
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady() || font < 0 || font >= kFontSlotCount) return 0;
    const int32_t slot = kFirstFontSpriteSlot + font;
    const SpriteSlot& sprite = screen->Sprite(slot);
    if (sprite.imageWidth <= 0 || sprite.imageHeight <= 0) return 0;

    std::vector<TextVertex>& vertices = TextVertexBuffer();
    // Each byte needs four vertices. The buffer never shrinks and is at least 512 vertices, so a
    // 10-byte text on a fresh buffer allocates 512 vertices, not 40.
    const size_t needed = 4 * text.size();
    if (vertices.size() < needed) vertices.resize(std::max<size_t>(needed, 512));

    // A picture taller than wide holds 16 rows of 16 glyphs (256 codes); otherwise it holds 8 rows
    // (128 codes), and codes 128 to 255 fold onto 0 to 127 through the modulo below.
    const bool tall = sprite.imageHeight > sprite.imageWidth;
    const int32_t glyphCount = tall ? 256 : 128;
    const int32_t lastRow = tall ? 15 : 7;
    // rowHeight and columnWidth are in texture coordinates: the scales give the picture's share of
    // the power-of-two texture, split into 16 columns and 8 or 16 rows. cellWidth is the fixed
    // advance in pixels.
    const float rowHeight = sprite.verticalScale / static_cast<float>(tall ? 16 : 8);
    const float cellWidth = static_cast<float>(sprite.imageWidth / 16);
    const float columnWidth = sprite.horizontalScale / 16.0f;

    float pen = static_cast<float>(std::ceil(x));
    const float top = static_cast<float>(std::ceil(y));
    const float bottom = top + static_cast<float>(FontCellHeight(font));
    size_t count = 0;
    for (const char byte : text) {
        const int32_t code = static_cast<unsigned char>(byte) % glyphCount;
        // Texture row 0 is the picture's bottom, so glyph row code/16 counts down from the top.
        // With 8 rows, code 65 is in row 4, whose bottom v is rowHeight * 3.
        const float vBottom = rowHeight * static_cast<float>(lastRow - code / 16);
        const float vTop = vBottom + rowHeight;
        float width = cellWidth, u0 = 0, u1 = 0;
        if (proportional) {
            const FontGlyph& glyph = screen->Glyph(font, code);
            width = glyph.width;
            u0 = glyph.u0;
            u1 = glyph.u1;
        } else {
            u0 = static_cast<float>(code % 16) * columnWidth;
            u1 = u0 + columnWidth;
        }
        // Each glyph adds bottom-left, top-left, bottom-right and top-right. The next glyph starts
        // at the same x, so the triangles joining two quads have zero area and the whole text
        // stays one strip.
        vertices[count++] = {pen, bottom, z, u0, vBottom};
        vertices[count++] = {pen, top, z, u0, vTop};
        vertices[count++] = {pen + width, bottom, z, u1, vBottom};
        vertices[count++] = {pen + width, top, z, u1, vTop};
        pen += width;
    }

    // Font textures keep the nearest filtering they were made with.
    screen->BindSlots(slot, -1, false);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The pointers refer into the static buffer, which outlives this call. Both client states are
    // switched off after drawing so that later draws do not pick up these arrays.
    glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices[0].u);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(count));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return 1;
}

// Uses the current font at depth 0; any nonzero proportional selects per-glyph widths.
int32_t DrawTextAt(const VarString& text, double x, double y, int32_t proportional) {
    return DrawTextQuads(CurrentFontIndex(), text.view(), x, y, 0.0f, proportional != 0);
}

// For fixed spacing the width is the byte count times the cell width, so 5 bytes with 8-pixel
// cells give 40. Otherwise it is the sum of glyph widths. Returns 0 without a screen or with an
// out-of-range font.
int32_t GetTextWidth(const VarString& text, int32_t proportional) {
    OpenGLDidovodi* screen = Screen();
    const int32_t font = CurrentFontIndex();
    if (screen == nullptr || font < 0 || font >= kFontSlotCount) return 0;
    const std::string_view printed = text.view();
    if (proportional == 0) return static_cast<int32_t>(printed.size()) * FontCellWidth(font);
    int32_t width = 0;
    for (const char byte : printed) width += screen->Glyph(font, static_cast<unsigned char>(byte)).width;
    return width;
}

}  // namespace corvid
