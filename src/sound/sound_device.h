// The sound output and its 4096 effect slots. The device is created at start-up and bound
// to the window; the mixer behind it arrives with sound playback.
#pragma once

#include <cstdint>
#include <vector>

namespace corvid {

constexpr int kSoundSlotCount = 4096;

struct SoundSlot {
    bool loaded = false;
};

class SoundDevice {
public:
    void InitSoundDevice() { initialised_ = true; }
    void RebindSoundWindow() {}
    void ReleaseSoundSlot(SoundSlot& slot) { slot = SoundSlot{}; }
    void ReleaseSoundDevice() { initialised_ = false; }

private:
    bool initialised_ = false;
};

SoundDevice* Sound();
void CreateSoundObject();
void DestroySoundObject();

// The slot table, empty until start-up creates it.
std::vector<SoundSlot>& SoundSlots();

// Keeps looping music going from the program's frame loop.
void MusicLoopStep();
void StopMusicTrack();

}  // namespace corvid
