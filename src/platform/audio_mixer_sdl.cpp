// The sound output on SDL2_mixer: effect voices are mixer channels, music is the mixer's
// music player. Sound data is converted once, at load time, to the mixer's own format.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio_mixer.h"

namespace corvid::platform {
namespace {

// 512 frames: about 23 ms of latency at 22050 Hz.
constexpr int kChunkFrames = 512;
constexpr size_t kMixerFrameBytes = 2 * kMixerChannels;
// The mixer's sizes are ints; converted sound must fit with room to spare.
constexpr double kLargestMixedBytes = INT_MAX / 2;
constexpr size_t kConversionPieceBytes = 1 << 20;

struct VoiceGains {
    std::atomic<float> left{1.0f};
    std::atomic<float> right{1.0f};
};

bool g_open = false;
int g_voiceCount = 0;
// Stable addresses: the mixing thread holds pointers to them while voices play.
std::vector<std::unique_ptr<VoiceGains>> g_gains;

bool OpenOnCurrentDriver() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: the mixer converts for the device, and everything we
    // hand it (and every effect) is in exactly this format.
    if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, kMixerChannels, kChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int16_t ScaledSample(int16_t sample, float gain) {
    const float scaled = std::round(static_cast<float>(sample) * gain);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Runs on the mixing thread for every block a voice contributes.
void ApplyVoiceGains(int /*channel*/, void* stream, int length, void* data) {
    const VoiceGains& gains = *static_cast<const VoiceGains*>(data);
    const float left = gains.left.load(std::memory_order_relaxed);
    const float right = gains.right.load(std::memory_order_relaxed);
    auto* samples = static_cast<int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    for (int i = 0; i + 1 < count; i += 2) {
        samples[i] = ScaledSample(samples[i], left);
        samples[i + 1] = ScaledSample(samples[i + 1], right);
    }
}

SDL_AudioFormat SourceFormat(int bitsPerSample) {
    switch (bitsPerSample) {
        case 8: return AUDIO_U8;
        case 16: return AUDIO_S16LSB;
        case 32: return AUDIO_S32LSB;
        default: return 0;
    }
}

bool ValidVoice(int voice) { return g_open && voice >= 0 && voice < g_voiceCount; }

}  // namespace

bool OpenAudioMixer() {
    if (g_open) return true;
    if (!OpenOnCurrentDriver()) {
        // No sound device (or none we may use): mix into nothing rather than fail.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenOnCurrentDriver();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_OPUS | MIX_INIT_MID);
    Mix_AllocateChannels(0);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    g_voiceCount = 0;
    g_open = true;
    return true;
}

void CloseAudioMixer() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    g_voiceCount = 0;
    g_gains.clear();  // the mixing thread is gone
}

bool AudioMixerOpen() { return g_open; }

std::string AudioDriverName() {
    if (!g_open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

std::shared_ptr<SoundSample> SoundSample::FromPcm(const uint8_t* data, size_t bytes, const PcmLayout& layout) {
    const SDL_AudioFormat format = SourceFormat(layout.bitsPerSample);
    if (!g_open || format == 0 || layout.channels < 1 || layout.channels > 2 || layout.samplesPerSecond <= 0) {
        return nullptr;
    }
    const size_t frameBytes = static_cast<size_t>(layout.bitsPerSample / 8 * layout.channels);
    const size_t frames = bytes / frameBytes;
    const double mixedEstimate =
        static_cast<double>(frames) * kMixerRate / layout.samplesPerSecond * kMixerFrameBytes + 4096.0;
    if (frames == 0 || mixedEstimate > kLargestMixedBytes) return nullptr;

    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(layout.channels), layout.samplesPerSecond,
                                                 AUDIO_S16SYS, kMixerChannels, kMixerRate);
    if (stream == nullptr) return nullptr;
    bool converted = true;
    for (size_t offset = 0; offset < frames * frameBytes && converted;) {
        const size_t piece = std::min(kConversionPieceBytes, frames * frameBytes - offset);
        converted = SDL_AudioStreamPut(stream, data + offset, static_cast<int>(piece)) == 0;
        offset += piece;
    }
    converted = converted && SDL_AudioStreamFlush(stream) == 0;
    const int available = converted ? SDL_AudioStreamAvailable(stream) : 0;
    const size_t mixedBytes = static_cast<size_t>(std::max(available, 0)) / kMixerFrameBytes * kMixerFrameBytes;
    uint8_t* mixed = mixedBytes > 0 ? static_cast<uint8_t*>(std::malloc(mixedBytes)) : nullptr;
    if (mixed == nullptr ||
        SDL_AudioStreamGet(stream, mixed, static_cast<int>(mixedBytes)) != static_cast<int>(mixedBytes)) {
        std::free(mixed);
        SDL_FreeAudioStream(stream);
        return nullptr;
    }
    SDL_FreeAudioStream(stream);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(mixed, static_cast<Uint32>(mixedBytes));
    if (chunk == nullptr) {
        std::free(mixed);
        return nullptr;
    }
    return std::shared_ptr<SoundSample>(new SoundSample(mixed, mixedBytes, chunk));
}

SoundSample::~SoundSample() {
    // Freeing the chunk takes it off any voice still playing it; the data is ours.
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    std::free(data_);
}

bool ReserveVoices(int count) {
    if (!g_open) return false;
    if (count <= g_voiceCount) return true;
    while (static_cast<int>(g_gains.size()) < count) g_gains.push_back(std::make_unique<VoiceGains>());
    if (Mix_AllocateChannels(count) != count) return false;
    for (int voice = g_voiceCount; voice < count; ++voice) Mix_Volume(voice, MIX_MAX_VOLUME);
    g_voiceCount = count;
    return true;
}

bool PlayVoice(int voice, const SoundSample& sample, float leftGain, float rightGain) {
    if (!ValidVoice(voice)) return false;
    Mix_HaltChannel(voice);
    VoiceGains& gains = *g_gains[static_cast<size_t>(voice)];
    gains.left.store(leftGain, std::memory_order_relaxed);
    gains.right.store(rightGain, std::memory_order_relaxed);
    // The mixer drops a voice's effects when it stops; they are set again for each play.
    Mix_UnregisterAllEffects(voice);
    if (leftGain != 1.0f || rightGain != 1.0f) {
        if (Mix_RegisterEffect(voice, ApplyVoiceGains, nullptr, &gains) == 0) return false;
    }
    return Mix_PlayChannel(voice, static_cast<Mix_Chunk*>(sample.Chunk()), 0) == voice;
}

bool VoicePlaying(int voice) { return ValidVoice(voice) && Mix_Playing(voice) != 0; }

void StopVoice(int voice) {
    if (ValidVoice(voice)) Mix_HaltChannel(voice);
}

void StopAllVoices() {
    if (g_open) Mix_HaltChannel(-1);
}

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& path) {
    if (!g_open) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) return nullptr;
    return std::unique_ptr<MusicStream>(new MusicStream(music));
}

MusicStream::~MusicStream() {
    // Freeing music that plays halts it first.
    if (g_open) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

double MusicStream::LengthMs() const {
    const double seconds = Mix_MusicDuration(static_cast<Mix_Music*>(music_));
    return seconds >= 0 ? seconds * 1000.0 : -1.0;
}

bool MusicStream::PlayFromStart(bool repeatForever) {
    if (!g_open) return false;
    Mix_HaltMusic();
    return Mix_PlayMusic(static_cast<Mix_Music*>(music_), repeatForever ? -1 : 0) == 0;
}

void MusicStream::Stop() {
    if (g_open) Mix_HaltMusic();
}

bool MusicStream::Playing() const { return g_open && Mix_PlayingMusic() != 0; }

void SetMusicVolume(int volume) {
    if (!g_open) return;
    const int clamped = std::clamp(volume, 0, 1000);
    Mix_VolumeMusic((clamped * MIX_MAX_VOLUME + 500) / 1000);
}

int MusicVolume() {
    if (!g_open) return 0;
    return Mix_VolumeMusic(-1) * 1000 / MIX_MAX_VOLUME;
}

}  // namespace corvid::platform
