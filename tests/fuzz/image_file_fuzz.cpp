// Fuzzes the whole picture reader: the bitmap reader, then libpng and libjpeg reading
// through our callbacks, each of which must fail cleanly on anything they cannot take.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/memory_files.h"
#include "gfx2d/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> file = MemoryImage::Allocate(size);
    if (!file) return 0;
    if (size > 0) std::memcpy(file->Bytes(), data, size);
    const std::string name = RegisterMemoryFile(file);
    RGBAImage image;
    if (ReadImageFile(name, 0x8000FF, image) &&
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        __builtin_trap();
    }
    return 0;
}
