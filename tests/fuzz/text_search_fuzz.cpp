// Fuzzes the skip-table text search against a plain search, and replacing against a plain
// left-to-right rebuild: any wrong skip distance shows up as a different answer. The first
// two input bytes give the pattern length and the start; the rest is split into pattern and
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corvid/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t patternLength = data[0] % (rest.size() + 1);
    const int32_t start = static_cast<int8_t>(data[1]);
    const std::string_view pattern = rest.substr(0, patternLength);
    const std::string_view text = rest.substr(patternLength);
    const corvid::VarString patternText{pattern};
    const corvid::VarString textText{text};

    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    size_t expected = pattern.empty() || from >= text.size() ? std::string_view::npos : text.find(pattern, from);
    const int32_t found = corvid::TextFind(textText, patternText, start);
    if (found != (expected == std::string_view::npos ? -1 : static_cast<int32_t>(expected))) std::abort();

    const corvid::VarString replacement{text.substr(0, text.size() / 3)};
    std::string rebuilt;
    if (pattern.empty()) {
        rebuilt = text;
    } else {
        size_t position = 0;
        for (size_t next; (next = text.find(pattern, position)) != std::string_view::npos; position = next + pattern.size()) {
            rebuilt.append(text.substr(position, next - position));
            rebuilt.append(replacement.view());
        }
        rebuilt.append(text.substr(position));
    }
    if (corvid::TextReplace(textText, patternText, replacement).view() != rebuilt) std::abort();
    return 0;
}
