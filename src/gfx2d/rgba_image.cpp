// Sizing the pixel buffer of a decoded picture.
#include "gfx2d/rgba_image.h"

#include <new>

namespace corvid {

bool RGBAImage::Resize(int32_t newWidth, int32_t newHeight) {
    if (newWidth < 1 || newHeight < 1 || newWidth > kMaxImageSide || newHeight > kMaxImageSide) return false;
    try {
        pixels.resize(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    width = newWidth;
    height = newHeight;
    return true;
}

}  // namespace corvid
