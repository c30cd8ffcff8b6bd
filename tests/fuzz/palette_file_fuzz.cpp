// Fuzzes the palette tool's PALETTE.DAT reader: every byte of the file, the shade count
// above all, is outside data. A file that reads whole must write back as the bytes it was
// read from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tinct_forge;
    static const bool dimensioned = (DimensionPaletteState(), true);
    (void)dimensioned;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PaletteFileReading reading = ReadPaletteBytes(bytes);
    if (reading.bytesUsed < 0 || static_cast<size_t>(reading.bytesUsed) > size) __builtin_trap();
    if (reading.fault != PaletteFileFault::kNone) {
        if (DescribePaletteFault(reading).empty()) __builtin_trap();
        return 0;
    }
    const std::string written = WritePaletteBytes();
    if (written.size() != static_cast<size_t>(PaletteFileSize(ShadeCount)) ||
        written.size() != static_cast<size_t>(reading.bytesUsed) || bytes.substr(0, written.size()) != written) {
        __builtin_trap();
    }
    return 0;
}
