// The sound device object, its slot table and the music loop step.
#include "sound/sound_device.h"

#include <memory>

namespace corvid {
namespace {

std::unique_ptr<SoundDevice> g_sound;
std::vector<SoundSlot> g_slots;

}  // namespace

SoundDevice* Sound() { return g_sound.get(); }
void CreateSoundObject() { g_sound = std::make_unique<SoundDevice>(); }
void DestroySoundObject() { g_sound.reset(); }
std::vector<SoundSlot>& SoundSlots() { return g_slots; }

void MusicLoopStep() {}
void StopMusicTrack() {}

}  // namespace corvid
