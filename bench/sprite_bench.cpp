// corvid-sprite-bench: how many 32 × 32 alpha-blended sprites BlitSprite draws per 60 fps
// frame at 640 × 480, and beside it the fill limit: the same scene as one client-array
// draw call on the same window (same depth and stencil buffers). The SFML reference is a
// program of its own (sfml_sprite_bench.cpp); bench/run-sprite-bench.sh runs both.
//
// Each road draws frames of N sprites (clear, draw, swap, finish); the count per frame is
// N × 16.667 ms / the quickest frame's time, frame overhead included.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corvid.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/gl.h"
#include "sprite_bench_scene.h"

using namespace corvid;

void ProjectSetup() {
    Settings().windowWidth = kBenchWidth;
    Settings().windowHeight = kBenchHeight;
    Settings().frameRate = 0;
    Settings().projectName = "Sprite bench";
}

const RoutineEntry RoutineTable[] = {{nullptr, nullptr}};

namespace {

constexpr int kSlot = 1;
constexpr int kSecondSlot = 2;

void EndFrame() {
    Screen()->Window()->Swap();
    glFinish();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Our command, one call per sprite.
void DrawWithBlitSprite(const std::vector<SpritePosition>& positions, int count) {
    for (int i = 0; i < count; ++i) BlitSprite(kSlot, positions[static_cast<size_t>(i)].x, positions[static_cast<size_t>(i)].y);
}

// The same, alternating between two textures (every sprite re-binds).
void DrawAlternatingTextures(const std::vector<SpritePosition>& positions, int count) {
    for (int i = 0; i < count; ++i) {
        BlitSprite(i % 2 == 0 ? kSlot : kSecondSlot, positions[static_cast<size_t>(i)].x,
                   positions[static_cast<size_t>(i)].y);
    }
}

// The fill limit: every quad of the scene in one client-array call, same texture and state.
std::vector<float> g_vertices, g_coordinates;
void DrawAsOneArray(const std::vector<SpritePosition>& positions, int count) {
    g_vertices.clear();
    g_coordinates.clear();
    const SpriteSlot& sprite = Screen()->Sprite(kSlot);
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<float>(positions[static_cast<size_t>(i)].x);
        const auto y = static_cast<float>(positions[static_cast<size_t>(i)].y);
        const float w = kSpriteSide, h = kSpriteSide, hs = sprite.horizontalScale, vs = sprite.verticalScale;
        g_vertices.insert(g_vertices.end(), {x + w, y, x, y, x, y + h, x + w, y + h});
        g_coordinates.insert(g_coordinates.end(), {hs, vs, 0, vs, 0, 0, hs, 0});
    }
    Screen()->BindSlots(kSlot, -1, false);
    Screen()->PrepareBoundTexture(GL_REPEAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, g_vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, g_coordinates.data());
    glDrawArrays(GL_QUADS, 0, count * 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

using Road = void (*)(const std::vector<SpritePosition>&, int);

// The quickest frame of the series: other work on the machine only ever adds time, so
// the minimum is the steadiest estimate of what the drawing itself costs.
double MeasureFrameMs(Road road, const std::vector<SpritePosition>& positions, int count) {
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        road(positions, count);
        EndFrame();
    }
    double quickest = 1e9;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        const double start = ReadTimerMs();
        road(positions, count);
        EndFrame();
        quickest = std::min(quickest, ReadTimerMs() - start);
    }
    return quickest;
}

void Report(const char* name, Road road, const std::vector<SpritePosition>& positions) {
    std::vector<double> counts;
    for (int run = 0; run < kRuns; ++run) counts.push_back(SpritesPerFrame(MeasureFrameMs(road, positions, kSceneCount)));
    std::sort(counts.begin(), counts.end());
    std::printf("%-44s %6.0f sprites per 60 fps frame (best of %d runs; worst %.0f)\n", name, counts.back(), kRuns,
                counts.front());
    std::fflush(stdout);
}

}  // namespace

void MainRoutine() {
    const std::vector<uint32_t> pixels = SpritePixels(0);
    const std::vector<uint32_t> otherPixels = SpritePixels(1);
    VarArray<int32_t> array;
    ArrayDim(array, kSpriteSide * kSpriteSide);
    for (int i = 0; i < kSpriteSide * kSpriteSide; ++i) ArrayAt(array, i) = static_cast<int32_t>(pixels[static_cast<size_t>(i)]);
    SpriteFromArray(array, kSlot, kSpriteSide, kSpriteSide);
    for (int i = 0; i < kSpriteSide * kSpriteSide; ++i) ArrayAt(array, i) = static_cast<int32_t>(otherPixels[static_cast<size_t>(i)]);
    SpriteFromArray(array, kSecondSlot, kSpriteSide, kSpriteSide);
    SetClearColour(0x402010);
    SetBlendMode(-1);
    const std::vector<SpritePosition> positions = SpritePositions(kSceneCount);

    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    std::printf("renderer: %s; our window: depth %d, stencil %d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                depthBits, stencilBits);
    Report("Corvid BlitSprite", DrawWithBlitSprite, positions);
    Report("fill limit (one client-array draw call)", DrawAsOneArray, positions);
    Report("Corvid BlitSprite, two textures alternating", DrawAlternatingTextures, positions);
    EndProgram();
}
