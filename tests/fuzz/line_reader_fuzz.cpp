// Fuzzes the text line reader on both of its roads: the input as a memory file, and the same
// bytes as a real file (an in-memory file descriptor opened by its /proc path).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/engine_file.h"
#include "files/line_reader.h"
#include "files/memory_files.h"

namespace {

std::vector<std::string> AllLines(corvid::EngineFile& file) {
    std::vector<std::string> lines;
    std::string line;
    while (ReadTextLine(file, line)) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(size);
    if (!image) return 0;
    if (size > 0) std::memcpy(image->Bytes(), data, size);
    EngineFile memory;
    if (!memory.OpenRead(RegisterMemoryFile(image))) __builtin_trap();
    const std::vector<std::string> fromMemory = AllLines(memory);

    const int descriptor = memfd_create("line-reader-fuzz", MFD_CLOEXEC);
    if (descriptor < 0) return 0;
    if (write(descriptor, data, size) == static_cast<ssize_t>(size)) {
        EngineFile file;
        if (file.OpenRead("/proc/self/fd/" + std::to_string(descriptor))) {
            // Both roads split the same bytes into the same lines.
            if (AllLines(file) != fromMemory) __builtin_trap();
        }
    }
    close(descriptor);
    return 0;
}
