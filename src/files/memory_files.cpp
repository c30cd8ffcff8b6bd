// Memory files: the registry of blocks handed out under "mem://" names, and the names.
#include "files/memory_files.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>

namespace corvid {
namespace {

// Where the two numbers of a memory name start: the size after the prefix, the address after
// the eight size digits and the point.
constexpr size_t kSizeOffset = 6;
constexpr size_t kAddressOffset = 15;

// Blocks by address. Weak: the registry never keeps a block alive; a block whose last owner
// let go stops being a memory file.
std::unordered_map<uintptr_t, std::weak_ptr<MemoryImage>>& Registry() {
    static std::unordered_map<uintptr_t, std::weak_ptr<MemoryImage>> registry;
    return registry;
}

void ForgetFreedBlocks() {
    auto& registry = Registry();
    for (auto entry = registry.begin(); entry != registry.end();) {
        entry = entry->second.expired() ? registry.erase(entry) : std::next(entry);
    }
}

}  // namespace

std::shared_ptr<MemoryImage> MemoryImage::Allocate(size_t size) {
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size > 0 ? size : 1]());
    if (!bytes) return nullptr;
    return std::shared_ptr<MemoryImage>(new (std::nothrow) MemoryImage(std::move(bytes), size));
}

bool IsMemoryFileName(std::string_view name) { return name.substr(0, kMemoryFilePrefix.size()) == kMemoryFilePrefix; }

std::string RegisterMemoryFile(const std::shared_ptr<MemoryImage>& image) {
    if (!image || image->Size() > UINT32_MAX) return {};
    ForgetFreedBlocks();
    const auto address = reinterpret_cast<uintptr_t>(image->Bytes());
    Registry()[address] = image;
    char name[64];
    std::snprintf(name, sizeof name, "mem://%8x.%8" PRIxPTR, static_cast<unsigned>(image->Size()), address);
    return name;
}

std::shared_ptr<const MemoryImage> FindMemoryFile(std::string_view name, size_t& size) {
    size = 0;
    if (!IsMemoryFileName(name) || name.size() <= kAddressOffset) return nullptr;
    const std::string text(name);  // the numbers are read with the C library, which wants a terminator
    const long long claimedSize = std::strtoll(text.c_str() + kSizeOffset, nullptr, 16);
    const unsigned long long address = std::strtoull(text.c_str() + kAddressOffset, nullptr, 16);
    if (claimedSize < 0) return nullptr;

    const auto entry = Registry().find(static_cast<uintptr_t>(address));
    if (entry == Registry().end()) return nullptr;
    std::shared_ptr<const MemoryImage> image = entry->second.lock();
    if (!image || static_cast<unsigned long long>(claimedSize) > image->Size()) return nullptr;
    size = static_cast<size_t>(claimedSize);
    return image;
}

}  // namespace corvid
