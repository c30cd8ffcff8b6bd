// The picture readers on small files written by the test: every bitmap layout, the PNG
// colour types and depths, JPEG in grey and colour, read loose and from memory files, each
// checked pixel by pixel; and damaged files of every kind failing cleanly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/memory_files.h"
#include "gfx2d/image_file.h"
#include "image_fixtures.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// Matches the pixel put at (1, 2) in the keyed test, so only that pixel is keyed out.
constexpr int32_t kPinkKey = 0x8000FF;  // red 255, green 0, blue 128

// Turns the RGBA bytes, four per pixel and rows from the top, into a Picture; a trailing partial
// group would be dropped.
Picture Decoded(const RGBAImage& image) {
    Picture picture{image.width, image.height, {}};
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        picture.pixels.push_back({image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
    }
    return picture;
}

// Compares pixel by pixel, naming the first pixel that differs.
void ExpectSamePicture(const Picture& expected, const RGBAImage& image, int tolerance = 0) {
    // Sizes are asserted first so that at() on both pictures stays inside their pixels.
    ASSERT_EQ(image.width, expected.width);
    ASSERT_EQ(image.height, expected.height);
    const Picture got = Decoded(image);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const Rgba& e = expected.at(x, y);
            const Rgba& g = got.at(x, y);
            // Colours may differ by up to tolerance; alpha must match exactly.
            const bool close = std::abs(e.r - g.r) <= tolerance && std::abs(e.g - g.g) <= tolerance &&
                               std::abs(e.b - g.b) <= tolerance && e.a == g.a;
            // ASSERT stops at the first differing pixel, so the message names just that one.
            ASSERT_TRUE(close) << "pixel (" << x << ", " << y << "): expected " << int{e.r} << "," << int{e.g} << ","
                               << int{e.b} << "," << int{e.a} << " got " << int{g.r} << "," << int{g.g} << ","
                               << int{g.b} << "," << int{g.a};
        }
    }
}

// A picture with at most `colours` distinct colours laid out by position.
Picture FewColours(int width, int height, int colours) {
    // Gradient is used only for the size; every pixel is overwritten below.
    Picture picture = Gradient(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // k moves by 1 along a row and by 2 per row. With 4 colours, row 0 gives k = 0, 1, 2,
            // 3, 0, ..., and colour k is (40k + 5, 255 - 30k, 17k).
            const int k = (x + 2 * y) % colours;
            picture.at(x, y) = {static_cast<uint8_t>(40 * k + 5), static_cast<uint8_t>(255 - 30 * k),
                                static_cast<uint8_t>(17 * k), 255};
        }
    }
    return picture;
}

class ImageReaderTest : public ::testing::Test {
protected:
    // Returns the full path; writing the same name again replaces the earlier file.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        WriteWholeFile(path, bytes);
        return path;
    }
    ScratchFolder folder_;
};

struct BmpCase {
    const char* name;
    int width, height, colours;
    BmpOptions options;
};

TEST_F(ImageReaderTest, ReadsEveryBitmapLayout) {
    // colours 0 takes the gradient. Its 7 x 5 picture has at most 35 colours, within the 256 of an
    // 8-bit palette. The 16-colour cases use fewer, since k never exceeds 4 + 2 * 2 = 8.
    const BmpCase cases[] = {
        {"1 bit, 3 wide (rows of 4 bytes)", 3, 4, 2, {1, false, false}},
        {"1 bit, 13 wide", 13, 2, 2, {1, false, false}},
        {"4 bits", 5, 3, 16, {4, false, false}},
        {"8 bits", 7, 5, 0, {8, false, false}},
        {"8 bits, core header", 7, 5, 0, {8, false, true}},
        {"4 bits, core header", 5, 3, 16, {4, false, true}},
        {"16 bits", 6, 3, 0, {16, false, false}},
        {"24 bits", 5, 3, 0, {24, false, false}},
        {"24 bits, top down", 5, 3, 0, {24, true, false}},
        {"24 bits, core header", 5, 3, 0, {24, false, true}},
        {"32 bits", 5, 4, 0, {32, false, false}},
        {"32 bits, top down", 5, 4, 0, {32, true, false}},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = c.colours > 0 ? FewColours(c.width, c.height, c.colours) : Gradient(c.width, c.height);
        Picture expected = picture;
        // At 16 bits only the top 5 bits survive, and the reader scales them back to 0..255: 200
        // gives 25, then 25 * 255 / 31 = 205.
        if (c.options.bits == 16) {
            for (Rgba& p : expected.pixels) {
                p = {static_cast<uint8_t>((p.r >> 3) * 255 / 31), static_cast<uint8_t>((p.g >> 3) * 255 / 31),
                     static_cast<uint8_t>((p.b >> 3) * 255 / 31), 255};
            }
        }
        RGBAImage image;
        ASSERT_TRUE(ReadImageFile(Write("p.bmp", MakeBmp(picture, c.options)), kNoColourKey, image));
        ExpectSamePicture(expected, image);
    }
}

