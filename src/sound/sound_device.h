// The sound output and its 4096 effect slots. The device is created at start-up, opened
// after the input devices and released at shut-down; each slot holds one sound with up to
// four copies, so that an effect can overlap itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvid/sound.h"
#include "platform/audio_mixer.h"

namespace corvid {

constexpr int kSoundSlotCount = 4096;
constexpr int kSoundCopiesPerSlot = 4;
// A playing sound is named by its channel: slot × 256 + copy.
constexpr int kChannelsPerSlot = 256;

class SoundDevice;

struct SoundSlot {
    int32_t bufferCount = 0;    // 0 = empty, else 1-4 copies
    int32_t currentBuffer = 0;  // the copy used last; copies are used in turn
    std::string fileName;       // the resolved name the slot was loaded from
    SoundDevice* device = nullptr;
    // The copies share one converted sound: the first holds it, the others duplicate it.
    std::array<std::shared_ptr<platform::SoundSample>, kSoundCopiesPerSlot> buffers;
    int32_t firstVoice = -1;  // the mixer voice of copy 0; copy n plays on firstVoice + n
};

class SoundDevice {
public:
    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the mixer at 22050 Hz, 16 bits, stereo. Without any sound device there is no
    // device afterwards: start-up goes on, and loading sounds fails.
    void InitSoundDevice();
    // The mixer is not tied to a window; nothing to do after a change of screen mode.
    void RebindSoundWindow() {}
    // Stops every copy and lets go of the sound; the slot is empty.
    void ReleaseSoundSlot(SoundSlot& slot);
    // Stops the music, empties every slot and closes the mixer.
    void ReleaseSoundDevice();

    bool Available() const { return open_; }
    // What the device plays on ("pulseaudio", "alsa", "disk", "dummy", ...).
    const std::string& DriverName() const { return driverName_; }

private:
    bool open_ = false;
    std::string driverName_;
};

SoundDevice* Sound();
void CreateSoundObject();
void DestroySoundObject();

// The slot table, empty until start-up creates it.
std::vector<SoundSlot>& SoundSlots();

// Restarts looping music once its length has passed on the program's clock; run by every
// frame end and every wait.
void MusicLoopStep();

}  // namespace corvid
