// Wildcard matching for folder listings. One pass with a single back-track point, the last
// star: after a mismatch the star takes one more character of the name and matching resumes
// after it. That is enough for "*" and "?" patterns and never takes more than
// name × pattern steps.
#include "files/wildcard_match.h"

#include "files/case_folding.h"

namespace corvid {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    constexpr size_t kNoStar = std::string_view::npos;
    size_t p = 0;
    size_t n = 0;
    size_t afterStar = kNoStar;  // pattern position just past the last star
    size_t starTakenUpTo = 0;    // name position where the text that star covers ends
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            afterStar = p;
            starTakenUpTo = n;
            continue;
        }
        if (p < pattern.size()) {
            const char wanted = pattern[p];
            const bool matches = wanted == '?' ? name[n] != '.' : FoldAsciiCase(wanted) == FoldAsciiCase(name[n]);
            if (matches) {
                ++p;
                ++n;
                continue;
            }
        }
        if (afterStar == kNoStar) return false;
        p = afterStar;
        n = ++starTakenUpTo;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace corvid