TEST_F(ImageReaderTest, TopDownAndBottomUpBitmapsGiveTheSamePicture) {
    const Picture picture = Gradient(9, 6);
    RGBAImage bottomUp, topDown;
    ASSERT_TRUE(ReadImageFile(Write("a.bmp", MakeBmp(picture, {24, false, false})), kNoColourKey, bottomUp));
    ASSERT_TRUE(ReadImageFile(Write("b.bmp", MakeBmp(picture, {24, true, false})), kNoColourKey, topDown));
    // Both orientations must decode to the same pixels in the same order.
    EXPECT_EQ(bottomUp.pixels, topDown.pixels);
}

TEST_F(ImageReaderTest, TheKeyClearsItsColourInBitmapsAndOpaquePngsOnly) {
    Picture picture = Gradient(4, 4);
    picture.at(1, 2) = {255, 0, 128, 255};
    Picture keyed = picture;
    // The keyed pixel loses its colour as well as its alpha: all four channels become 0.
    keyed.at(1, 2) = {0, 0, 0, 0};

    RGBAImage image;
    ASSERT_TRUE(ReadImageFile(Write("k.bmp", MakeBmp(picture)), kPinkKey, image));
    ExpectSamePicture(keyed, image);
    // The same file read without a key keeps the pink pixel as it is.
    ASSERT_TRUE(ReadImageFile(Write("k.bmp", MakeBmp(picture)), kNoColourKey, image));
    ExpectSamePicture(picture, image);
    ASSERT_TRUE(ReadImageFile(Write("k.png", MakePng(picture)), kPinkKey, image));
    ExpectSamePicture(keyed, image);
    // A picture with its own alpha channel keeps every pixel.
    ASSERT_TRUE(ReadImageFile(Write("ka.png", MakePng(picture, {PNG_COLOR_TYPE_RGBA, 8})), kPinkKey, image));
    ExpectSamePicture(picture, image);
}

TEST_F(ImageReaderTest, ReadsPngColourTypesAndDepths) {
    Picture translucent = Gradient(6, 5);
    // Alpha is i * 7; the largest index is 29, giving 203, so it never wraps.
    for (size_t i = 0; i < translucent.pixels.size(); ++i) translucent.pixels[i].a = static_cast<uint8_t>(i * 7);
    Picture grey = Gradient(6, 5);
    for (Rgba& p : grey.pixels) p = {p.r, p.r, p.r, 255};
    Picture blackWhite = FewColours(11, 3, 2);
    // Red 5 is colour k = 0. Pure black and white survive 1-bit grey, where MakePng keeps only the
    // top bit of red.
    for (Rgba& p : blackWhite.pixels) p = p.r == 5 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    const Picture fewColours = FewColours(7, 4, 4);
    Picture withHole = fewColours;  // colour index 2 made transparent by the tRNS chunk
    // The palette is built in first-seen order, and row 0's first four pixels are k = 0, 1, 2, 3.
    // So entry 2 is the colour at (2, 0), the one tRNS makes transparent.
    const Rgba third = FewColours(7, 4, 4).at(2, 0);
    for (Rgba& p : withHole.pixels) {
        if (p == third) p = {p.r, p.g, p.b, 0};
    }

    struct PngCase {
        const char* name;
        Picture picture;
        PngOptions options;
        Picture expected;
    } cases[] = {
        {"RGB", Gradient(6, 5), {PNG_COLOR_TYPE_RGB, 8}, Gradient(6, 5)},
        {"RGBA", translucent, {PNG_COLOR_TYPE_RGBA, 8}, translucent},
        {"grey", grey, {PNG_COLOR_TYPE_GRAY, 8}, grey},
        {"grey 1 bit", blackWhite, {PNG_COLOR_TYPE_GRAY, 1}, blackWhite},
        {"palette 8 bits", fewColours, {PNG_COLOR_TYPE_PALETTE, 8}, fewColours},
        {"palette 2 bits with transparency", fewColours, {PNG_COLOR_TYPE_PALETTE, 2, false, 2}, withHole},
        {"RGB 16 bits", Gradient(6, 5), {PNG_COLOR_TYPE_RGB, 16}, Gradient(6, 5)},
        {"RGBA 16 bits", translucent, {PNG_COLOR_TYPE_RGBA, 16}, translucent},
        {"RGB interlaced", Gradient(13, 11), {PNG_COLOR_TYPE_RGB, 8, true}, Gradient(13, 11)},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = MakePng(c.picture, c.options);
        // An empty result means libpng failed while writing.
        ASSERT_FALSE(bytes.empty());
        RGBAImage image;
        ASSERT_TRUE(ReadImageFile(Write("p.png", bytes), kNoColourKey, image));
        ExpectSamePicture(c.expected, image);
    }
}

TEST_F(ImageReaderTest, GreyWithAlphaPngIsRefused) {
    RGBAImage image;
    const std::string path = Write("ga.png", MakePng(Gradient(4, 4), {PNG_COLOR_TYPE_GRAY_ALPHA, 8}));
    // The refused read leaves the picture empty.
    EXPECT_FALSE(ReadImageFile(path, kNoColourKey, image));
    EXPECT_EQ(image.width, 0);
}

