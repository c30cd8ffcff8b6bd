// Fuzzes turning a locale name from the environment (LC_ALL, LC_MESSAGES, LANG) into a
// language code: any bytes give a two-letter lower-case code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/platform_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string code = corvid::LanguageCodeForIdentifier(corvid::LanguageIdentifierForLocale(name));
    if (code.size() != 2 || code[0] < 'a' || code[0] > 'z' || code[1] < 'a' || code[1] > 'z') std::abort();
    return 0;
}
