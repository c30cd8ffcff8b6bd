// Listing the current folder into a program's string array: every folder (with "." and "..")
// whatever the pattern, then the files whose names match it, each group sorted without
// regard to case. A folder reached through a symbolic link lists the entries of its target,
// and a link to a folder counts as a folder.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "corvid/files.h"
#include "files/case_folding.h"
#include "files/engine_file.h"
#include "files/wildcard_match.h"

namespace corvid {
namespace {

// Whether the entry is a folder, following a link to what it names. A link that leads
// nowhere is listed as a file.
bool EntryIsFolder(DIR* folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return fstatat(dirfd(folder), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

double ListDirectory(const VarString& pattern, VarArray<VarString>& names) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    const VarString current = ReadCurrentFolder();
    if (DIR* folder = current.empty() ? nullptr : opendir(SystemPath(current.view()).c_str())) {
        while (const dirent* entry = readdir(folder)) {
            if (EntryIsFolder(folder, *entry)) {
                folders.emplace_back(entry->d_name);
            } else if (WildcardMatch(pattern.c_str(), entry->d_name)) {
                files.emplace_back(entry->d_name);
            }
        }
        closedir(folder);
    }

    const auto folderCount = static_cast<int32_t>(folders.size());
    const auto fileCount = static_cast<int32_t>(files.size());
    ArrayDim(names, folderCount + fileCount);
    int32_t index = 0;
    for (const std::string& name : folders) ArrayAt(names, index++) = VarString(name);
    for (const std::string& name : files) ArrayAt(names, index++) = VarString(name);
    if (folderCount > 0) SortTextRange(&ArrayAt(names, 0), &ArrayAt(names, folderCount - 1), CompareIgnoringCase);
    if (fileCount > 0) SortTextRange(&ArrayAt(names, folderCount), &ArrayAt(names, -1), CompareIgnoringCase);
    return fileCount + 65536.0 * folderCount;
}

}  // namespace corvid