// Four flat 8 × 8 quadrants: JPEG keeps flat blocks almost exactly.
Picture Quadrants(bool grey) {
    // 8 x 8 quadrants line up with JPEG's 8 x 8 blocks, so each block is flat.
    Picture picture = Filled(16, 16, {});
    const Rgba colours[4] = {{200, 30, 40, 255}, {20, 180, 60, 255}, {30, 40, 220, 255}, {240, 240, 20, 255}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Quadrant index: 0 and 1 on the top half, 2 and 3 on the bottom, left before right.
            Rgba c = colours[(y / 8) * 2 + x / 8];
            if (grey) c = {c.r, c.r, c.r, 255};
            picture.at(x, y) = c;
        }
    }
    return picture;
}

TEST_F(ImageReaderTest, ReadsGreyAndColourJpegs) {
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        const Picture picture = Quadrants(grey);
        RGBAImage image;
        ASSERT_TRUE(ReadImageFile(Write("p.jpg", MakeJpeg(picture, grey ? 1 : 3)), kPinkKey, image));
        // Tolerance 3 covers the small loss left on flat JPEG blocks.
        ExpectSamePicture(picture, image, 3);
    }
}

TEST_F(ImageReaderTest, ReadsEveryKindFromMemoryFilesAsPackedDataArrives) {
    const Picture picture = Quadrants(false);
    const std::string files[] = {MakeBmp(picture), MakePng(picture), MakeJpeg(picture, 3)};
    for (const std::string& bytes : files) {
        // The file bytes are copied into a memory block; RegisterMemoryFile gives back the name
        // the reader opens.
        std::shared_ptr<MemoryImage> block = MemoryImage::Allocate(bytes.size());
        std::memcpy(block->Bytes(), bytes.data(), bytes.size());
        const std::string name = RegisterMemoryFile(block);
        RGBAImage image;
        ASSERT_TRUE(ReadImageFile(name, kNoColourKey, image)) << name;
        // The bitmap and PNG are lossless, so the tolerance of 3 only matters for the JPEG.
        ExpectSamePicture(picture, image, 3);
    }
}

// Bytes of a valid file with one field replaced.
std::string Patched(const std::string& original, size_t at, uint32_t value, int width = 4) {
    std::vector<char> bytes(original.begin(), original.end());
    // Writes `width` bytes little-endian and stops at the end of the data, so a patch never grows
    // the file.
    for (int i = 0; i < width && at + static_cast<size_t>(i) < bytes.size(); ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
    return {bytes.begin(), bytes.end()};
}

TEST_F(ImageReaderTest, DamagedFilesFailCleanly) {
    const std::string bmp = MakeBmp(Gradient(5, 4));                // 24 bits, data at 54
    const std::string bmp8 = MakeBmp(Gradient(5, 4), {8});          // palette of 256 entries
    const std::string png = MakePng(Gradient(16, 16));
    const std::string jpeg = MakeJpeg(Quadrants(false), 3);
    // Bitmap fields patched: 10 pixel data offset, 14 header size, 18 width, 22 height, 28 bits
    // per pixel (2 bytes), 30 compression, 46 colour count. For the PNG, the 8-byte signature,
    // chunk length and type put IHDR's width at 16. 0xA0860100 written low byte first gives 00 01
    // 86 A0, which is 100000 big-endian.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"signature only", "BM"},
        {"bitmap cut in its pixel data", bmp.substr(0, bmp.size() - 5)},
        {"bitmap cut in its header", bmp.substr(0, 30)},
        {"pixel data offset past the end", Patched(bmp, 10, 100000)},
        {"pixel data offset inside the header", Patched(bmp, 10, 20)},
        {"header size that is no header", Patched(bmp, 14, 20)},
        {"width 0", Patched(bmp, 18, 0)},
        {"negative width", Patched(bmp, 18, static_cast<uint32_t>(-5))},
        {"height 0", Patched(bmp, 22, 0)},
        {"absurd width", Patched(bmp, 18, 1000000)},
        {"absurd negative height", Patched(bmp, 22, 0x80000000u)},
        {"height larger than the data", Patched(bmp, 22, 400)},
        {"7 bits per pixel", Patched(bmp, 28, 7, 2)},
        {"run-length compression", Patched(bmp8, 30, 1)},
        {"palette count that lies", Patched(Patched(bmp8, 46, 100000), 22, 4000)},
        {"PNG cut short", png.substr(0, png.size() / 2)},
        {"PNG with a damaged chunk", Patched(png, 40, 0xDEADBEEF)},
        {"PNG claiming 100000 columns", Patched(png, 16, 0xA0860100)},
        {"JPEG cut short", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG header only", jpeg.substr(0, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RGBAImage image;
        // Each damaged file must fail and leave the picture with width 0.
        EXPECT_FALSE(ReadImageFile(Write("bad.img", c.bytes), kNoColourKey, image));
        EXPECT_EQ(image.width, 0);
    }
    RGBAImage image;
    EXPECT_FALSE(ReadImageFile(folder_ / "missing.bmp", kNoColourKey, image));
    EXPECT_FALSE(ReadImageFile("mem://00000010.00001000", kNoColourKey, image));
}

}  // namespace
}  // namespace corvid::testing
