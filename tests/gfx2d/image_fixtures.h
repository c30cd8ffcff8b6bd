// Small picture files made by the tests themselves: bitmaps written byte by byte in every
// layout the reader takes, PNG and JPEG files written with libpng and libjpeg. Pictures
// are given as RGBA pixels, rows from the top.
#pragma once

#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace corvid::testing {

// Defaults to opaque black, which is also what MakeBmp pads unused palette entries with.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// at() indexes y * width + x with no range check, so callers keep x and y inside the picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // rows from the top
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A picture whose colours vary by position (opaque), so that any mix-up of rows or columns
// shows.
inline Picture Gradient(int width, int height) {
    // Channel values wrap modulo 256 through the uint8_t casts; for example (1, 1) gives 48, 60,
    // 61.
    Picture picture{width, height, std::vector<Rgba>(static_cast<size_t>(width * height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<uint8_t>(x * 37 + 11), static_cast<uint8_t>(y * 53 + 7),
                                static_cast<uint8_t>((x + y) * 29 + 3), 255};
        }
    }
    return picture;
}

inline Picture Filled(int width, int height, Rgba colour) {
    return Picture{width, height, std::vector<Rgba>(static_cast<size_t>(width * height), colour)};
}

// Low byte first, the order bitmap header fields are stored in.
inline void Put16(std::string& bytes, uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// The pixel switch packs 1, 4, 8 and 16 bits itself. Any other depth is written as whole bytes of
// blue, green, red. topDown stores rows from the top with a negative height. coreHeader uses the
// 12-byte header with 3-byte palette entries.
struct BmpOptions {
    int bits = 24;
    bool topDown = false;
    bool coreHeader = false;
};

// A bitmap of the picture. For 1, 4 and 8 bits the palette is built from the picture's
// colours (which must fit); 16 bits keep the top 5 bits of each channel.
inline std::string MakeBmp(const Picture& picture, BmpOptions options = {}) {
    std::vector<Rgba> palette;
    std::map<uint32_t, uint32_t> indexOf;
    // The key packs red, green and blue only, so colours differing only in alpha share a palette
    // entry.
    auto key = [](const Rgba& c) { return uint32_t{c.r} | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16); };
    if (options.bits <= 8) {
        for (const Rgba& c : picture.pixels) {
            // emplace succeeds only for a colour not yet seen, so the palette lists colours in
            // first-seen order and indexOf gives each its position.
            if (indexOf.emplace(key(c), static_cast<uint32_t>(palette.size())).second) palette.push_back(c);
        }
        // Padded to the full 2, 16 or 256 entries, which is also the colour count written into the
        // header.
        palette.resize(size_t{1} << options.bits);
    }
    // Rows are padded to whole 4-byte words: 3 wide at 1 bit gives (3 + 31) / 32 * 4 = 4 bytes; 5
    // wide at 24 bits gives (120 + 31) / 32 * 4 = 16.
    const size_t rowBytes = (static_cast<size_t>(picture.width) * static_cast<size_t>(options.bits) + 31) / 32 * 4;
    std::string pixels;
    for (int stored = 0; stored < picture.height; ++stored) {
        // A bottom-up file stores the picture's last row first.
        const int y = options.topDown ? stored : picture.height - 1 - stored;
        // Zero-filled so the packed depths can OR bits in and the padding stays zero.
        std::string row(rowBytes, '\0');
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.at(x, y);
            switch (options.bits) {
                // At 1 bit the leftmost pixel of each byte takes the top bit.
                case 1: row[static_cast<size_t>(x / 8)] |= static_cast<char>(indexOf[key(c)] << (7 - x % 8)); break;
                // At 4 bits an even x takes the high nibble.
                case 4: row[static_cast<size_t>(x / 2)] |= static_cast<char>(indexOf[key(c)] << (x % 2 == 0 ? 4 : 0)); break;
                case 8: row[static_cast<size_t>(x)] = static_cast<char>(indexOf[key(c)]); break;
                case 16: {
                    // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, stored low
                    // byte first.
                    const uint32_t value = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                    row[static_cast<size_t>(x) * 2] = static_cast<char>(value & 0xFF);
                    row[static_cast<size_t>(x) * 2 + 1] = static_cast<char>(value >> 8);
                    break;
                }
                default: {
                    // 24 and 32 bits take 3 or 4 bytes per pixel, blue first.
                    const size_t at = static_cast<size_t>(x) * static_cast<size_t>(options.bits / 8);
                    row[at] = static_cast<char>(c.b);
                    row[at + 1] = static_cast<char>(c.g);
                    row[at + 2] = static_cast<char>(c.r);
                    if (options.bits == 32) row[at + 3] = static_cast<char>(0x5A);  // ignored by readers
                }
            }
        }
        pixels += row;
    }
    const uint32_t headerSize = options.coreHeader ? 12 : 40;
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size()) * (options.coreHeader ? 3 : 4);
    // 14-byte file header, then the info header, then the palette; 24 bits with the 40-byte header
    // gives 54.
    const uint32_t dataOffset = 14 + headerSize + paletteBytes;
    std::string bytes = "BM";
    // File size, then the two reserved 16-bit fields written as one zero word.
    Put32(bytes, dataOffset + static_cast<uint32_t>(pixels.size()));
    Put32(bytes, 0);
    Put32(bytes, dataOffset);
    Put32(bytes, headerSize);
    // A negative height marks a top-down file.
    const int height = options.topDown ? -picture.height : picture.height;
    if (options.coreHeader) {
        Put16(bytes, static_cast<uint32_t>(picture.width));
        // The core header's 16-bit height keeps the low 16 bits of the negative value's two's
        // complement.
        Put16(bytes, static_cast<uint16_t>(height));
        Put16(bytes, 1);
        Put16(bytes, static_cast<uint32_t>(options.bits));
    } else {
        Put32(bytes, static_cast<uint32_t>(picture.width));
        Put32(bytes, static_cast<uint32_t>(height));
        Put16(bytes, 1);
        Put16(bytes, static_cast<uint32_t>(options.bits));
        // Compression 0 (none), size of the pixel data, resolution on both axes, the number of
        // palette entries, and 0 important colours.
        Put32(bytes, 0);
        Put32(bytes, static_cast<uint32_t>(pixels.size()));
        Put32(bytes, 2835);
        Put32(bytes, 2835);
        Put32(bytes, static_cast<uint32_t>(palette.size()));
        Put32(bytes, 0);
    }
    // Entries are stored blue, green, red; the 40-byte header form adds a zero fourth byte.
    for (const Rgba& c : palette) {
        bytes += static_cast<char>(c.b);
        bytes += static_cast<char>(c.g);
        bytes += static_cast<char>(c.r);
        if (!options.coreHeader) bytes += '\0';
    }
    return bytes + pixels;
}

