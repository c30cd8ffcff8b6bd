// Scratch folders and whole-file helpers for the tests.
#include "support/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvid::testing {

// mkdtemp replaces the trailing XXXXXX of the pattern in place and creates the folder, so the
// edited pattern is the folder's path; on failure this throws, and no destructor runs for the
// half-made object.
ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvid-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

// Errors go into the ignored error_code instead of an exception, so the destructor never throws,
// even when the folder is already gone.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// An empty file gives an empty string, not nullopt; binary mode keeps every byte unchanged.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace corvid::testing
