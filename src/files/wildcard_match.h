// Matching a file name against a pattern with "*" and "?", as folder listings filter names.
#pragma once

#include <string_view>

namespace corvid {

// "*.*" matches every name, with or without a dot. Otherwise "*" matches any run of
// characters (none included; stars in a row act as one), "?" any one character except ".",
// and every other character the same letter in either case. The whole name must be matched.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace corvid
