// The scene both sprite benchmarks draw: one 32 × 32 sprite with a soft round alpha edge,
// at the same pseudo-random positions on a 640 × 480 window, alpha-blended.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int kBenchWidth = 640;
constexpr int kBenchHeight = 480;
constexpr int kSpriteSide = 32;
constexpr int kSceneCount = 4000;  // sprites drawn per measured frame
constexpr int kWarmUpFrames = 10;
constexpr int kMeasuredFrames = 60;
constexpr int kRuns = 5;

struct SpritePosition {
    int x, y;
};

// RGBA pixels, red in the low byte and alpha in the high byte (little-endian RGBA bytes).
inline std::vector<uint32_t> SpritePixels(int variant) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            const double dx = x - 15.5, dy = y - 15.5;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const double alpha = distance < 12 ? 1.0 : distance < 16 ? (16 - distance) / 4 : 0.0;
            const uint32_t red = variant == 0 ? 240u : 40u, green = static_cast<uint32_t>(8 * x), blue = static_cast<uint32_t>(8 * y);
            pixels.push_back(red | (green << 8) | (blue << 16) | (static_cast<uint32_t>(alpha * 255) << 24));
        }
    }
    return pixels;
}

// Sprites per 60 fps frame at the rate a frame of kSceneCount sprites took.
inline double SpritesPerFrame(double frameMs) { return kSceneCount * (1000.0 / 60.0) / frameMs; }

inline std::vector<SpritePosition> SpritePositions(int count) {
    std::vector<SpritePosition> positions;
    uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>((state >> 8) % (kBenchWidth - kSpriteSide));
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>((state >> 8) % (kBenchHeight - kSpriteSide));
        positions.push_back({x, y});
    }
    return positions;
}
