// The three picture writers. Each builds the whole file in memory and hands it to a
// replacement file, so what lands on disk is either the complete new picture or nothing.
#include "gfx2d/picture_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "files/engine_file.h"
#include "files/replacement_file.h"

namespace corvid {
namespace {

// Quality handed to jpeg_set_quality, on libjpeg's 0..100 scale.
constexpr int kJpegQuality = 80;
// The 14-byte file header plus the 40-byte info header; pixel data starts right after them.
constexpr int32_t kBmpHeaderSize = 54;
constexpr int32_t kBmpPixelsPerMetre = 10000;

// Only the characters of text are folded to lower case, so every ending passed in must already be
// lower case; an ending longer than text never matches.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

// Little-endian, as BMP stores its fields: Put32 of 54 appends the bytes 36 00 00 00 in hex.
void Put16(std::string& bytes, uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// 24 bits, rows from the bottom. Pixels that are not fully opaque are written in a marker
// colour (red 128, green 0, blue 255), as a 24-bit file cannot say "transparent".
bool EncodeBmp(const RGBAImage& image, std::string& bytes) {
    // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, (15 + 3) & ~3 = 16, so
    // one zero byte of padding per row.
    const uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3U;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);
    bytes.clear();
    bytes.reserve(kBmpHeaderSize + pixelBytes);
    bytes += "BM";
    Put32(bytes, pixelBytes + kBmpHeaderSize);
    Put32(bytes, 0);
    Put32(bytes, kBmpHeaderSize);
    // The info header begins with its own size, 40.
    Put32(bytes, 40);
    Put32(bytes, static_cast<uint32_t>(image.width));
    // A positive height tells readers the rows run bottom-up, which is the order the loop below
    // writes.
    Put32(bytes, static_cast<uint32_t>(image.height));
    Put16(bytes, 1);
    Put16(bytes, 24);
    // No compression, and an image-size field of 0, which BMP allows for uncompressed pixels.
    Put32(bytes, 0);
    Put32(bytes, 0);
    Put32(bytes, kBmpPixelsPerMetre);
    Put32(bytes, kBmpPixelsPerMetre);
    Put32(bytes, 0);
    Put32(bytes, 0);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            if (pixel[3] == 255) {
                // BMP stores blue, green, red, so the first three RGBA bytes go in reverse.
                bytes.push_back(static_cast<char>(pixel[2]));
                bytes.push_back(static_cast<char>(pixel[1]));
                bytes.push_back(static_cast<char>(pixel[0]));
            } else {
                // The marker colour in file order: blue 255, green 0, red 128.
                bytes.push_back(static_cast<char>(255));
                bytes.push_back(static_cast<char>(0));
                bytes.push_back(static_cast<char>(128));
            }
        }
        bytes.append(stride - static_cast<uint32_t>(image.width) * 3, '\0');
    }
    return true;
}

// The io pointer is the std::string given to png_set_write_fn in EncodePng; every chunk libpng
// produces is appended to it.
void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), length);
}
// Output goes only into memory, so there is nothing to flush.
void PngFlush(png_structp) {}

// Kept apart from anything with a destructor: libpng reports errors by longjmp.
bool EncodePngRows(png_structp png, png_infop info, const RGBAImage& image, png_bytep* rows) {
    // libpng's default error handler longjmps back here, and the whole write then reports false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool EncodePng(const RGBAImage& image, std::string& bytes) {
    bytes.clear();
    // One pointer per row, top row first, as png_write_image takes them; libpng's signature wants
    // non-const pointers.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int32_t y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.Row(y));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Must come before EncodePngRows so the bytes go into the string rather than a FILE.
    png_set_write_fn(png, &bytes, PngAppend, PngFlush);
    const bool written = EncodePngRows(png, info, image, rows.data());
    // Frees both structures whether or not the write succeeded.
    png_destroy_write_struct(&png, &info);
    return written;
}

// manager must stay the first member: JpegFail turns the err pointer, which points at manager,
// back into the whole trap.
struct JpegErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back into
// EncodeJpegRows.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1); }

// Kept apart from anything with a destructor: the error handler leaves by longjmp.
bool EncodeJpegRows(jpeg_compress_struct& info, JpegErrorTrap& trap, const RGBAImage& image, uint8_t* rowBuffer,
                    unsigned char** output, unsigned long* outputSize) {
    // Reached again through JpegFail; the compressor is destroyed here because the normal path's
    // destroy was never reached.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows *output itself; EncodeJpeg frees it.
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    // Three components: alpha is dropped as each row is copied below.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // next_scanline advances by one with each jpeg_write_scanlines call, so it doubles as the
    // source row index.
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = image.Row(static_cast<int32_t>(info.next_scanline));
        for (int32_t x = 0; x < image.width; ++x) {
            rowBuffer[3 * x] = source[4 * x];
            rowBuffer[3 * x + 1] = source[4 * x + 1];
            rowBuffer[3 * x + 2] = source[4 * x + 2];
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool EncodeJpeg(const RGBAImage& image, std::string& bytes) {
    jpeg_compress_struct info{};
    JpegErrorTrap trap{};
    // The error manager is set before EncodeJpegRows calls jpeg_create_compress, which needs err
    // in place.
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegFail;
    std::vector<uint8_t> rowBuffer(static_cast<size_t>(image.width) * 3);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const bool written = EncodeJpegRows(info, trap, image, rowBuffer.data(), &output, &outputSize);
    // bytes is overwritten only on success; on failure it keeps what it held.
    if (written && output != nullptr) bytes.assign(reinterpret_cast<const char*>(output), outputSize);
    // free of a null pointer does nothing, so this one call covers both outcomes.
    std::free(output);
    return written && output != nullptr;
}

}  // namespace

bool WriteImageFile(std::string_view path, const RGBAImage& image) {
    if (path.empty() || path.starts_with("mem://")) return false;
    // Refuses empty images and any pixel buffer smaller than width × height × 4, which every
    // encoder reads in full.
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return false;
    }
    std::string bytes;
    bool encoded = false;
    // At least one character must come before ".png": "a.png" (5 characters) is PNG, while ".png"
    // (4) falls through to BMP.
    if (path.size() >= 5 && EndsWithIgnoringCase(path, ".png")) {
        encoded = EncodePng(image, bytes);
    } else if (EndsWithIgnoringCase(path, "jpg")) {
        encoded = EncodeJpeg(image, bytes);
    } else {
        encoded = EncodeBmp(image, bytes);
    }
    // Nothing touches the disk when encoding fails.
    if (!encoded) return false;
    ReplacementFile file(SystemPath(path));
    // Returning before Commit leaves any existing file at path as it was.
    if (!file.Create() || !file.File().Write(bytes.data(), bytes.size())) return false;
    return file.Commit();
}

}  // namespace corvid
