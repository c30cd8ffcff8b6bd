// The sound output: one mixer at 22050 Hz, 16-bit stereo, with numbered voices for effects
// and one music stream. SDL2_mixer stands in for the sound card's buffers and the media
// player the runtime was designed around; nothing outside this layer sees SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace corvid::platform {

constexpr int kMixerRate = 22050;
constexpr int kMixerChannels = 2;

// Opens the mixer. When the machine has no usable sound device the mixer opens on SDL's
// dummy driver instead, so a program runs (silently) without one. False when even that fails.
bool OpenAudioMixer();
// Stops everything and closes the mixer. A second call finds nothing to do.
void CloseAudioMixer();
bool AudioMixerOpen();
// The driver the mixer runs on ("pulseaudio", "alsa", "disk", "dummy", ...), empty when closed.
std::string AudioDriverName();

// The PCM layout of sound data handed to the mixer: 8-bit samples are unsigned, wider ones
// signed little-endian.
struct PcmLayout {
    int bitsPerSample = 16;  // 8, 16 or 32
    int channels = 1;        // 1 or 2
    int samplesPerSecond = kMixerRate;
};

// Sound data converted to the mixer's format, ready to play on any number of voices.
class SoundSample {
public:
    // Null when the layout cannot be converted or the mixer is closed.
    static std::shared_ptr<SoundSample> FromPcm(const uint8_t* data, size_t bytes, const PcmLayout& layout);
    ~SoundSample();
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    size_t MixedBytes() const { return bytes_; }
    void* Chunk() const { return chunk_; }

private:
    SoundSample(uint8_t* data, size_t bytes, void* chunk) : data_(data), bytes_(bytes), chunk_(chunk) {}
    uint8_t* data_;
    size_t bytes_;
    void* chunk_;
};

// Voices are the mixer's playing places, numbered from 0. Each carries its own left and
// right gain, applied exactly (the mixer's own volume steps are too coarse for decibels).
// Makes sure voices 0 .. count-1 exist; false when the mixer is closed.
bool ReserveVoices(int count);
// Plays the sample once from its start on the voice; false on failure.
bool PlayVoice(int voice, const SoundSample& sample, float leftGain, float rightGain);
bool VoicePlaying(int voice);
void StopVoice(int voice);
void StopAllVoices();

// One piece of music, decoded while it plays (OGG, MP3, FLAC, WAV, MOD, MIDI, OPUS, ...).
class MusicStream {
public:
    // Null when the file cannot be opened or decoded, or the mixer is closed.
    static std::unique_ptr<MusicStream> Open(const std::string& path);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // The length in milliseconds, or a negative value when the decoder cannot tell.
    double LengthMs() const;
    // Plays from the start, once or (forever) repeating by itself.
    bool PlayFromStart(bool repeatForever);
    void Stop();
    bool Playing() const;

private:
    explicit MusicStream(void* music) : music_(music) {}
    void* music_;
};

// The music volume on the scale 0 .. 1000 (1000 = as recorded); values outside are clamped.
void SetMusicVolume(int volume);
// The music volume in effect, on the same scale (rounded to the mixer's steps).
int MusicVolume();

}  // namespace corvid::platform
