// Cutting text: a middle part by position and count, and trimming a set of bytes off either
// end. Texts are taken by their length, so embedded NUL bytes are ordinary bytes here.
#include <array>
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

// Membership of each byte value in a set of bytes.
class ByteSet {
public:
    explicit ByteSet(std::string_view set) {
        for (char c : set) members_[static_cast<unsigned char>(c)] = true;
    }
    bool Contains(char c) const { return members_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> members_{};
};

}  // namespace

VarString TextMid(const VarString& text, int32_t start, int32_t count) {
    if (start < 0 || static_cast<uint32_t>(start) >= text.length || count == 0) return VarString();
    const uint32_t remaining = text.length - static_cast<uint32_t>(start);
    const uint32_t taken = (count < 0 || static_cast<uint32_t>(count) > remaining) ? remaining : static_cast<uint32_t>(count);
    return VarString(text.view().substr(static_cast<uint32_t>(start), taken));
}

VarString TextTrimLeft(const VarString& text, const VarString& set) {
    const ByteSet trimmed(set.view());
    const std::string_view bytes = text.view();
    size_t first = 0;
    while (first < bytes.size() && trimmed.Contains(bytes[first])) ++first;
    return VarString(bytes.substr(first));
}

VarString TextTrimRight(const VarString& text, const VarString& set) {
    const ByteSet trimmed(set.view());
    const std::string_view bytes = text.view();
    size_t end = bytes.size();
    while (end > 0 && trimmed.Contains(bytes[end - 1])) --end;
    return VarString(bytes.substr(0, end));
}

}  // namespace corvid
