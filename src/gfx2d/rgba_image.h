// A decoded picture: RGBA bytes, rows from the top down. Every image reader fills one and
// texture creation consumes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvid {

// The largest side a picture may have. Readers refuse anything bigger before allocating,
// so a header that lies about its size cannot make us reserve gigabytes.
constexpr int32_t kMaxImageSide = 16384;

// "No colour key": no pixel becomes transparent.
constexpr int32_t kNoColourKey = -1;

struct RGBAImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4; capacity is kept for the next picture

    // Sizes the buffer for a picture (contents unspecified); false when the sides are
    // outside 1..kMaxImageSide or the memory cannot be had.
    bool Resize(int32_t newWidth, int32_t newHeight);
    uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const uint8_t* Row(int32_t y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    }
    void Clear() {
        width = 0;
        height = 0;
        pixels.clear();
    }
};

// True when the packed colour (red in the low byte) is the key.
inline bool MatchesColourKey(uint8_t red, uint8_t green, uint8_t blue, int32_t key) {
    if (key == kNoColourKey) return false;
    const uint32_t packed = uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
    return packed == static_cast<uint32_t>(key);
}

}  // namespace corvid
