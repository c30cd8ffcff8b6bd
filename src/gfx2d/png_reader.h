// The PNG reader, on libpng: palette and grey pictures are expanded, transparency chunks
// become alpha and 16-bit samples are cut to 8 bits.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// Reads the file (or memory file) into the image. The key applies to opaque colour pixels
// only: grey pictures and pictures with an alpha channel keep every pixel. False for
// anything libpng rejects, and for grey pictures with alpha, which the runtime does not
// take.
bool ReadPngImage(std::string_view path, int32_t key, RGBAImage& image);

}  // namespace corvid
