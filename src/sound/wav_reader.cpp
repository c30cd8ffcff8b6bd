// The WAV reader: the RIFF header, then chunks skipped by their size until "fmt ", the
// 16 bytes of the format (longer format chunks have the rest skipped), chunks skipped again
// until "data", and the data itself. Every read is checked against the file's size before
// anything is allocated, so a size field can never make us read or reserve more than the
// file holds.
#include "sound/wav_reader.h"

#include <cstdio>
#include <cstring>

#include "files/engine_file.h"

namespace corvid {
namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kFormatBytes = 16;
constexpr uint32_t kSmallestSoundBytes = 4;

uint16_t Little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t Little32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads exactly n bytes, or fails without reading when the file holds fewer.
bool ReadExactly(EngineFile& file, void* buffer, size_t n) {
    if (file.Position() < 0 || file.Position() > file.Size()) return false;
    if (static_cast<uint64_t>(file.Size() - file.Position()) < n) return false;
    return file.Read(buffer, n);
}

// Skips chunks until one with the tag; its size is handed back.
bool FindChunk(EngineFile& file, const char* tag, uint32_t& size) {
    uint8_t header[kChunkHeaderBytes];
    for (;;) {
        if (!ReadExactly(file, header, sizeof header)) return false;
        size = Little32(header + 4);
        if (std::memcmp(header, tag, 4) == 0) return true;
        file.Seek(static_cast<int64_t>(size), SEEK_CUR);
    }
}

}  // namespace

bool ReadWavFile(std::string_view name, WavSound& sound) {
    EngineFile file;
    if (!file.OpenRead(name)) return false;

    uint8_t riff[12];
    if (!ReadExactly(file, riff, sizeof riff)) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

    uint32_t formatSize = 0;
    if (!FindChunk(file, "fmt ", formatSize) || formatSize < kFormatBytes) return false;
    uint8_t format[kFormatBytes];
    if (!ReadExactly(file, format, sizeof format)) return false;
    file.Seek(static_cast<int64_t>(formatSize - kFormatBytes), SEEK_CUR);

    const uint16_t channels = Little16(format + 2);
    const uint32_t samplesPerSecond = Little32(format + 4);
    const uint16_t blockAlign = Little16(format + 12);
    const uint16_t bitsPerSample = Little16(format + 14);

    // The buffer format must describe itself consistently, as a sound buffer demands.
    const int bufferChannels = channels < 2 ? 1 : 2;
    if (channels == 0 || (bitsPerSample != 8 && bitsPerSample != 16)) return false;
    if (blockAlign != bufferChannels * bitsPerSample / 8) return false;
    if (samplesPerSecond < static_cast<uint32_t>(kLowestSampleRate) ||
        samplesPerSecond > static_cast<uint32_t>(kHighestSampleRate)) {
        return false;
    }

    uint32_t dataSize = 0;
    if (!FindChunk(file, "data", dataSize)) return false;
    if (dataSize < kSmallestSoundBytes || dataSize > kLargestSoundBytes) return false;
    if (static_cast<uint64_t>(file.Size() - file.Position()) < dataSize) return false;

    sound.layout.bitsPerSample = bitsPerSample;
    sound.layout.channels = bufferChannels;
    sound.layout.samplesPerSecond = static_cast<int>(samplesPerSecond);
    sound.blockAlign = blockAlign;
    sound.data.resize(dataSize);
    if (!ReadExactly(file, sound.data.data(), dataSize)) return false;
    sound.data.resize(dataSize / blockAlign * blockAlign);
    return !sound.data.empty();
}

}  // namespace corvid
