// Windows-1252 and UTF-8.
#include "core/code_page.h"

#include <cstdint>

namespace corvid {
namespace {

// 0x80-0x9F of Windows-1252; 0 marks the five unassigned bytes.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes, enough for any code point below 0x10000, which covers every value
// Windows1252ToUtf8 passes. For example, U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Accepts ASCII, and lead bytes C2-F4 each followed by the right number of continuation bytes.
// Leads C0, C1 and F5-FF, and stray continuation bytes, fail.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        if (byte < 0x80) extra = 0;
        else if ((byte & 0xE0) == 0xC0 && byte >= 0xC2) extra = 1;
        else if ((byte & 0xF0) == 0xE0) extra = 2;
        else if ((byte & 0xF8) == 0xF0 && byte <= 0xF4) extra = 3;
        else return false;
        if (i + extra >= text.size()) return false;  // a sequence cut short by the end
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Each byte gives one character. Bytes 0x80-0x9F go through the table, where unassigned entries
// become '?', and every other byte keeps its own value as a code point, so 0xE9 becomes C3 A9.
std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        char32_t c = byte;
        if (byte >= 0x80 && byte < 0xA0) c = kHighControls[byte - 0x80] != 0 ? kHighControls[byte - 0x80] : U'?';
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text, char unmappable) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // With extra left at 4, continuation bytes 0x80-0xBF and leads F8-FF fail the check below.
        size_t extra = 4;  // a byte no sequence starts with
        char32_t c = lead;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        }
        bool valid = extra < 4 && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // An over-long form hides a character behind a longer sequence: not UTF-8.
        if (valid && extra > 0) valid = c >= (extra == 1 ? 0x80u : extra == 2 ? 0x800u : 0x10000u);
        // Only the lead byte is skipped, so the bytes after a broken sequence are read afresh: C3
        // 41 gives the unmappable byte, then 'A'.
        if (!valid) {
            out += unmappable;
            ++i;
            continue;
        }
        i += extra + 1;
        // Code points 0x80-0x9F are not characters of the code page, so they fall through to the
        // table search, which never matches them.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = unmappable;
        // For example, U+20AC is found at index 0 and written as 0x80.
        for (int k = 0; k < 32; ++k) {
            if (kHighControls[k] != 0 && kHighControls[k] == c) mapped = static_cast<char>(0x80 + k);
        }
        out += mapped;
    }
    return out;
}

// Bytes that happen to form valid UTF-8 are taken as UTF-8, even when they were meant as
// Windows-1252.
std::string DisplayText(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(text);
}

}  // namespace corvid
