// Comparing names without regard to case, the way the runtime's file names, INI sections and
// keys are matched: only the ASCII letters A-Z fold (to a-z); every other byte, UTF-8 ones
// included, compares as it is. The locale plays no part.
#pragma once

#include <string_view>

namespace corvid {

constexpr char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders two texts with letters folded to lower case, bytes taken as unsigned: negative,
// zero or positive. Usable as a TextComparison for SortTextRange.
int CompareIgnoringCase(const char* left, const char* right);

bool EqualsIgnoringCase(std::string_view left, std::string_view right);

}  // namespace corvid
