// The file-system commands: testing, removing and copying files, making folders, and reading
// and changing the current folder. Names are system paths once every "\" has become "/", so
// programs written with either slash work; the pack appended to the program is never
// searched here, these commands are about the files on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/engine_file.h"
#include "files/memory_files.h"
#include "files/replacement_file.h"

namespace corvid {
namespace {

constexpr size_t kCopyBlockSize = 4096;
constexpr int32_t kNoSuchFile = 3;

// Copies the source into the new file block by block; false when a read or write fails.
bool CopyContent(EngineFile& source, EngineFile& destination) {
    std::array<unsigned char, kCopyBlockSize> block;
    int64_t remaining = source.Size();
    while (remaining > 0) {
        const size_t count = static_cast<size_t>(std::min<int64_t>(remaining, kCopyBlockSize));
        if (!source.Read(block.data(), count) || !destination.Write(block.data(), count)) return false;
        remaining -= static_cast<int64_t>(count);
    }
    return true;
}

}  // namespace

int32_t FileExists(const VarString& name) {
    // A memory file exists while this process holds it; a made-up or stale name does not.
    EngineFile file;
    return file.OpenRead(name.view()) ? 1 : 0;
}

int32_t IsDirectory(const VarString& path) {
    struct stat info {};
    return stat(SystemPath(path.view()).c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int32_t RemoveFile(const VarString& name) { return unlink(SystemPath(name.view()).c_str()) == 0 ? 1 : 0; }

int32_t MakeDirectory(const VarString& path) { return mkdir(SystemPath(path.view()).c_str(), 0777) == 0 ? 1 : 0; }

void CopyFileTo(const VarString& source, const VarString& destination) {
    SetErrorCode(0);
    EngineFile input;
    if (!input.OpenRead(source.view()) || destination.empty() || IsMemoryFileName(destination.view())) {
        SetErrorCode(kNoSuchFile);
        return;
    }
    // The copy goes to a new file that replaces the destination only once it is whole: a
    // failure part-way leaves neither a partial file nor a lost old one.
    ReplacementFile output(SystemPath(destination.view()));
    if (!output.Create() || !CopyContent(input, output.File()) || !output.Commit()) {
        output.Abandon();
        SetErrorCode(kNoSuchFile);
    }
}

VarString ReadCurrentFolder() {
    // Asked at whatever length the folder has, never cut to a fixed buffer.
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    if (folder == nullptr) return VarString();  // the current folder was removed
    VarString text(folder.get());
    ToForwardSlashes(text);
    if (text.empty() || text.view().back() != '/') text += "/";
    return text;
}

int32_t ChangeCurrentFolder(const VarString& path) {
    SetErrorCode(0);
    if (chdir(SystemPath(path.view()).c_str()) != 0) {
        SetErrorCode(kNoSuchFile);
        return 0;
    }
    return 1;
}

}  // namespace corvid
