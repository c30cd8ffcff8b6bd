// The effect commands over the slot table: finding a free slot, loading a WAV file into a
// slot with its copies, and playing, querying and stopping copies by channel number.
#include <algorithm>
#include <string>

#include "corvid/app.h"
#include "corvid/sound.h"
#include "files/path_resolver.h"
#include "sound/channel_gains.h"
#include "sound/sound_device.h"
#include "sound/wav_reader.h"

namespace corvid {
namespace {

bool SlotInTable(int64_t slot) { return slot >= 0 && slot < kSoundSlotCount && slot < std::ssize(SoundSlots()); }

SoundSlot& SlotAt(int64_t slot) { return SoundSlots()[static_cast<size_t>(slot)]; }

// Loads the sound into the slot's first copy and lets the others share it.
bool LoadSlotSound(SoundSlot& slot, int32_t slotIndex, int32_t copies, const std::string& name) {
    WavSound wav;
    if (!ReadWavFile(name, wav)) return false;
    std::shared_ptr<platform::SoundSample> sample =
        platform::SoundSample::FromPcm(wav.data.data(), wav.data.size(), wav.layout);
    const int32_t firstVoice = slotIndex * kSoundCopiesPerSlot;
    if (sample == nullptr || !platform::ReserveVoices(firstVoice + kSoundCopiesPerSlot)) {
        // The sound cannot be made playable: the slot no longer belongs to the device.
        slot.device = nullptr;
        return false;
    }
    for (int32_t copy = 0; copy < copies; ++copy) slot.buffers[static_cast<size_t>(copy)] = sample;
    slot.bufferCount = copies;
    slot.currentBuffer = 0;
    slot.firstVoice = firstVoice;
    slot.fileName = name;
    return true;
}

void StopCopy(const SoundSlot& slot, int32_t copy) {
    if (slot.firstVoice >= 0) platform::StopVoice(slot.firstVoice + copy);
}

bool CopyPlaying(const SoundSlot& slot, int32_t copy) {
    return slot.firstVoice >= 0 && platform::VoicePlaying(slot.firstVoice + copy);
}

}  // namespace

int32_t FindFreeSound() {
    SetErrorCode(0);
    const std::vector<SoundSlot>& slots = SoundSlots();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].bufferCount == 0) return static_cast<int32_t>(slot);
    }
    SetErrorCode(7);
    return -1;
}

void LoadSoundFile(const VarString& fileName, int32_t slot, int32_t copies) {
    SetErrorCode(0);
    // Unresolved names go on as the resolver left them; the load then fails with error 3.
    std::string resolved;
    Resolver(0).ResolvePath(fileName.view(), resolved, true);
    if (!SlotInTable(slot)) {
        SetErrorCode(7);
        return;
    }
    SoundSlot& target = SlotAt(slot);
    SoundDevice* device = Sound();
    if (device != nullptr) device->ReleaseSoundSlot(target);
    target.device = device;
    copies = std::clamp(copies, 1, kSoundCopiesPerSlot);
    if (device == nullptr || !device->Available() || !LoadSlotSound(target, slot, copies, resolved)) {
        target.bufferCount = 0;
        target.fileName.clear();
        SetErrorCode(3);
    }
}

int32_t PlaySoundSlot(int32_t slot, double pan, double volume) {
    if (!SlotInTable(slot)) {
        SetErrorCode(7);
        return 0;
    }
    const ChannelGains gains = GainsFor(pan, volume);
    SoundSlot& target = SlotAt(slot);
    if (target.bufferCount == 0 || target.device == nullptr || !target.device->Available()) return -1;

    int32_t copy = target.currentBuffer;
    if (CopyPlaying(target, copy)) {
        // A playing one-copy sound is not restarted; otherwise the next copy takes over,
        // cut short if it still plays from an earlier call.
        if (target.bufferCount == 1) return -1;
        copy = (copy + 1) % target.bufferCount;
        if (CopyPlaying(target, copy)) StopCopy(target, copy);
    }
    target.currentBuffer = copy;
    const std::shared_ptr<platform::SoundSample>& buffer = target.buffers[static_cast<size_t>(copy)];
    if (buffer == nullptr || !platform::PlayVoice(target.firstVoice + copy, *buffer, gains.left, gains.right)) {
        return -1;
    }
    return slot * kChannelsPerSlot + copy;
}

int32_t IsSoundSlotPlaying(int32_t channel) {
    // No copy has a negative channel (a failed play gives -1).
    if (channel < 0) return 0;
    const int32_t slot = channel / kChannelsPerSlot;
    const int32_t copy = channel % kChannelsPerSlot;
    if (!SlotInTable(slot)) {
        SetErrorCode(7);
        return 0;
    }
    const SoundSlot& target = SlotAt(slot);
    if (copy >= target.bufferCount) return 0;
    return CopyPlaying(target, copy) ? 1 : 0;
}

void StopSoundChannel(int32_t channel) {
    if (channel < 0) return;
    const int32_t slot = channel / kChannelsPerSlot;
    const int32_t copy = channel % kChannelsPerSlot;
    if (!SlotInTable(slot)) return;
    const SoundSlot& target = SlotAt(slot);
    if (copy < target.bufferCount) {
        StopCopy(target, copy);
        return;
    }
    for (int32_t each = 0; each < target.bufferCount; ++each) StopCopy(target, each);
}

void StopAllSounds() { platform::StopAllVoices(); }

}  // namespace corvid
