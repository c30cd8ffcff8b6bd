// The eight file channels: opening, closing, positions and sizes. Every channel is an
// EngineFile, so a channel opened for reading may hold a packed file as a memory file.
#include "files/file_channels.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/path_resolver.h"

namespace corvid {
namespace {

std::array<EngineFile, kFileChannelCount> g_channels;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

EngineFile& ChannelForCommand(uint32_t index) {
    if (index >= kFileChannelCount) RaiseFatalError(7);
    return g_channels[index];
}

void CloseAllFileChannels() {
    for (EngineFile& channel : g_channels) channel.Close();
}

int32_t OpenChannel(uint32_t index, const VarString& name, int32_t mode) {
    SetErrorCode(0);
    if (index >= kFileChannelCount) {
        SetErrorCode(7);
        return 0;
    }
    EngineFile& channel = g_channels[index];
    channel.Close();
    bool opened = false;
    if (mode >= 1) {
        std::string resolved;
        opened = Resolver(0).ResolvePath(name.view(), resolved, true) != 0 && channel.OpenRead(resolved);
    } else if (mode == 0) {
        opened = channel.Create(name.view());
    } else {
        opened = channel.OpenAppend(name.view());
    }
    if (!opened) {
        SetErrorCode(3);
        return 0;
    }
    return 1;
}

void CloseChannel(uint32_t index) {
    EngineFile& channel = ChannelForCommand(index);
    SetErrorCode(0);
    channel.Close();
}

int32_t GetFreeChannel() {
    for (uint32_t index = 0; index < kFileChannelCount; ++index) {
        if (!g_channels[index].IsOpen()) return static_cast<int32_t>(index);
    }
    return -1;
}

int32_t EndOfChannel(uint32_t index) {
    const EngineFile& channel = ChannelForCommand(index);
    return channel.Position() >= channel.Size() ? 1 : 0;
}

int32_t ChannelPosition(uint32_t index) { return ClampToInt32(ChannelForCommand(index).Position()); }

void SeekChannel(uint32_t index, int32_t offset, int32_t whence) {
    EngineFile& channel = ChannelForCommand(index);
    channel.Seek(offset, whence < 0 ? SEEK_END : (whence > 0 ? SEEK_CUR : SEEK_SET));
}

int32_t FileSizeOf(const VarString& name) {
    SetErrorCode(0);
    EngineFile file;
    if (!file.OpenRead(name.view())) {
        SetErrorCode(3);
        return 0;
    }
    // A file of 2 GiB or more is beyond what the command can report; it reads as the largest size.
    return ClampToInt32(file.Size());
}

void ToForwardSlashes(VarString& text) { std::replace(text.buffer, text.buffer + text.length, '\\', '/'); }

}  // namespace corvid
