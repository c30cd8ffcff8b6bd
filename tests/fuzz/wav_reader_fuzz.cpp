// Fuzzes our WAV reader: the RIFF header, every chunk size and the format fields are
// outside data. The input is handed over as a memory file, as packed sounds are; what reads
// is also converted to the mixer's format (on SDL's dummy sound driver).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/memory_files.h"
#include "platform/audio_mixer.h"
#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    corvid::platform::OpenAudioMixer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> file = MemoryImage::Allocate(size);
    if (!file) return 0;
    if (size > 0) std::memcpy(file->Bytes(), data, size);
    const std::string name = RegisterMemoryFile(file);
    WavSound sound;
    if (!ReadWavFile(name, sound)) return 0;
    // A sound that was read must be whole frames of a format a buffer takes, and no larger
    // than the file.
    const platform::PcmLayout& layout = sound.layout;
    if (layout.channels < 1 || layout.channels > 2 || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16) ||
        sound.blockAlign != layout.channels * layout.bitsPerSample / 8 || sound.data.empty() ||
        sound.data.size() % static_cast<size_t>(sound.blockAlign) != 0 || sound.data.size() > size) {
        __builtin_trap();
    }
    platform::SoundSample::FromPcm(sound.data.data(), sound.data.size(), layout);
    return 0;
}
