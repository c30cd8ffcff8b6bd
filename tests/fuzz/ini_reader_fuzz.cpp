// Fuzzes the INI reader: any bytes, read as an INI file through the same road a program's file
// takes (a memory file opened by name), must load without a crash, and what it reads as must
// read back the same once written: written form, read again, written again, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/ini_file.h"
#include "files/memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvid;
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(size);
    if (!image) return 0;
    if (size > 0) std::memcpy(image->Bytes(), data, size);
    const std::string name = RegisterMemoryFile(image);

    IniFile ini;
    IniLoad(ini, VarString(std::string_view(name)));
    const std::string written = IniWrittenForm(ini);
    for (const IniSection& section : ini.sections) {
        if (section.pairs.empty()) __builtin_trap();  // a section is kept only with a pair
        for (const IniPair& pair : section.pairs) {
            if (pair.value.empty()) __builtin_trap();
            // The first section of a name answers for it, with the first pair of a key.
            IniLookup(ini, section.name, pair.key, "");
        }
    }

    IniFile again;
    IniParseText(again, written);
    if (IniWrittenForm(again) != written) __builtin_trap();
    IniSave(ini);  // a memory file is never written: this must do nothing
    return 0;
}
