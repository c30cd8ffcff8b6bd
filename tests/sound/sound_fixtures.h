// What the sound tests share: WAV files made byte by byte, and a sound device that mixes
// into a file (SDL's disk driver) so a test can read back exactly what was played.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "sound/sound_device.h"
#include "support/scratch_folder.h"

namespace corvid::testing {

inline void AppendLittle(std::string& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string Chunk(const std::string& tag, const std::string& body) {
    std::string bytes = tag;
    AppendLittle(bytes, static_cast<uint32_t>(body.size()), 4);
    return bytes + body;
}

inline std::string FormatBody(int channels, uint32_t rate, int bits, int extraBytes = 0, int tag = 1) {
    const int blockAlign = channels * bits / 8;
    std::string body;
    AppendLittle(body, static_cast<uint32_t>(tag), 2);
    AppendLittle(body, static_cast<uint32_t>(channels), 2);
    AppendLittle(body, rate, 4);
    AppendLittle(body, rate * static_cast<uint32_t>(blockAlign), 4);
    AppendLittle(body, static_cast<uint32_t>(blockAlign), 2);
    AppendLittle(body, static_cast<uint32_t>(bits), 2);
    body.append(static_cast<size_t>(extraBytes), '\0');
    return body;
}

// 16-bit mono samples of a 441 Hz sine at the given peak.
inline std::string ToneSamples(double seconds, int peak = 16000, uint32_t rate = 22050) {
    std::string bytes;
    const auto count = static_cast<int>(seconds * rate);
    for (int i = 0; i < count; ++i) {
        const double value = peak * std::sin(2.0 * M_PI * 441.0 * i / rate);
        AppendLittle(bytes, static_cast<uint32_t>(static_cast<int16_t>(std::lround(value))), 2);
    }
    return bytes;
}

inline std::string RiffWave(const std::string& chunks) {
    std::string bytes = "RIFF";
    AppendLittle(bytes, static_cast<uint32_t>(chunks.size() + 4), 4);
    return bytes + "WAVE" + chunks;
}

// A plain mono 16-bit WAV file of a tone.
inline std::string ToneWav(double seconds, int peak = 16000) {
    return RiffWave(Chunk("fmt ", FormatBody(1, 22050, 16)) + Chunk("data", ToneSamples(seconds, peak)));
}

// The largest sample of each side in a stretch of mixed output (16-bit stereo frames).
struct Peaks {
    int left = 0;
    int right = 0;
};

inline Peaks PeaksOf(const std::string& mixed, double fromSeconds = 0, double toSeconds = 1e9) {
    Peaks peaks;
    const size_t frames = mixed.size() / 4;
    const auto first = static_cast<size_t>(std::max(0.0, fromSeconds) * platform::kMixerRate);
    const auto last = static_cast<size_t>(std::min(static_cast<double>(frames), toSeconds * platform::kMixerRate));
    for (size_t frame = first; frame < last; ++frame) {
        const auto* sample = reinterpret_cast<const int16_t*>(mixed.data() + frame * 4);
        peaks.left = std::max(peaks.left, std::abs(static_cast<int>(sample[0])));
        peaks.right = std::max(peaks.right, std::abs(static_cast<int>(sample[1])));
    }
    return peaks;
}

// The sound device and slot table of a running program, mixing into a file of the scratch
// folder. Finish() closes the device and hands back every frame it mixed.
class DiskSoundDevice {
public:
    explicit DiskSoundDevice(const ScratchFolder& folder) : outputPath_(folder / "mixed.raw") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", outputPath_.c_str(), 1);
        CreateSoundObject();
        SoundSlots().assign(kSoundSlotCount, SoundSlot{});
        Sound()->InitSoundDevice();
    }
    ~DiskSoundDevice() { Finish(); }
    DiskSoundDevice(const DiskSoundDevice&) = delete;
    DiskSoundDevice& operator=(const DiskSoundDevice&) = delete;

    std::string Finish() {
        if (Sound() != nullptr) {
            Sound()->ReleaseSoundDevice();
            DestroySoundObject();
            SoundSlots().clear();
        }
        return ReadWholeFile(outputPath_).value_or("");
    }

private:
    std::string outputPath_;
};

// Waits until the condition holds, up to the time limit; true when it held.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace corvid::testing
