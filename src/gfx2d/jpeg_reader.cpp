// The JPEG reader. The whole file is taken through EngineFile and decoded from memory, so a
// packed JPEG loads like a loose one. libjpeg's standard error handler ends the process on
// bad data; ours jumps back here instead, and a picture cut short (which libjpeg would only
// warn about and pad with grey) fails as well. Nothing with a destructor lives in the
// frame that calls setjmp.
#include "gfx2d/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "files/engine_file.h"

namespace corvid {
namespace {

// The most libjpeg itself may hold (progressive pictures keep all coefficients).
constexpr long kDecoderMemoryLimit = 1L << 30;

struct ErrorTrap {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer is also ours
    jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

// Warnings are silent, except that the end of the data arriving early means a truncated
// picture: that fails.
void JudgeMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpOnError(info);
}

struct JpegDecoding {
    RGBAImage* image = nullptr;
    std::vector<uint8_t>* scanline = nullptr;
};

bool GrowTo(RGBAImage& image, size_t bytes) {
    try {
        image.pixels.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Everything that may longjmp.
bool Decode(jpeg_decompress_struct& info, JpegDecoding& decoding) {
    jpeg_read_header(&info, TRUE);
    if (info.image_width < 1 || info.image_height < 1 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide) {
        return false;
    }
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) return false;
    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;

    std::vector<uint8_t>& scanline = *decoding.scanline;
    try {
        scanline.resize(static_cast<size_t>(width) * static_cast<size_t>(components));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RGBAImage& image = *decoding.image;
    image.pixels.clear();
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.output_scanline < height) {
        const JDIMENSION y = info.output_scanline;
        JSAMPROW row = scanline.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (!GrowTo(image, stride * (static_cast<size_t>(y) + 1))) return false;
        uint8_t* target = image.pixels.data() + stride * y;
        for (JDIMENSION x = 0; x < width; ++x) {
            const uint8_t* source = scanline.data() + static_cast<size_t>(x) * static_cast<size_t>(components);
            uint8_t* pixel = target + static_cast<size_t>(x) * 4;
            if (components == 1) {
                pixel[0] = pixel[1] = pixel[2] = source[0];
                pixel[3] = 255;
            } else {
                pixel[0] = source[0];
                pixel[1] = source[1];
                pixel[2] = source[2];
                pixel[3] = components == 4 ? source[3] : 255;
            }
        }
    }
    jpeg_finish_decompress(&info);
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return true;
}

bool DecodeWithErrorTrap(jpeg_decompress_struct& info, ErrorTrap& trap, const uint8_t* bytes, size_t size,
                         JpegDecoding& decoding) {
    if (setjmp(trap.jump) != 0) return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kDecoderMemoryLimit;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    return Decode(info, decoding);
}

}  // namespace

bool ReadJpegImage(std::string_view path, RGBAImage& image) {
    EngineFile file;
    if (!file.OpenRead(path) || file.Size() < 2) return false;
    std::vector<uint8_t> loaded;
    const uint8_t* bytes = file.ImageBytes();
    const auto size = static_cast<size_t>(file.Size());
    if (bytes == nullptr) {
        try {
            loaded.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!file.Read(loaded.data(), size)) return false;
        bytes = loaded.data();
    }
    // Not a JPEG at all: leave libjpeg out of it.
    if (bytes[0] != 0xFF || bytes[1] != 0xD8) return false;

    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpOnError;
    trap.manager.emit_message = JudgeMessage;
    std::vector<uint8_t> scanline;
    JpegDecoding decoding;
    decoding.image = &image;
    decoding.scanline = &scanline;
    const bool decoded = DecodeWithErrorTrap(info, trap, bytes, size, decoding);
    jpeg_destroy_decompress(&info);
    if (!decoded) image.Clear();
    return decoded;
}

}  // namespace corvid
