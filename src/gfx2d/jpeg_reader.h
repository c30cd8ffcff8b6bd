// The JPEG reader, on libjpeg(-turbo)'s classic interface.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// Decodes the file or memory file into the image; no colour key applies to photographs.
// False for anything libjpeg rejects and for pictures cut short.
bool ReadJpegImage(std::string_view path, RGBAImage& image);

}  // namespace corvid
