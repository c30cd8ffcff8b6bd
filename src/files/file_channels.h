// The channel table: eight numbered EngineFiles for the program's file commands. The
// commands themselves are declared in corvid/files.h.
#pragma once

#include <cstdint>

#include "files/engine_file.h"

namespace corvid {

constexpr uint32_t kFileChannelCount = 8;

// The channel for a transfer or query; an index above 7 ends the program with error 7.
EngineFile& ChannelForCommand(uint32_t index);

// Closes every file channel (shut-down).
void CloseAllFileChannels();

}  // namespace corvid
