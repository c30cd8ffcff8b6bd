// Reading a picture file of any supported kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// Tries the bitmap reader, then PNG, then JPEG; the first that succeeds wins. The key
// (kNoColourKey for none) applies as each reader defines.
bool ReadImageFile(std::string_view path, int32_t key, RGBAImage& image);

}  // namespace corvid
