// The music player's state: the open piece (if any), when looping restarts it, and the
// volume set last. One piece plays at a time.
#pragma once

#include <memory>

#include "platform/audio_mixer.h"

namespace corvid {

// Pieces shorter than this (or of unknown length) count as this long for looping.
constexpr double kShortestMusicMs = 500.0;

struct MusicState {
    // A started piece "is open" even when its file cannot be played; stream is then null.
    bool open = false;
    std::unique_ptr<platform::MusicStream> stream;
    double lengthMs = 0;      // at least kShortestMusicMs
    double loopEndTime = 0;   // on the ReadTimerMs clock; 0 = not looping
    double lastVolume = -1;   // -1 = none set since the last start or stop
};

const MusicState& Music();

}  // namespace corvid
