// Searching and replacing in text. TextFind is a Boyer–Moore–Horspool search: a table of how
// far the window may move for each byte value lets a long pattern skip most of a long text
// without looking at it. Its answer is always that of a plain left-to-right search for the
// first match.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

// Offset of the first occurrence of the pattern at or after start, or kNotFound.
size_t FindBytes(std::string_view text, std::string_view pattern, size_t start) {
    const size_t patternLength = pattern.size();
    if (patternLength == 0 || start >= text.size() || text.size() - start < patternLength) return kNotFound;
    const auto* haystack = reinterpret_cast<const unsigned char*>(text.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(pattern.data());

    // A one-byte pattern can never skip; the C library's byte scan is the fastest way there.
    if (patternLength == 1) {
        const void* found = std::memchr(haystack + start, needle[0], text.size() - start);
        return found == nullptr ? kNotFound : static_cast<size_t>(static_cast<const unsigned char*>(found) - haystack);
    }

    // How far the window may move when its last byte is b: the distance from the last
    // occurrence of b in the pattern (its final byte left out) to the pattern's end, or the
    // whole pattern length for bytes it lacks.
    std::array<size_t, 256> skip;
    skip.fill(patternLength);
    const size_t last = patternLength - 1;
    for (size_t i = 0; i < last; ++i) skip[needle[i]] = last - i;

    // The window's last byte is compared first (it was just read for the skip), then its
    // first, and only then the rest.
    const unsigned char firstByte = needle[0];
    const unsigned char lastByte = needle[last];
    const size_t finalWindow = text.size() - patternLength;
    for (size_t position = start; position <= finalWindow;) {
        const unsigned char windowEnd = haystack[position + last];
        if (windowEnd == lastByte && haystack[position] == firstByte &&
            std::memcmp(haystack + position + 1, needle + 1, last - 1) == 0) {
            return position;
        }
        position += skip[windowEnd];
    }
    return kNotFound;
}

}  // namespace

int32_t TextFind(const VarString& text, const VarString& pattern, int32_t start) {
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    const size_t found = FindBytes(text.view(), pattern.view(), from);
    return found == kNotFound ? -1 : static_cast<int32_t>(found);
}

// Built in one pass over the original text: since the scan always continues after the
// inserted replacement, what remains to search is exactly the rest of the original text.
VarString TextReplace(const VarString& text, const VarString& find, const VarString& replacement) {
    const std::string_view source = text.view();
    size_t found = FindBytes(source, find.view(), 0);
    if (found == kNotFound) return text;

    std::string result;
    result.reserve(source.size());
    size_t copiedUpTo = 0;
    while (found != kNotFound) {
        result.append(source, copiedUpTo, found - copiedUpTo);
        result.append(replacement.view());
        copiedUpTo = found + find.length;
        found = FindBytes(source, find.view(), copiedUpTo);
    }
    result.append(source, copiedUpTo);
    return VarString(std::string_view(result));
}

}  // namespace corvid
