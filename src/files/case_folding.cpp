// Case-insensitive comparison of names: ASCII letters fold, everything else is compared as
// unsigned bytes, so the order is the same on every machine whatever its locale.
#include "files/case_folding.h"

namespace corvid {

int CompareIgnoringCase(const char* left, const char* right) {
    for (;; ++left, ++right) {
        const auto a = static_cast<unsigned char>(FoldAsciiCase(*left));
        const auto b = static_cast<unsigned char>(FoldAsciiCase(*right));
        if (a != b || a == 0) return static_cast<int>(a) - static_cast<int>(b);
    }
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (FoldAsciiCase(left[i]) != FoldAsciiCase(right[i])) return false;
    }
    return true;
}

}  // namespace corvid
