// Fuzzes reading the documents folder out of a user-dirs file (a file the user or the
// desktop writes): any bytes give a folder that is empty or absolute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/platform_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string folder = corvid::DocumentsFolderFromUserDirs(text, "/home/fuzz");
    if (!folder.empty() && folder.front() != '/') std::abort();
    const std::string withoutHome = corvid::DocumentsFolderFromUserDirs(text, "");
    if (!withoutHome.empty() && withoutHome.front() != '/') std::abort();
    return 0;
}
