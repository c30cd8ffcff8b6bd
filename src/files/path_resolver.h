// Finding a data file: a loose file wins; otherwise its last name component is looked up in
// the pack appended to the executable and handed out as a memory file or a temporary file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/memory_files.h"

namespace corvid {

class PathResolver {
public:
    PathResolver() = default;
    ~PathResolver() { Release(); }
    PathResolver(const PathResolver&) = delete;
    PathResolver& operator=(const PathResolver&) = delete;

    // The file whose appended pack is searched (a memory file name works too); lookups are
    // enabled again and the last product is released.
    void SetPackPath(std::string_view packPath);

    // 1 when the name can be read; `resolved` is then the name to open: the name itself, a
    // memory file name (memoryAllowed) or the path of a temporary file. 0 when it exists
    // nowhere: `resolved` is then empty, or the name unchanged when no pack is available.
    // Callers report that as error 3. Releases the previous resolution's product first.
    int32_t ResolvePath(std::string_view name, std::string& resolved, bool memoryAllowed);

    // Lets go of the memory block, or deletes the temporary file, of the last resolution.
    // A channel still reading the block keeps its own reference.
    void Release();

    bool PackEnabled() const { return packEnabled_; }

private:
    int32_t ResolveFromPack(std::string_view name, std::string& resolved, bool memoryAllowed);
    bool WriteTemporaryFile(const std::string& fileName, const MemoryImage& image, std::string& path);

    bool packEnabled_ = false;
    std::string packPath_;
    std::string temporaryFile_;
    std::shared_ptr<MemoryImage> memoryBlock_;
};

// The two resolvers: the first serves loaders that take memory files, the second those that
// need a real file on disk (music and video players).
PathResolver& Resolver(int index);

// Gives both resolvers their pack (at start-up, the executable itself).
void SetPackFiles(std::string_view firstPackPath, std::string_view secondPackPath);

}  // namespace corvid
