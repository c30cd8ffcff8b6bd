// Text lines from files and memory files. Files are read in small chunks and the file
// pointer is put back just after the "\n", so a program can mix line reads with typed reads
// on the same channel.
#include "files/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace corvid {
namespace {

constexpr size_t kChunkLength = 64;

// The text up to its "\n" terminator position, with one "\r" before it dropped and cut at the
// first zero byte.
std::string LineText(const char* bytes, size_t length) {
    if (length > 0 && bytes[length - 1] == '\r') --length;
    return std::string(bytes, strnlen(bytes, length));
}

bool ReadLineFromFile(EngineFile& file, std::string& line) {
    char buffer[kMaxLineLength];
    size_t filled = 0;
    while (filled < kMaxLineLength) {
        const size_t asked = std::min(kChunkLength, kMaxLineLength - filled);
        const int64_t got = file.ReadAvailable(buffer + filled, asked);
        if (got < 0) return false;
        // The end of the file ends the line; with nothing read at all there is no line.
        if (got == 0) {
            if (filled == 0) return false;
            line = LineText(buffer, filled);
            return true;
        }
        const size_t chunkEnd = filled + static_cast<size_t>(got);
        const void* newline = std::memchr(buffer + filled, '\n', static_cast<size_t>(got));
        if (newline != nullptr) {
            const size_t lineEnd = static_cast<size_t>(static_cast<const char*>(newline) - buffer);
            const size_t readAhead = chunkEnd - (lineEnd + 1);
            if (readAhead > 0) file.Seek(-static_cast<int64_t>(readAhead), SEEK_CUR);
            line = LineText(buffer, lineEnd);
            return true;
        }
        filled = chunkEnd;
        if (static_cast<size_t>(got) < asked) {
            line = LineText(buffer, filled);
            return true;
        }
    }
    // No "\n" within the longest line: this piece ends here, the next read continues after it.
    line = std::string(buffer, strnlen(buffer, kMaxLineLength));
    return true;
}

bool ReadLineFromMemory(EngineFile& file, std::string& line) {
    const int64_t position = file.Position();
    if (position < 0 || position >= file.Size()) return false;
    const auto* start = reinterpret_cast<const char*>(file.ImageBytes()) + position;
    const size_t available = std::min(kMaxLineLength, static_cast<size_t>(file.Size() - position));
    const void* newline = std::memchr(start, '\n', available);
    if (newline != nullptr) {
        const size_t lineEnd = static_cast<size_t>(static_cast<const char*>(newline) - start);
        file.SetPosition(position + static_cast<int64_t>(lineEnd) + 1);
        line = LineText(start, lineEnd);
        return true;
    }
    file.SetPosition(position + static_cast<int64_t>(available));
    if (available < kMaxLineLength) {
        line = LineText(start, available);
    } else {
        line = std::string(start, strnlen(start, available));
    }
    return true;
}

}  // namespace

bool ReadTextLine(EngineFile& file, std::string& line) {
    line.clear();
    if (file.HasHandle()) return ReadLineFromFile(file, line);
    if (file.HasImage()) return ReadLineFromMemory(file, line);
    return false;
}

}  // namespace corvid
