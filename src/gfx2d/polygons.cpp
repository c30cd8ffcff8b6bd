// Textured and coloured polygons: vertices are collected between StartPolygon and
// EndPolygon and drawn as one client-array call, strips joined by doubled vertices.
#include <cstddef>
#include <vector>

#include "corvid/gfx2d.h"
#include "gfx2d/sprite_slots.h"
#include "platform/gl.h"

namespace corvid {
namespace {

// Reserved at each StartPolygon; clear() keeps the capacity, so later polygons rarely reallocate.
constexpr size_t kInitialVertexCapacity = 512;
// Packed white: a vertex of this colour keeps its default 255s and does not mark the list as
// coloured.
constexpr uint32_t kWhite = 0xFFFFFF;

// The layout is read in place by glVertexPointer, glTexCoordPointer and glColorPointer at their
// field offsets.
struct PolygonVertexRecord {
    float x, y, u, v;
    uint8_t red, green, blue, alpha;
};
static_assert(sizeof(PolygonVertexRecord) == 20, "the arrays are read with a stride of 20 bytes");

// One list is shared by every call from StartPolygon through EndPolygon.
struct PolygonList {
    std::vector<PolygonVertexRecord> vertices;
    int32_t slot = -1;  // negative: untextured
    GLenum mode = GL_TRIANGLE_FAN;
    bool coloursUsed = false;
    // Set by PolygonNewStrip; makes the next vertex go in twice.
    bool newStripPending = false;
};

PolygonList& Polygon() {
    static PolygonList list;
    return list;
}

}  // namespace

void StartPolygon(int32_t slot, int32_t mode) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    PolygonList& polygon = Polygon();
    // A slot past the last sprite slot sets error code 7 and the polygon is drawn untextured.
    if (slot >= kSpriteSlotCount) {
        SetErrorCode(7);
        slot = -1;
    }
    polygon.slot = slot < 0 ? -1 : slot;
    polygon.vertices.clear();
    polygon.vertices.reserve(kInitialVertexCapacity);
    polygon.coloursUsed = false;
    polygon.newStripPending = false;
    // 1 gives triangles, 2 a strip, any other value a fan.
    polygon.mode = mode == 1 ? GL_TRIANGLES : mode == 2 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
    if (screen->GLReady()) screen->BindSlots(polygon.slot, -1, false);
}

void PolygonVertex(double x, double y, double textureX, double textureY, int32_t colour) {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    PolygonList& polygon = Polygon();
    PolygonVertexRecord vertex{static_cast<float>(x), static_cast<float>(y), 0, 0, 255, 255, 255, 255};
    if (polygon.slot >= 0) {
        // Picture pixels from the top left; the texture holds the picture upside down.
        const SpriteSlot& sprite = screen->Sprite(polygon.slot);
        vertex.u = static_cast<float>(textureX / sprite.textureWidth);
        // Example: imageHeight 100 in a 128-high texture: textureY 0 gives v = 100/128 ≈ 0.78, and
        // textureY 100 gives 0.
        vertex.v = static_cast<float>((sprite.imageHeight - textureY) / sprite.textureHeight);
    }
    const auto packed = static_cast<uint32_t>(colour);
    if (packed != kWhite) {
        polygon.coloursUsed = true;
        // Red is the low byte of the packed colour.
        vertex.red = static_cast<uint8_t>(packed);
        vertex.green = static_cast<uint8_t>(packed >> 8);
        vertex.blue = static_cast<uint8_t>(packed >> 16);
    }
    if (packed == screen->spriteTransparentColour) {
        vertex.alpha = 0;
    } else if (screen->currentAlpha != 1.0f) {
        // currentAlpha 0.5 gives 127.5, cut to 127.
        vertex.alpha = static_cast<uint8_t>(static_cast<int>(screen->currentAlpha * 255.0f));
    }
    polygon.vertices.push_back(vertex);
    // The second copy of the first vertex after PolygonNewStrip; with the copy of the previous
    // last vertex this gives A A B B between the strips.
    if (polygon.newStripPending) {
        polygon.vertices.push_back(vertex);
        polygon.newStripPending = false;
    }
}

void PolygonNewStrip() {
    PolygonList& polygon = Polygon();
    // An empty list has nothing to join, and a second call before the next vertex adds no further
    // copy.
    if (polygon.vertices.empty() || polygon.newStripPending) return;
    // The repeated vertices join the strips with triangles of no area.
    polygon.vertices.push_back(polygon.vertices.back());
    polygon.newStripPending = true;
}

void EndPolygon() {
    OpenGLDidovodi* screen = Screen();
    if (screen == nullptr || !screen->GLReady()) return;
    PolygonList& polygon = Polygon();
    // EndPolygon does not clear the vertices; StartPolygon does.
    if (polygon.vertices.empty()) return;
    const bool textured = polygon.slot >= 0;
    // The binding may have changed since StartPolygon.
    screen->BindSlots(polygon.slot, -1, false);
    if (textured) screen->PrepareBoundTexture(GL_CLAMP_TO_EDGE);
    const auto* first = reinterpret_cast<const uint8_t*>(polygon.vertices.data());
    constexpr GLsizei stride = sizeof(PolygonVertexRecord);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, first);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, first + offsetof(PolygonVertexRecord, u));
    }
    // Without colours or a global alpha the colour array stays off and the current GL colour
    // applies to every vertex.
    const bool coloured = polygon.coloursUsed || screen->currentAlpha != 1.0f;
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, first + offsetof(PolygonVertexRecord, red));
        glShadeModel(GL_SMOOTH);
        glEnable(GL_DITHER);
    }
    glDrawArrays(polygon.mode, 0, static_cast<GLsizei>(polygon.vertices.size()));
    // All three arrays are disabled whether or not they were enabled, and shading, dither and
    // colour go back to flat, off and white at the current alpha for later drawing.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(GL_FLAT);
    glDisable(GL_DITHER);
    glColor4f(1, 1, 1, screen->currentAlpha);
}

}  // namespace corvid
