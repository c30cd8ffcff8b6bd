// Splitting a text into a string array at any of a set of delimiter bytes, as programs do
// with comma- or blank-separated lines read from files.
#include <array>
#include <string_view>

#include "corvid/core.h"

namespace corvid {

// The walk keeps the two rules programs rely on: with skipEmpty 0, every delimiter ends a
// piece (so a leading one, or two in a row, give empty pieces) but one at the very end gives
// no empty last piece; with skipEmpty set, empty pieces are never stored.
int32_t SplitText(const VarString& text, VarArray<VarString>& pieces, const char* delimiters, int32_t skipEmpty) {
    std::array<bool, 256> isDelimiter{};
    if (delimiters != nullptr) {
        for (const char* d = delimiters; *d != '\0'; ++d) isDelimiter[static_cast<unsigned char>(*d)] = true;
    }
    const auto delimiterAt = [&](std::string_view bytes, size_t i) {
        return isDelimiter[static_cast<unsigned char>(bytes[i])];
    };

    // A copy, so that splitting a text held in the very array being filled still works.
    const VarString working(text);
    const std::string_view bytes = working.view();
    ArrayRedim(pieces, 0);

    size_t position = 0;
    while (position < bytes.size()) {
        if (skipEmpty != 0) {
            size_t next = position;
            while (next < bytes.size() && delimiterAt(bytes, next)) ++next;
            if (next < bytes.size()) position = next;
        }
        size_t end = position;
        while (end < bytes.size() && !delimiterAt(bytes, end)) ++end;
        const std::string_view piece = bytes.substr(position, end - position);
        if (!piece.empty() || skipEmpty == 0) ArrayPushText(pieces, VarString(piece));
        if (end == bytes.size()) break;  // no delimiter left: that was the last piece
        position = end + 1;
    }
    return ArrayBounds(pieces, 0);
}

}  // namespace corvid
