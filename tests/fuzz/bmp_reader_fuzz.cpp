// Fuzzes our bitmap reader: every header field, palette and row of a bitmap is outside
// data. The input is handed over as a memory file, as packed pictures are, with and
// without a colour key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/memory_files.h"
#include "gfx2d/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> file = MemoryImage::Allocate(size);
    if (!file) return 0;
    if (size > 0) std::memcpy(file->Bytes(), data, size);
    const std::string name = RegisterMemoryFile(file);
    RGBAImage image;
    for (const int32_t key : {kNoColourKey, int32_t{0x8000FF}}) {
        if (!ReadBmpImage(name, key, image)) continue;
        // A picture that was read must be whole.
        if (image.width < 1 || image.height < 1 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
            __builtin_trap();
        }
    }
    return 0;
}
