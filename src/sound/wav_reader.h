// Reading WAV sound files (RIFF/WAVE with a format and a data chunk) through EngineFile, so
// packed and loose sounds read alike. The reader is strict about sizes: a chunk that runs
// past the end of the file or a format that no sound output can play fails the load.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio_mixer.h"

namespace corvid {

// Sample rates a sound buffer accepts.
constexpr int32_t kLowestSampleRate = 100;
constexpr int32_t kHighestSampleRate = 200000;
// The largest sound data a slot takes (the data chunk's byte count).
constexpr uint32_t kLargestSoundBytes = 0x0FFFFFFF;

struct WavSound {
    // The buffer format: channels 1 when the file has fewer than 2, else 2; every format tag
    // is played as PCM.
    platform::PcmLayout layout;
    int32_t blockAlign = 0;
    std::vector<uint8_t> data;  // the data chunk, whole frames only
};

// Reads the file (or "mem://" memory file). False, with `sound` unspecified, when it is not a
// RIFF/WAVE file, lacks a "fmt " or "data" chunk, has a format no buffer can take, or ends
// before its data does.
bool ReadWavFile(std::string_view name, WavSound& sound);

}  // namespace corvid
