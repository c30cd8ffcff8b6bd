// Desktop text (typed characters, device names) turned into Windows-1252 bytes: any bytes
// at all must convert without fault, never grow, and every Windows-1252 text must come
// back unchanged from its UTF-8 form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/code_page.h"

namespace {

// The five bytes Windows-1252 leaves unassigned come back as '?'.
bool Unassigned(unsigned char byte) { return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string converted = corvid::Utf8ToWindows1252(text, '\0');
    if (converted.size() > text.size()) std::abort();

    const std::string back = corvid::Utf8ToWindows1252(corvid::Windows1252ToUtf8(text), '\0');
    if (back.size() != text.size()) std::abort();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (back[i] != (Unassigned(byte) ? '?' : text[i])) std::abort();
    }
    return 0;
}
