// The PNG reader. libpng reads through our callback over EngineFile, so packed pictures
// (memory files) load like loose ones. libpng reports errors by longjmp: nothing with a
// destructor lives in the frame that calls setjmp, and the read callback only ever jumps
// from libpng's own frames.
#include "gfx2d/png_reader.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files/engine_file.h"

namespace corvid {
namespace {

struct PngSource {
    EngineFile file;
};

void ReadFromEngineFile(png_structp png, png_bytep target, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    EngineFile& file = source->file;
    const bool available = file.Position() >= 0 && file.Position() <= file.Size() &&
                           static_cast<uint64_t>(file.Size() - file.Position()) >= length;
    if (!available || !file.Read(target, length)) png_error(png, "truncated file");
}

void IgnoreWarning(png_structp, png_const_charp) {}
// A picture libpng rejects is an ordinary failure of this reader, not worth a message.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What the decoding needs beside libpng's own state; kept outside the setjmp frame.
struct PngDecoding {
    const std::string* path = nullptr;
    int32_t key = kNoColourKey;
    RGBAImage* image = nullptr;
    png_uint_32 width = 0, height = 0;
    int channels = 0;
};

// Widens one row in place to RGBA. The row holds `channels` bytes per pixel at its start;
// working from the last pixel backwards never overwrites a pixel not yet read.
void ExpandRowInPlace(uint8_t* row, png_uint_32 width, int channels, int32_t key) {
    for (png_uint_32 i = width; i-- > 0;) {
        const uint8_t* source = row + static_cast<size_t>(i) * static_cast<size_t>(channels);
        uint8_t* target = row + static_cast<size_t>(i) * 4;
        uint8_t red, green, blue, alpha;
        if (channels == 1) {
            red = green = blue = source[0];
            alpha = 255;
        } else {
            red = source[0];
            green = source[1];
            blue = source[2];
            alpha = channels == 4 ? source[3] : 255;
            if (channels == 3 && MatchesColourKey(red, green, blue, key)) red = green = blue = alpha = 0;
        }
        target[0] = red;
        target[1] = green;
        target[2] = blue;
        target[3] = alpha;
    }
}

// Grows the pixel buffer to hold `rows` rows; false when the memory cannot be had.
bool GrowTo(RGBAImage& image, png_uint_32 width, png_uint_32 rows) {
    try {
        image.pixels.resize(static_cast<size_t>(width) * rows * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Everything that may longjmp. Returns false for pictures we refuse; libpng errors land
// in the caller's setjmp.
bool Decode(png_structp png, png_infop info, PngDecoding& decoding) {
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) png_set_packing(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int finalDepth = png_get_bit_depth(png, info);
    const int finalType = png_get_color_type(png, info);
    if (finalDepth != 8) {
        std::printf("File %s has bit depth %d.\n", decoding.path->c_str(), finalDepth);
        std::puts("Only bit depth of 8 is supported.");
        return false;
    }
    if (finalType != PNG_COLOR_TYPE_GRAY && finalType != PNG_COLOR_TYPE_RGB && finalType != PNG_COLOR_TYPE_RGB_ALPHA) {
        std::printf("File %s has unsupported color type.\n", decoding.path->c_str());
        std::puts("Types GRAY, RGB and RGB_ALPHA are supported.");
        return false;
    }
    decoding.width = png_get_image_width(png, info);
    decoding.height = png_get_image_height(png, info);
    decoding.channels = png_get_channels(png, info);
    if (decoding.width < 1 || decoding.height < 1 || decoding.width > kMaxImageSide ||
        decoding.height > kMaxImageSide || png_get_rowbytes(png, info) > static_cast<size_t>(decoding.width) * 4) {
        return false;
    }

    RGBAImage& image = *decoding.image;
    const size_t stride = static_cast<size_t>(decoding.width) * 4;
    image.pixels.clear();
    if (passes > 1) {
        // Interlaced passes revisit every row, so the whole picture is needed at once.
        if (!GrowTo(image, decoding.width, decoding.height)) return false;
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < decoding.height; ++y) png_read_row(png, image.pixels.data() + y * stride, nullptr);
        }
        for (png_uint_32 y = 0; y < decoding.height; ++y) {
            ExpandRowInPlace(image.pixels.data() + y * stride, decoding.width, decoding.channels, decoding.key);
        }
    } else {
        // Row by row, growing as data arrives: a header that lies about the size of a
        // truncated file fails before much is reserved.
        for (png_uint_32 y = 0; y < decoding.height; ++y) {
            if (!GrowTo(image, decoding.width, y + 1)) return false;
            uint8_t* row = image.pixels.data() + y * stride;
            png_read_row(png, row, nullptr);
            ExpandRowInPlace(row, decoding.width, decoding.channels, decoding.key);
        }
    }
    image.width = static_cast<int32_t>(decoding.width);
    image.height = static_cast<int32_t>(decoding.height);
    return true;
}

bool DecodeWithErrorTrap(png_structp png, png_infop info, PngDecoding& decoding) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    return Decode(png, info, decoding);
}

}  // namespace

bool ReadPngImage(std::string_view path, int32_t key, RGBAImage& image) {
    PngSource source;
    if (!source.file.OpenRead(path)) return false;
    uint8_t signature[8] = {};
    if (source.file.Size() < 8 || !source.file.Read(signature, sizeof signature)) return false;
    if (std::memcmp(signature + 1, "PNG", 3) != 0) return false;
    source.file.Seek(0, SEEK_SET);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromEngineFile);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);

    const std::string pathText(path);
    PngDecoding decoding;
    decoding.path = &pathText;
    decoding.key = key;
    decoding.image = &image;
    const bool decoded = DecodeWithErrorTrap(png, info, decoding);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) image.Clear();
    return decoded;
}

}  // namespace corvid
