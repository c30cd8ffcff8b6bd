// Fuzzes the pack reader with the input as the pack file: trailer, directory, entry bounds
// and LZO1X data are all outside data. The pack is handed to a resolver as a memory file, so
// the whole road runs: lookup, extraction, the memory file handed out, and reading its lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/engine_file.h"
#include "files/line_reader.h"
#include "files/memory_files.h"
#include "files/path_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> pack = MemoryImage::Allocate(size);
    if (!pack) return 0;
    if (size > 0) std::memcpy(pack->Bytes(), data, size);
    const std::string packName = RegisterMemoryFile(pack);

    // The folder exists nowhere, so every name is looked up in the pack; the seeds hold
    // entries of these names.
    static const char* const kNames[] = {"packed-only/a.txt", "packed-only/TILES.PNG", "packed-only/x"};
    PathResolver resolver;
    for (const char* name : kNames) {
        resolver.SetPackPath(packName);
        std::string resolved;
        if (resolver.ResolvePath(name, resolved, true) == 0) continue;
        EngineFile file;
        if (!file.OpenRead(resolved)) __builtin_trap();  // a product that cannot be opened is a fault
        std::string line;
        while (ReadTextLine(file, line)) {
        }
    }
    return 0;
}
