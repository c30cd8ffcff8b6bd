// EngineFile: the one file object behind every file access of the runtime. It reads either a
// file on disk or a memory file ("mem://" name), so loaders, channels and the line cache read
// packed and loose data alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/memory_files.h"

namespace corvid {

// The name as the system wants it: every "\\" turned into "/", so programs written with
// either slash work.
std::string SystemPath(std::string_view name);

class EngineFile {
public:
    EngineFile() = default;
    ~EngineFile() { Close(); }
    EngineFile(EngineFile&& other) noexcept;
    EngineFile& operator=(EngineFile&& other) noexcept;
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Opens a file or a memory file for reading; size is the whole file, position 0.
    // Directories do not open.
    bool OpenRead(std::string_view name);
    // Deletes the file and makes a new empty one for reading and writing. Memory names fail.
    bool Create(std::string_view name);
    // Creates the file only when no file of that name exists (never follows a planted link).
    bool CreateExclusive(std::string_view name, unsigned permissions);
    // Opens or creates the file for writing with the file pointer at its end. Memory names fail.
    bool OpenAppend(std::string_view name);

    // Reads n bytes. From a file: the position advances by n first, and anything short of n
    // bytes fails. From a memory file: a read reaching the end copies what is left and
    // succeeds; a read starting beyond the end fails.
    bool Read(void* buffer, size_t n);
    // Reads up to n bytes from a file, advancing the position by what arrived: the count, or
    // -1 on failure. Memory files and closed objects give -1.
    int64_t ReadAvailable(void* buffer, size_t n);
    // Writes all n bytes at the file pointer; the read position does not move. Files only.
    bool Write(const void* buffer, size_t n);
    // Moves the read position and, for a file, the file pointer (whence as lseek).
    void Seek(int64_t offset, int whence);
    void Close();

    bool HasHandle() const { return handle_ >= 0; }
    bool HasImage() const { return image_ != nullptr; }
    bool IsOpen() const { return HasHandle() || HasImage(); }
    int64_t Size() const { return size_; }
    int64_t Position() const { return position_; }
    // The memory file's bytes (size Size()), or null for a file.
    const unsigned char* ImageBytes() const { return image_ ? image_->Bytes() : nullptr; }
    void SetPosition(int64_t position) { position_ = position; }

private:
    bool OpenForWriting(std::string_view name, int flags, unsigned permissions);

    int handle_ = -1;
    std::shared_ptr<const MemoryImage> image_;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

}  // namespace corvid
