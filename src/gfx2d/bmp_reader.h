// Our own reader of Windows and OS/2 bitmap files (1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, bottom-up or top-down).
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// Reads the file (or memory file) into the image; pixels of the key colour become fully
// transparent black. False, leaving the image unspecified, for anything that is not a
// bitmap we can read completely: a wrong signature, sizes or offsets that lie, a truncated
// file, compressed data.
bool ReadBmpImage(std::string_view path, int32_t key, RGBAImage& image);

}  // namespace corvid
