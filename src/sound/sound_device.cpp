// The sound device object and the slot table: opening and closing the mixer, and emptying
// slots.
#include "sound/sound_device.h"

#include "corvid/app.h"

namespace corvid {
namespace {

std::unique_ptr<SoundDevice> g_sound;
std::vector<SoundSlot> g_slots;

}  // namespace

SoundDevice* Sound() { return g_sound.get(); }
// Replacing an earlier object destroys it, and its destructor releases its slots and closes the
// mixer.
void CreateSoundObject() { g_sound = std::make_unique<SoundDevice>(); }
void DestroySoundObject() { g_sound.reset(); }
std::vector<SoundSlot>& SoundSlots() { return g_slots; }

SoundDevice::~SoundDevice() { ReleaseSoundDevice(); }

void SoundDevice::InitSoundDevice() {
    // A second call does nothing once open, but a failed open leaves open_ false, so it can be
    // retried.
    if (open_) return;
    open_ = platform::OpenAudioMixer();
    driverName_ = platform::AudioDriverName();
    if (!open_) WriteRunLog("No sound device");
}

void SoundDevice::ReleaseSoundSlot(SoundSlot& slot) {
    // Voices are stopped only when the slot ever got them; copy n stops voice firstVoice + n.
    for (int copy = 0; copy < slot.bufferCount && slot.firstVoice >= 0; ++copy) {
        platform::StopVoice(slot.firstVoice + copy);
    }
    for (auto& buffer : slot.buffers) buffer.reset();
    slot.bufferCount = 0;
    slot.currentBuffer = 0;
    slot.firstVoice = -1;
}

void SoundDevice::ReleaseSoundDevice() {
    // Music goes first, before any slot is emptied or the mixer is closed.
    StopMusicTrack();
    for (SoundSlot& slot : g_slots) {
        // Only slots loaded through this device are emptied and detached; other slots are left
        // alone.
        if (slot.device == this) {
            ReleaseSoundSlot(slot);
            slot.device = nullptr;
        }
    }
    if (open_) platform::CloseAudioMixer();
    open_ = false;
    driverName_.clear();
}

}  // namespace corvid
