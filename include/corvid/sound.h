// Corvid sound: effects from WAV files in 4096 numbered slots, each with up to four copies
// so that an effect can overlap itself, and one piece of music at a time (OGG, MP3, FLAC,
// WAV, MOD, MIDI, ...), optionally looping. Names are looked up beside the program first and
// then in the pack appended to it.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// ---------------------------------------------------------------------------------------
// Effects. A playing copy is named by its channel: slot × 256 + copy.
// ---------------------------------------------------------------------------------------

// The lowest empty slot, or -1 (and error 7) when all are loaded. Clears the error first.
int32_t FindFreeSound();
// Loads a PCM WAV file into the slot with 1-4 copies (fewer gives 1, more gives 4). Clears
// the error first; error 3 and an empty slot when the file cannot be loaded (or there is no
// sound device), error 7 for a slot outside 0-4095.
void LoadSoundFile(const VarString& fileName, int32_t slot, int32_t copies);
// Plays the slot's next copy once: pan -1 (left) .. 1 (right), volume 0 .. 1, both clamped.
// The channel, or -1 when the slot is empty or its only copy is still playing; 0 with
// error 7 for a slot outside 0-4095.
int32_t PlaySoundSlot(int32_t slot, double pan, double volume);
// 1 while the channel's copy plays, else 0 (error 7 for a slot outside 0-4095).
int32_t IsSoundSlotPlaying(int32_t channel);
// Stops the channel's copy, or every copy of its slot when the copy number is not below the
// slot's count. A negative channel does nothing.
void StopSoundChannel(int32_t channel);
void StopAllSounds();

// ---------------------------------------------------------------------------------------
// Music.
// ---------------------------------------------------------------------------------------

// Starts the piece from its start at normal volume, replacing what played. With the loop
// flag it restarts once per its length. Clears the error first; error 3 when the name
// cannot be found. Resumes a paused program.
void StartMusicTrack(const VarString& fileName, int32_t loop);
void StopMusicTrack();
// The music volume, 0 .. 1 (1 = as recorded).
void SetMusicLevel(double volume);
// 1 while music plays or loops, else 0.
int32_t MusicPlaying();

}  // namespace corvid
