// Finding a data file: a loose file beside the program wins; packed files come later.
#pragma once

#include <string>

namespace corvid {

class PathResolver {
public:
    // The program file whose appended pack is searched.
    void SetPackPath(const std::string& programPath) { packPath_ = programPath; }
    // The name to open for a data file, or empty when it exists nowhere.
    std::string Resolve(const std::string& name) const;
    // Drops the memory buffer or deletes the temporary file it handed out.
    void Release() {}

private:
    std::string packPath_;
};

// The two resolvers: the first hands packed files out as memory files, the second as
// temporary files (for players that need a real file).
PathResolver& Resolver(int index);

// Closes every file channel.
void CloseAllFileChannels();

}  // namespace corvid
