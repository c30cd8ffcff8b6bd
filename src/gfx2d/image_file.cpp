// Picture files: whichever reader takes the file decodes it. The file's name ending is not
// trusted; each reader checks the contents.
#include "gfx2d/image_file.h"

#include "gfx2d/bmp_reader.h"
#include "gfx2d/jpeg_reader.h"
#include "gfx2d/png_reader.h"

namespace corvid {

bool ReadImageFile(std::string_view path, int32_t key, RGBAImage& image) {
    if (ReadBmpImage(path, key, image)) return true;
    if (ReadPngImage(path, key, image)) return true;
    if (ReadJpegImage(path, image)) return true;
    image.Clear();
    return false;
}

}  // namespace corvid
