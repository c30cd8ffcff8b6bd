// EngineFile over POSIX files and the memory files of this process. The read position is
// kept by the object itself, apart from the file pointer: writes move only the file pointer,
// so a channel's position counts what was read and sought, never what was written.
#include "files/engine_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvid {
namespace {

constexpr unsigned kNewFilePermissions = 0666;  // narrowed by the umask, as every program's files are

}  // namespace

std::string SystemPath(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

EngineFile::EngineFile(EngineFile&& other) noexcept
    : handle_(other.handle_), image_(std::move(other.image_)), size_(other.size_), position_(other.position_) {
    other.handle_ = -1;
    other.size_ = 0;
    other.position_ = 0;
}

EngineFile& EngineFile::operator=(EngineFile&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        image_ = std::move(other.image_);
        size_ = other.size_;
        position_ = other.position_;
        other.handle_ = -1;
        other.size_ = 0;
        other.position_ = 0;
    }
    return *this;
}

bool EngineFile::OpenRead(std::string_view name) {
    Close();
    if (IsMemoryFileName(name)) {
        size_t size = 0;
        image_ = FindMemoryFile(name, size);
        if (!image_) return false;
        size_ = static_cast<int64_t>(size);
        return true;
    }
    const int handle = open(SystemPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat info {};
    if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(handle);
        return false;
    }
    handle_ = handle;
    size_ = static_cast<int64_t>(info.st_size);
    return true;
}

bool EngineFile::OpenForWriting(std::string_view name, int flags, unsigned permissions) {
    Close();
    if (IsMemoryFileName(name)) return false;
    const int handle = open(SystemPath(name).c_str(), flags | O_CLOEXEC, permissions);
    if (handle < 0) return false;
    handle_ = handle;
    return true;
}

bool EngineFile::Create(std::string_view name) {
    if (IsMemoryFileName(name)) {
        Close();
        return false;
    }
    // Deleting first gives a fresh file even where the old one was a link or had other names.
    unlink(SystemPath(name).c_str());
    return OpenForWriting(name, O_RDWR | O_CREAT | O_TRUNC, kNewFilePermissions);
}

bool EngineFile::CreateExclusive(std::string_view name, unsigned permissions) {
    return OpenForWriting(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, permissions);
}

bool EngineFile::OpenAppend(std::string_view name) {
    if (!OpenForWriting(name, O_WRONLY | O_CREAT, kNewFilePermissions)) return false;
    if (lseek(handle_, 0, SEEK_END) < 0) {
        Close();
        return false;
    }
    return true;
}

bool EngineFile::Read(void* buffer, size_t n) {
    if (HasHandle()) {
        position_ += static_cast<int64_t>(n);
        auto* bytes = static_cast<unsigned char*>(buffer);
        size_t done = 0;
        while (done < n) {
            const ssize_t got = read(handle_, bytes + done, n - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }
    if (HasImage()) {
        // A position below 0 or beyond the end (reachable by seeking) reads nothing.
        if (position_ < 0 || position_ > size_) return false;
        const size_t count = std::min(n, static_cast<size_t>(size_ - position_));
        if (count > 0) std::memcpy(buffer, image_->Bytes() + position_, count);
        position_ += static_cast<int64_t>(count);
        return true;
    }
    return false;
}

int64_t EngineFile::ReadAvailable(void* buffer, size_t n) {
    if (!HasHandle()) return -1;
    ssize_t got;
    do {
        got = read(handle_, buffer, n);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return -1;
    position_ += got;
    return got;
}

bool EngineFile::Write(const void* buffer, size_t n) {
    if (!HasHandle()) return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t done = 0;
    while (done < n) {
        const ssize_t wrote = write(handle_, bytes + done, n - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

void EngineFile::Seek(int64_t offset, int whence) {
    switch (whence) {
        case SEEK_END: position_ = size_ + offset; break;
        case SEEK_CUR: position_ += offset; break;
        default: position_ = offset; whence = SEEK_SET; break;
    }
    // Like the position, the file pointer is moved without a bounds test; a move the system
    // refuses (before the start) leaves it where it was.
    if (HasHandle()) lseek(handle_, static_cast<off_t>(offset), whence);
}

void EngineFile::Close() {
    if (handle_ >= 0) close(handle_);
    handle_ = -1;
    image_.reset();
    size_ = 0;
    position_ = 0;
}

}  // namespace corvid
