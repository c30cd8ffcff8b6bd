// The path resolvers. Each keeps at most one product, the memory block or temporary file of
// its last pack extraction, until its next resolution. Memory blocks are shared, so a channel
// that opened one keeps reading it after the resolver has let go.
//
// Temporary files go into a folder of this process's own (mode 0700, made once) and are
// created exclusively: the shared temporary folder must not let another user plant a link or
// read the data. The folder is removed at process end.
#include "files/path_resolver.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "files/engine_file.h"
#include "files/pack_reader.h"

namespace corvid {
namespace {

constexpr unsigned kTemporaryFilePermissions = 0600;

struct ResolverSet {
    PathResolver resolvers[2];
    std::string privateFolder;  // made on first need

    ~ResolverSet() {
        resolvers[0].Release();
        resolvers[1].Release();
        if (!privateFolder.empty()) rmdir(privateFolder.c_str());
    }
};

ResolverSet& Resolvers() {
    static ResolverSet set;
    return set;
}

// The process's private folder for temporary files, or empty when it cannot be made.
const std::string& PrivateTemporaryFolder() {
    std::string& folder = Resolvers().privateFolder;
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base != nullptr && base[0] != '\0') ? base : "/tmp";
        pattern += "/corvid-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
    }
    return folder;
}

// 'A' to 'Z' from the low byte of a number, as the temporary file names spell offsets and sizes.
char NameLetter(int32_t value) { return static_cast<char>('A' + (static_cast<uint32_t>(value) & 0xFF) % 26); }

bool IsReadableFile(std::string_view name) {
    EngineFile file;
    return file.OpenRead(name);
}

// The part of the name after its last "/" or "\".
std::string_view LastComponent(std::string_view name) {
    const size_t cut = name.find_last_of("/\\");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

PathResolver& Resolver(int index) { return Resolvers().resolvers[index == 0 ? 0 : 1]; }

void SetPackFiles(std::string_view firstPackPath, std::string_view secondPackPath) {
    Resolver(0).SetPackPath(firstPackPath);
    Resolver(1).SetPackPath(secondPackPath);
}

void PathResolver::SetPackPath(std::string_view packPath) {
    packEnabled_ = true;
    Release();
    packPath_ = packPath;
}

void PathResolver::Release() {
    memoryBlock_.reset();
    if (!temporaryFile_.empty()) {
        unlink(temporaryFile_.c_str());
        temporaryFile_.clear();
    }
}

int32_t PathResolver::ResolvePath(std::string_view name, std::string& resolved, bool memoryAllowed) {
    Release();
    resolved.clear();
    if (name.empty()) return 0;

    resolved = name;
    if (IsMemoryFileName(name)) {
        // Only blocks this process handed out and still holds; any other such name is missing.
        size_t size = 0;
        if (FindMemoryFile(name, size)) return 1;
        resolved.clear();
        return 0;
    }
    if (IsReadableFile(name)) return 1;
    return ResolveFromPack(name, resolved, memoryAllowed);
}

int32_t PathResolver::ResolveFromPack(std::string_view name, std::string& resolved, bool memoryAllowed) {
    if (!packEnabled_) return 0;
    EngineFile pack;
    if (packPath_.empty() || !pack.OpenRead(packPath_)) {
        packEnabled_ = false;
        return 0;
    }
    PackEntry entry;
    const PackLookup lookup = FindPackEntry(pack, LastComponent(name), entry);
    if (lookup == PackLookup::NotAPack) {
        // Not worth opening again: the pack cannot grow a trailer while the program runs.
        packEnabled_ = false;
        return 0;
    }
    resolved.clear();
    if (lookup != PackLookup::Found) return 0;
    std::shared_ptr<MemoryImage> image = ExtractPackEntry(pack, entry);
    if (!image) return 0;

    if (memoryAllowed) {
        resolved = RegisterMemoryFile(image);
        if (resolved.empty()) return 0;
        memoryBlock_ = std::move(image);
        return 1;
    }
    std::string fileName = "vmr";
    fileName += NameLetter(entry.storedOffset);
    fileName += NameLetter(entry.dataSize);
    fileName += entry.name;
    std::string path;
    if (!WriteTemporaryFile(fileName, *image, path)) return 0;
    temporaryFile_ = path;
    resolved = std::move(path);
    return 1;
}

bool PathResolver::WriteTemporaryFile(const std::string& fileName, const MemoryImage& image, std::string& path) {
    const std::string& folder = PrivateTemporaryFolder();
    if (folder.empty()) return false;
    // The entry name matched a name's last component, so it holds no "/": the file stays in
    // the private folder.
    path = folder + "/" + fileName;
    unlink(path.c_str());
    EngineFile file;
    if (!file.CreateExclusive(path, kTemporaryFilePermissions)) return false;
    const bool written = file.Write(image.Bytes(), image.Size());
    file.Close();
    if (!written) unlink(path.c_str());
    return written;
}

}  // namespace corvid
