// Reading and writing PALETTE.DAT bytes in memory, for the command line road and the fuzz
// target; the window road walks the same layout through a file channel.
#include "palette_file.h"

namespace tinct_forge {

// Each byte is read through the same walk the writer uses. readByte flags kEndsEarly when the
// bytes run out, and countFits flags an out-of-range count; either one stops the walk. bytesUsed
// is the number of bytes taken before the stop. A bad count has already been consumed, so a file
// whose count byte is wrong reports 769.
PaletteFileReading ReadPaletteBytes(std::string_view bytes) {
    PaletteFileReading reading;
    size_t next = 0;
    auto readByte = [&](int32_t& element) {
        if (next >= bytes.size()) {
            reading.fault = PaletteFileFault::kEndsEarly;
            return false;
        }
        // The byte is sign-extended into the element. For example, 0xC8 (200) is stored as -56.
        element = static_cast<int8_t>(bytes[next++]);
        return true;
    };
    auto countFits = [&](int32_t count) {
        if (ShadeCountFits(count)) return true;
        reading.fault = PaletteFileFault::kShadeCountOutOfRange;
        return false;
    };
    WalkPaletteFile(readByte, countFits);
    reading.bytesUsed = static_cast<int64_t>(next);
    return reading;
}

std::string WritePaletteBytes() {
    std::string bytes;
    // The reservation is sized from the ShadeCount in memory at the time of the call.
    bytes.reserve(static_cast<size_t>(PaletteFileSize(ShadeCount)));
    WalkPaletteFile(
        [&](int32_t& element) {
            // Masking gives back the original byte of a sign-extended element: -56 & 0xFF = 200,
            // so bytes round-trip unchanged.
            bytes.push_back(static_cast<char>(element & 0xFF));
            return true;
        },
        [](int32_t count) { return ShadeCountFits(count); });
    return bytes;
}

std::string DescribePaletteFault(const PaletteFileReading& reading) {
    switch (reading.fault) {
        case PaletteFileFault::kNone:
            return "no fault";
        case PaletteFileFault::kEndsEarly:
            // The expected size is added only after the count byte has been read, because only
            // then does ShadeCount hold this file's count. For example, a count of 10 gives 768 +
            // 1 + 2560 + 65536 = 68865 bytes.
            return "the file ends early, after " + std::to_string(reading.bytesUsed) + " bytes" +
                   (reading.bytesUsed > kPaletteValueCount
                        ? " (a file with " + std::to_string(ShadeCount) + " shade levels has " +
                              std::to_string(PaletteFileSize(ShadeCount)) + ")"
                        : std::string());
        case PaletteFileFault::kShadeCountOutOfRange:
            // The mask shows the byte as it stands in the file: a count byte of 200, read as -56,
            // is printed as 200.
            return "the shade count byte is " + std::to_string(ShadeCount & 0xFF) + ", outside 0 to " +
                   std::to_string(kMaxShadeLevels);
    }
    return "unknown fault";
}

}  // namespace tinct_forge
