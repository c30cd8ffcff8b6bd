// Writing decoded pictures to files as BMP, PNG or JPEG.
#pragma once

#include <string_view>

#include "gfx2d/rgba_image.h"

namespace corvid {

// Picks the format from the name's ending, ignoring case: ".png" (names of at least five
// characters) writes PNG, "jpg" writes JPEG at quality 80, anything else a 24-bit BMP.
// The picture goes to a new file beside the target, renamed over it once complete, so a
// failed write leaves an existing file whole. Memory file names are refused.
bool WriteImageFile(std::string_view path, const RGBAImage& image);

}  // namespace corvid
