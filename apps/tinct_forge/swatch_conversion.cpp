// Colour conversions and the swatch geometry shared by the window and command line roads.
#include "swatch_conversion.h"

#include "palette_state.h"

namespace tinct_forge {
namespace {

// The 2D drawing's alpha test lets a fragment through when its alpha is above 0.05. GL
// compares at the colour buffer's precision: with 8 bits the reference becomes
// round(0.05 × 255) = 13, so alpha from 14 up passes.
constexpr int32_t kAlphaTestReference = 13;

bool PassesAlphaTest(uint8_t alpha) { return alpha > kAlphaTestReference; }

// An 8-bit channel as a 6-bit value, rounded down.
int32_t SixBitChannel(int32_t eightBit) { return static_cast<int32_t>(static_cast<double>(eightBit & 0xFF) * 0.25); }

}  // namespace

int32_t SwatchColour(int32_t red, int32_t green, int32_t blue) {
    // Unsigned arithmetic: an element read from a file may be negative.
    const auto r = static_cast<uint32_t>(red), g = static_cast<uint32_t>(green), b = static_cast<uint32_t>(blue);
    return static_cast<int32_t>(((r * 4) & 0xFFU) | ((g * 1024) & 0xFC00U) | ((b * 262144) & 0xFC0000U));
}

int32_t PaletteEntryColour(int32_t index) {
    return SwatchColour(corvid::ArrayAt(PaletteValues, 3 * index), corvid::ArrayAt(PaletteValues, 3 * index + 1),
                        corvid::ArrayAt(PaletteValues, 3 * index + 2));
}

void StoreSampledColour(int32_t index, int32_t colour) {
    corvid::ArrayAt(PaletteValues, 3 * index) = SixBitChannel(colour);
    corvid::ArrayAt(PaletteValues, 3 * index + 1) = SixBitChannel(colour / 256);
    corvid::ArrayAt(PaletteValues, 3 * index + 2) = SixBitChannel(colour / 65536);
}

void AdvanceSamplingPoint(int32_t& x, int32_t& y) {
    if (x + kCellSide >= kSwatchPictureSide) {
        x = kSampleOffset;
        y += kCellSide;
    } else {
        x += kCellSide;
    }
}

int32_t ScreenColourOverBlack(const corvid::RGBAImage& picture, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
    const uint8_t* pixel = picture.Row(y) + static_cast<size_t>(x) * 4;
    if (!PassesAlphaTest(pixel[3])) return 0;
    return static_cast<int32_t>(uint32_t{pixel[0]} | (uint32_t{pixel[1]} << 8) | (uint32_t{pixel[2]} << 16));
}

bool BuildSwatchPicture(corvid::RGBAImage& picture) {
    if (!picture.Resize(kSwatchPictureSide, kSwatchPictureSide)) return false;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = picture.pixels[i + 1] = picture.pixels[i + 2] = 0;
        picture.pixels[i + 3] = 255;
    }
    for (int32_t index = 0; index < kColourCount; ++index) {
        const auto colour = static_cast<uint32_t>(PaletteEntryColour(index));
        const int32_t left = kCellSide * (index % kCellsPerRow), top = kCellSide * (index / kCellsPerRow);
        for (int32_t y = top; y < top + kSwatchSide; ++y) {
            uint8_t* pixel = picture.Row(y) + static_cast<size_t>(left) * 4;
            for (int32_t x = 0; x < kSwatchSide; ++x, pixel += 4) {
                pixel[0] = static_cast<uint8_t>(colour);
                pixel[1] = static_cast<uint8_t>(colour >> 8);
                pixel[2] = static_cast<uint8_t>(colour >> 16);
            }
        }
    }
    return true;
}

}  // namespace tinct_forge
