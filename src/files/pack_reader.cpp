// The pack reader. Lookups read the trailer and walk the directory from its start on every
// call (there is no index in memory); the directory is read through a small window so a
// lookup costs a few reads however the pack was laid out.
#include "files/pack_reader.h"

#include <lzo/lzo1x.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "files/pack_format.h"

namespace corvid {
namespace {

// LZO1X turns at most one compressed byte into 255 output bytes (a zero byte that extends a
// match); a claimed length beyond 256 per byte can only come from a damaged entry.
constexpr int64_t kMaxExpansion = 256;

// Copies n bytes at `offset` of the file; false when any of them lies outside it.
bool ReadAt(EngineFile& file, int64_t offset, void* buffer, size_t n) {
    if (offset < 0 || static_cast<int64_t>(n) > file.Size() || offset > file.Size() - static_cast<int64_t>(n)) {
        return false;
    }
    file.Seek(offset, SEEK_SET);
    return file.Read(buffer, n);
}

// Reads the directory front to back through a window of the file, never past its end.
class DirectoryCursor {
public:
    DirectoryCursor(EngineFile& pack, int64_t start, int64_t end) : pack_(pack), next_(start), end_(end) {}

    // The next n bytes (n at most the window's size); false when fewer are left.
    bool Take(unsigned char* out, size_t n) {
        if (!Fill(n)) return false;
        std::memcpy(out, window_ + begin_, n);
        begin_ += n;
        return true;
    }

private:
    static constexpr size_t kWindowSize = 4096;

    bool Fill(size_t n) {
        size_t held = filled_ - begin_;
        if (held >= n) return true;
        std::memmove(window_, window_ + begin_, held);
        begin_ = 0;
        filled_ = held;
        const auto wanted = static_cast<size_t>(std::min<int64_t>(kWindowSize - held, end_ - next_));
        if (wanted > 0) {
            if (!ReadAt(pack_, next_, window_ + held, wanted)) return false;
            next_ += static_cast<int64_t>(wanted);
            filled_ += wanted;
        }
        return filled_ >= n;
    }

    EngineFile& pack_;
    int64_t next_;
    int64_t end_;
    unsigned char window_[kWindowSize];
    size_t begin_ = 0;
    size_t filled_ = 0;
};

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(left[i]) != fold(right[i])) return false;
    }
    return true;
}

bool LzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

}  // namespace

PackLookup FindPackEntry(EngineFile& pack, std::string_view wantedName, PackEntry& entry) {
    const int64_t size = pack.Size();
    unsigned char trailer[pack::kTrailerSize];
    if (size < static_cast<int64_t>(pack::kTrailerSize) || !ReadAt(pack, size - static_cast<int64_t>(pack::kTrailerSize), trailer, sizeof trailer)) {
        return PackLookup::NotAPack;
    }
    if (std::string_view(reinterpret_cast<const char*>(trailer), pack::kMagic.size()) != pack::kMagic) {
        return PackLookup::NotAPack;
    }
    const int32_t directoryOffset = pack::ReadInt32(trailer + pack::kMagic.size());
    const bool countsFromEnd = directoryOffset < 0;
    const int64_t directoryStart = countsFromEnd ? size + directoryOffset : directoryOffset;
    const int64_t directoryEnd = size - static_cast<int64_t>(pack::kTrailerSize);
    if (directoryStart < 0 || directoryStart > directoryEnd) return PackLookup::Damaged;

    DirectoryCursor cursor(pack, directoryStart, directoryEnd);
    for (;;) {
        unsigned char nameLength = 0;
        if (!cursor.Take(&nameLength, 1)) return PackLookup::Damaged;
        if (nameLength == 0) return PackLookup::NotFound;
        unsigned char name[pack::kMaxNameLength];
        unsigned char fields[pack::kEntryFixedSize];
        if (!cursor.Take(name, nameLength) || !cursor.Take(fields, sizeof fields)) return PackLookup::Damaged;
        const std::string_view entryName(reinterpret_cast<const char*>(name), nameLength);
        if (!EqualsIgnoringCase(entryName, wantedName)) continue;

        entry.name = entryName;
        entry.storedOffset = pack::ReadInt32(fields);
        entry.dataSize = pack::ReadInt32(fields + 4);
        entry.dataOffset = countsFromEnd ? size + entry.storedOffset : entry.storedOffset;
        const bool inside = entry.dataSize >= static_cast<int32_t>(pack::kLengthPrefixSize) && entry.dataOffset >= 0 &&
                            entry.dataOffset <= size - entry.dataSize;
        return inside ? PackLookup::Found : PackLookup::Damaged;
    }
}

std::shared_ptr<MemoryImage> ExtractPackEntry(EngineFile& pack, const PackEntry& entry) {
    if (!LzoReady() || entry.dataSize < static_cast<int32_t>(pack::kLengthPrefixSize)) return nullptr;
    const auto dataSize = static_cast<size_t>(entry.dataSize);
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[dataSize]);
    if (!data || !ReadAt(pack, entry.dataOffset, data.get(), dataSize)) return nullptr;

    const int32_t length = pack::ReadInt32(data.get());
    const size_t compressedLength = dataSize - pack::kLengthPrefixSize;
    if (length < 0 || length > kMaxExpansion * static_cast<int64_t>(compressedLength)) return nullptr;
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(static_cast<size_t>(length));
    if (!image || length == 0) return image;

    lzo_uint produced = static_cast<lzo_uint>(length);
    const int result = lzo1x_decompress_safe(data.get() + pack::kLengthPrefixSize, compressedLength, image->Bytes(),
                                             &produced, nullptr);
    // Bytes left over after the end marker are tolerated; a short or failed result is not.
    const bool complete = (result == LZO_E_OK || result == LZO_E_INPUT_NOT_CONSUMED) && produced == image->Size();
    return complete ? image : nullptr;
}

}  // namespace corvid