struct PngOptions {
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // -1, or any negative value, writes no tRNS chunk.
    int transparentIndex = -1;  // palette pictures: this entry gets alpha 0
};

// libpng's write callback: the io pointer is the output string handed to png_set_write_fn.
inline void AppendToString(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// Nothing is buffered outside the string, so there is nothing to flush.
inline void NoFlush(png_structp) {}

// A PNG of the picture. Grey types take the red channel; 16-bit samples repeat the 8-bit
// value in both bytes; palette pictures build their palette from the colours.
inline std::string MakePng(const Picture& picture, PngOptions options = {}) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the structs are freed and an empty string reports the
    // failure.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, AppendToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 options.bitDepth, options.colourType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::map<uint32_t, int> indexOf;
    if (options.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (const Rgba& c : picture.pixels) {
            const uint32_t key = uint32_t{c.r} | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16);
            if (indexOf.emplace(key, static_cast<int>(palette.size())).second) palette.push_back({c.r, c.g, c.b});
        }
        // The palette is built in first-seen order as in MakeBmp, so indexOf gives each colour's
        // entry.
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (options.transparentIndex >= 0) {
            // tRNS lists alphas for entries 0 to transparentIndex: all 255 but the last, which is
            // 0; index 2 gives {255, 255, 0}.
            std::vector<png_byte> alphas(static_cast<size_t>(options.transparentIndex) + 1, 255);
            alphas.back() = 0;
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    }
    png_write_info(png, info);
    // Samples per pixel; a palette pixel is one index.
    const int channels = options.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                         : options.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : options.colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : options.colourType == PNG_COLOR_TYPE_RGBA       ? 4
                                                                           : 1;
    const int bytesPerSample = options.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<size_t>(y)];
        // Zero-filled so the packed branch can OR bits in; 8 bytes are added beyond the pixel
        // data.
        row.assign(static_cast<size_t>(picture.width * channels * bytesPerSample) + 8, 0);
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.at(x, y);
            // Palette pictures store indices. Grey below 8 bits keeps the top bits of red, so at 1
            // bit r >> 7 turns 255 into 1 and 0 into 0.
            if (options.colourType == PNG_COLOR_TYPE_PALETTE || options.bitDepth < 8) {
                const int index = options.colourType == PNG_COLOR_TYPE_PALETTE
                                      ? indexOf[uint32_t{c.r} | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16)]
                                      : c.r >> (8 - options.bitDepth);
                if (options.bitDepth == 8) {
                    row[static_cast<size_t>(x)] = static_cast<png_byte>(index);
                } else {  // packed, most significant bits first
                    const int perByte = 8 / options.bitDepth;
                    // Pixels are packed left to right from the top bits: at 2 bits, 4 to a byte, x
                    // = 1 is shifted by (4 - 1 - 1) * 2 = 4.
                    row[static_cast<size_t>(x / perByte)] |= static_cast<png_byte>(
                        index << ((perByte - 1 - x % perByte) * options.bitDepth));
                }
                continue;
            }
            const png_byte samples[4] = {c.r, c.g, c.b, c.a};
            // Grey types use red as the grey sample and alpha as the second sample.
            const png_byte grey[2] = {c.r, c.a};
            for (int k = 0; k < channels; ++k) {
                const png_byte value = channels <= 2 ? grey[k] : samples[k];
                for (int s = 0; s < bytesPerSample; ++s) {
                    // A 16-bit sample repeats the byte, so 0xAB becomes 0xABAB, which is exactly
                    // 0xAB again when scaled to 8 bits.
                    row[static_cast<size_t>((x * channels + k) * bytesPerSample + s)] = value;
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // With Adam7 set, png_write_image makes the interlace passes from these full rows.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A baseline JPEG of the picture at the given quality: 1 component takes the red channel.
inline std::string MakeJpeg(const Picture& picture, int components, int quality = 100) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size when compression finishes; the buffer is
    // copied into the string and released with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which chooses its settings from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(picture.width * components));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.at(x, y);
            const unsigned char samples[3] = {c.r, c.g, c.b};
            // Only the first `components` samples are taken, so a grey JPEG stores red alone.
            for (int k = 0; k < components; ++k) row[static_cast<size_t>(x * components + k)] = samples[k];
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}

}  // namespace corvid::testing
