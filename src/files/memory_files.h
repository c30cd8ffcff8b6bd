// Memory files: blocks of bytes the runtime hands out under a name beginning with "mem://",
// so packed data opens with the same commands as a file on disk.
//
// A name is only a handle: it is honoured when it names a block this process registered and
// some owner still holds. Data files can name files, so a name made up by hand (or left over
// from a block already freed) must never lead to reading arbitrary memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvid {

// The bytes of one memory file. Shared: the resolver that made it and every channel reading
// it hold a reference, so a reader stays valid after the resolver has moved on.
class MemoryImage {
public:
    // A zeroed block of `size` bytes; null when the memory cannot be had.
    static std::shared_ptr<MemoryImage> Allocate(size_t size);

    unsigned char* Bytes() { return bytes_.get(); }
    const unsigned char* Bytes() const { return bytes_.get(); }
    size_t Size() const { return size_; }

private:
    MemoryImage(std::unique_ptr<unsigned char[]> bytes, size_t size) : bytes_(std::move(bytes)), size_(size) {}

    std::unique_ptr<unsigned char[]> bytes_;  // at least one byte, so every block has its own address
    size_t size_;
};

constexpr std::string_view kMemoryFilePrefix = "mem://";

// True when the name's first six bytes are "mem://".
bool IsMemoryFileName(std::string_view name);

// Registers the block and returns its name: "mem://", the size as "%8x", ".", the address as
// "%8x" with as many digits as a 64-bit address needs. Blocks over 4 GiB have no name (empty).
std::string RegisterMemoryFile(const std::shared_ptr<MemoryImage>& image);

// The block a memory name stands for, or null when it names nothing this process handed out
// and still holds, or claims more bytes than the block has. `size` gets the size the name
// gives (the readable part of the block).
std::shared_ptr<const MemoryImage> FindMemoryFile(std::string_view name, size_t& size);

}  // namespace corvid
