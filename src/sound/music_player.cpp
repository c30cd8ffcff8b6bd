// The music commands: one piece at a time on the mixer's music player. Looping is ours:
// the piece is restarted from its start once per its length, measured on the program's
// clock, by the music loop step that every frame end and wait runs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "corvid/app.h"
#include "corvid/sound.h"
#include "files/engine_file.h"
#include "files/path_resolver.h"
#include "sound/music_state.h"
#include "sound/sound_device.h"

namespace corvid {
namespace {

MusicState g_music;

// The piece's length, at least the shortest; a decoder that cannot tell gives the shortest.
double LengthOf(const MusicState& music) {
    const double length = music.stream != nullptr ? music.stream->LengthMs() : -1.0;
    return std::max(length, kShortestMusicMs);
}

void CloseMusic() {
    if (g_music.stream != nullptr) g_music.stream->Stop();
    g_music.stream.reset();
    g_music.open = false;
}

// v × 1000, truncated, on the player's scale where 1000 is normal.
int PlayerVolume(double volume) {
    const double scaled = std::trunc(volume * 1000.0);
    if (std::isnan(scaled)) return 0;
    return static_cast<int>(std::clamp(scaled, -1.0, 1001.0));
}

}  // namespace

const MusicState& Music() { return g_music; }

void StartMusicTrack(const VarString& fileName, int32_t loop) {
    SetErrorCode(0);
    g_music.lastVolume = -1;
    g_music.loopEndTime = 0;
    if (g_music.open) CloseMusic();

    // The player needs a real file: a packed piece comes back as a temporary file.
    std::string resolved;
    if (Resolver(1).ResolvePath(fileName.view(), resolved, false) == 0) {
        SetErrorCode(3);
        return;
    }

    // A file that cannot be played still opens the player; it then reports not playing.
    g_music.stream = platform::MusicStream::Open(SystemPath(resolved));
    g_music.open = true;
    g_music.lengthMs = LengthOf(g_music);
    const bool lengthKnown = g_music.stream != nullptr && g_music.stream->LengthMs() >= 0;
    if (loop != 0) {
        // A piece whose length the decoder cannot tell repeats by itself instead.
        g_music.loopEndTime = lengthKnown ? ReadTimerMs() + g_music.lengthMs : std::numeric_limits<double>::infinity();
    }
    if (g_music.stream != nullptr) g_music.stream->PlayFromStart(loop != 0 && !lengthKnown);

    if (g_music.lastVolume != 1) {
        g_music.lastVolume = 1;
        platform::SetMusicVolume(1000);
    }
    if (IsPaused() != 0) SetPaused(0);  // leaves the pause and calls "CRV_ON_RESUME"
}

void MusicLoopStep() {
    if (!(g_music.loopEndTime > 0) || ReadTimerMs() < g_music.loopEndTime) return;
    g_music.lengthMs = LengthOf(g_music);
    g_music.loopEndTime = ReadTimerMs() + g_music.lengthMs;
    if (g_music.stream != nullptr) g_music.stream->PlayFromStart(false);
}

void SetMusicLevel(double volume) {
    if (volume == g_music.lastVolume) return;
    g_music.lastVolume = volume;
    if (g_music.open) platform::SetMusicVolume(PlayerVolume(volume));
}

void StopMusicTrack() {
    g_music.lastVolume = -1;
    g_music.loopEndTime = 0;
    CloseMusic();
}

int32_t MusicPlaying() {
    if (!g_music.open) return 0;
    if (g_music.loopEndTime > 0) return 1;
    return g_music.stream != nullptr && g_music.stream->Playing() ? 1 : 0;
}

}  // namespace corvid
