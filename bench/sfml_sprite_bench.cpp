// corvid-sfml-sprite-bench: the reference for corvid-sprite-bench. The same scene drawn
// with SFML's sf::Sprite, one draw call per sprite, measured the same way.
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sprite_bench_scene.h"

namespace {

// Steady-clock milliseconds; only differences between two readings are used, so the clock's epoch
// does not matter.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Moves one sf::Sprite to each position and draws it, one draw call per sprite, then returns the
// quickest of the timed frames after untimed warm-up frames.
double MeasureFrameMs(sf::RenderWindow& window, sf::Sprite& sprite, const std::vector<SpritePosition>& positions,
                      int count) {
    auto frame = [&] {
        window.clear(sf::Color(0x10, 0x20, 0x40));
        for (int i = 0; i < count; ++i) {
            sprite.setPosition(static_cast<float>(positions[static_cast<size_t>(i)].x),
                               static_cast<float>(positions[static_cast<size_t>(i)].y));
            window.draw(sprite);
        }
        window.display();
        // Waits until the GPU has finished the frame, so the timing covers the drawing and not
        // just the handing over of commands.
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    // The quickest frame: other work on the machine only ever adds time.
    double quickest = 1e9;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const double start = NowMs();
        frame();
        quickest = std::min(quickest, NowMs() - start);
    }
    return quickest;
}

}  // namespace

int main() {
    sf::RenderWindow window(sf::VideoMode(kBenchWidth, kBenchHeight), "SFML sprite bench");
    // Without this, display() could wait for the screen's refresh and cap every frame at its
    // interval.
    window.setVerticalSyncEnabled(false);
    const std::vector<uint32_t> pixels = SpritePixels(0);
    sf::Image image;
    image.create(kSpriteSide, kSpriteSide, reinterpret_cast<const sf::Uint8*>(pixels.data()));
    sf::Texture texture;
    texture.loadFromImage(image);
    sf::Sprite sprite(texture);
    const std::vector<SpritePosition> positions = SpritePositions(kSceneCount);
    // Read so the depth and stencil buffers can be printed beside the results.
    const sf::ContextSettings settings = window.getSettings();

    std::vector<double> counts;
    for (int run = 0; run < kRuns; ++run) {
        // For example, 4000 sprites in 8 ms give 4000 × 16.667 / 8 ≈ 8333 sprites per frame.
        counts.push_back(SpritesPerFrame(MeasureFrameMs(window, sprite, positions, kSceneCount)));
    }
    // Ascending, so back() is the best run and front() the worst.
    std::sort(counts.begin(), counts.end());
    std::printf("%-44s %6.0f sprites per 60 fps frame (best of %d runs; worst %.0f) [SFML window: depth %u, stencil %u]\n",
                "SFML sf::Sprite", counts.back(), kRuns, counts.front(), settings.depthBits, settings.stencilBits);
    return 0;
}
