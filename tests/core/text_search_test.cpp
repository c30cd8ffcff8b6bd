// Searching and replacing: the skip-table search must give exactly the first match a plain
// scan finds, from any start, and replacing never searches its own replacement text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "corvid/core.h"

namespace corvid::testing {
namespace {

// Takes the `length` bytes, so NULs count.
std::string Bytes(const VarString& s) { return std::string(s.buffer, s.length); }

// The string_view size keeps NUL bytes in the text.
VarString Text(const std::string& bytes) { return VarString(std::string_view(bytes)); }

TEST(TextFind, FirstOccurrenceAtOrAfterTheStart) {
    struct Case {
        const char* text;
        const char* pattern;
        int32_t start, expected;
    };
    // The result is a 0-based index or -1. An empty pattern gives -1, even in empty text, and so
    // does a start at or past the end. A negative start searches from 0: "na" from -100 is found
    // at 2. "abcabd" needs a restart after a partial match at 0, and "aaab" finds "aab"
    // overlapping the first 'a'.
    for (const Case& c : {Case{"banana", "a", 0, 1}, Case{"banana", "a", 2, 3}, Case{"banana", "a", 6, -1},
                          Case{"banana", "ana", 0, 1}, Case{"banana", "ana", 2, 3}, Case{"banana", "ana", 4, -1},
                          Case{"banana", "banana", 0, 0}, Case{"banana", "bananas", 0, -1}, Case{"banana", "", 0, -1},
                          Case{"", "a", 0, -1}, Case{"", "", 0, -1}, Case{"banana", "a", 7, -1},
                          Case{"banana", "a", INT32_MAX, -1}, Case{"banana", "b", -1, 0}, Case{"banana", "na", -100, 2},
                          Case{"abcabd", "abd", 0, 3}, Case{"aaab", "aab", 0, 1}}) {
        EXPECT_EQ(TextFind(c.text, c.pattern, c.start), c.expected) << c.text << " / " << c.pattern << " from " << c.start;
    }
}

TEST(TextFind, BytesAboveSevenBitsAndNulAreOrdinary) {
    const std::string text("x\xff\x80\0\xfez\0\xfe", 8);
    // The pattern NUL then 0xFE occurs at 3 and again at 6; starting at 4 skips the first match.
    EXPECT_EQ(TextFind(Text(text), Text(std::string("\0\xfe", 2)), 0), 3);
    EXPECT_EQ(TextFind(Text(text), Text(std::string("\0\xfe", 2)), 4), 6);
    EXPECT_EQ(TextFind(Text(text), Text(std::string("\xff\x80", 2)), 0), 1);
}

// Small alphabets make partial matches, repeated bytes in the pattern and overlapping
// occurrences common: the cases where a wrong skip distance jumps over a match.
TEST(TextFind, AgreesWithAPlainScanOnRandomTexts) {
    // A fixed seed keeps every trial the same from run to run.
    std::mt19937 random(12);
    for (int trial = 0; trial < 3000; ++trial) {
        // Alphabets of 2, 3 and 4 letters in turn.
        const int alphabet = 2 + trial % 3;
        // Texts of 0 to 59 bytes.
        std::string text(random() % 60, 'a');
        for (char& c : text) c = static_cast<char>('a' + random() % alphabet);
        // Patterns of 1 to 6 bytes.
        std::string pattern(1 + random() % 6, 'a');
        for (char& c : pattern) c = static_cast<char>('a' + random() % alphabet);
        // Starts of 0 to 63, so many fall at or past the end of the text.
        const int32_t start = static_cast<int32_t>(random() % 64);
        const size_t expected = std::string_view(text).find(pattern, static_cast<size_t>(start));
        // std::string_view::find is the plain-scan reference; a start at or past the text's end is
        // mapped to -1 explicitly.
        ASSERT_EQ(TextFind(Text(text), Text(pattern), start),
                  start >= static_cast<int32_t>(text.size()) || expected == std::string_view::npos ? -1 : static_cast<int32_t>(expected))
            << text << " / " << pattern << " from " << start;
    }
}

TEST(TextReplace, ScansLeftToRightAndNeverRevisitsTheReplacement) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    // After each match the scan resumes just past it, in the original text: "aaaa" with "aa" → "a"
    // gives "aa", and "aaa" with "a" → "aa" gives six a's, because inserted text is not searched
    // again. "aaa" with "aa" leaves one trailing 'a'. An empty search text changes nothing.
    for (const Case& c : {Case{"aaaa", "aa", "a", "aa"}, Case{"aa", "a", "ab", "abab"}, Case{"axbx", "x", "", "ab"},
                          Case{"aaa", "a", "aa", "aaaaaa"}, Case{"abcabc", "abc", "xyz", "xyzxyz"},
                          Case{"a.b.c", ".", "/", "a/b/c"}, Case{"aaa", "aa", "b", "ba"}, Case{"abc", "", "x", "abc"},
                          Case{"abc", "d", "x", "abc"}, Case{"", "a", "b", ""}, Case{"abc", "abc", "", ""},
                          Case{"<b><b>", "<b>", "<b><b>", "<b><b><b><b>"}}) {
        EXPECT_EQ(Bytes(TextReplace(c.text, c.find, c.replacement)), c.expected)
            << c.text << ": " << c.find << " -> " << c.replacement;
    }
}

}  // namespace
}  // namespace corvid::testing
