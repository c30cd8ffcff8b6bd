// The user's documents folder: the one the desktop's user-dirs file names, else
// ~/Documents when it exists. The user-dirs file is read here rather than through the
// xdg-user-dir script, which would run a shell over the file.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "system/platform_facts.h"

namespace corvid {
namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

bool IsFolder(const std::string& path) {
    struct stat facts {};
    return !path.empty() && stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// The user-dirs file: under $XDG_CONFIG_HOME, or ~/.config when that is not set.
std::string UserDirsFilePath(const std::string& home) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        return std::string(config) + "/user-dirs.dirs";
    }
    return home.empty() ? std::string() : home + "/.config/user-dirs.dirs";
}

}  // namespace

std::string DocumentsFolderFromUserDirs(std::string_view fileText, const std::string& home) {
    const std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    std::string folder;
    while (!fileText.empty()) {
        const size_t lineEnd = fileText.find('\n');
        std::string_view line = fileText.substr(0, lineEnd);
        fileText = lineEnd == std::string_view::npos ? std::string_view() : fileText.substr(lineEnd + 1);
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line.substr(start).substr(0, key.size()) != key) continue;
        std::string value;
        bool closed = false;
        for (size_t at = start + key.size(); at < line.size(); ++at) {
            if (line[at] == '\\' && at + 1 < line.size()) {
                value += line[++at];
            } else if (line[at] == '"') {
                closed = true;
                break;
            } else {
                value += line[at];
            }
        }
        if (!closed) continue;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        } else if (!value.starts_with("/")) {
            continue;  // neither absolute nor under $HOME: not a valid entry
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        folder = value;  // a later line wins, as it does when the file is sourced
    }
    return folder;
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    std::string folder;
    if (const std::string path = UserDirsFilePath(home); !path.empty()) {
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        folder = DocumentsFolderFromUserDirs(text, home);
    }
    if (folder.empty() && !home.empty() && IsFolder(home + "/Documents")) folder = home + "/Documents";
    return folder;
}

}  // namespace corvid
