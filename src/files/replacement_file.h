// Replacing a file in one step: the new content is written to a file of its own beside the
// target and renamed over the target only once it is complete. A write that fails (a full
// disk, a file-size limit) or a process killed half-way leaves the old target whole, and
// never a target holding part of the new content.
#pragma once

#include <string>

#include "files/engine_file.h"

namespace corvid {

class ReplacementFile {
public:
    // `target` is a system path (slashes already turned).
    explicit ReplacementFile(std::string target) : target_(std::move(target)) {}
    ~ReplacementFile() { Abandon(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the new, empty file beside the target. False when the target's folder cannot
    // take it.
    bool Create();
    // The new file, open for writing.
    EngineFile& File() { return file_; }
    // Closes the new file and renames it over the target. False (and the new file removed)
    // when the rename fails, for example when the target is a folder.
    bool Commit();
    // Closes and removes the new file; the target stays as it was.
    void Abandon();

private:
    std::string target_;
    std::string temporary_;
    EngineFile file_;
};

}  // namespace corvid
