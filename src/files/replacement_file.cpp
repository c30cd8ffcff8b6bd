// ReplacementFile: the new file is named after the target, this process and an attempt
// number, and made with O_EXCL without following links, so a name left by a killed run or
// planted by someone else is skipped rather than written through.
#include "files/replacement_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace corvid {
namespace {

constexpr int kCreateAttempts = 16;
constexpr unsigned kNewFilePermissions = 0666;  // narrowed by the umask, as every program's files are

}  // namespace

bool ReplacementFile::Create() {
    Abandon();
    if (target_.empty()) return false;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string name = target_ + ".save-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (file_.CreateExclusive(name, kNewFilePermissions)) {
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacementFile::Commit() {
    if (temporary_.empty()) return false;
    file_.Close();
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Abandon();
        return false;
    }
    temporary_.clear();
    return true;
}

void ReplacementFile::Abandon() {
    file_.Close();
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace corvid
