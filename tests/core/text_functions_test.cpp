// The text functions: cutting, case, trimming, character codes, number layout, URL and
// hexadecimal encodings, and splitting into arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "corvid/core.h"

namespace corvid::testing {
namespace {

// Takes the `length` bytes rather than c_str, so embedded NULs are compared too.
std::string Bytes(const VarString& s) { return std::string(s.buffer, s.length); }

// The string_view size keeps NUL bytes inside the text.
VarString Text(const std::string& bytes) { return VarString(std::string_view(bytes)); }

// Starts count from 0; start plus count is cut to the text, and any negative count means "to the
// end": {3, -7} gives "def". A negative start, or one at or past the length, gives empty text, and
// large values such as INT32_MAX must not overflow.
TEST(TextMid, CountsAreCutToTheTextAndOutOfRangeStartsGiveEmptyText) {
    struct Case {
        int32_t start, count;
        const char* expected;
    };
    for (const Case& c : {Case{2, 3, "cde"}, Case{4, 10, "ef"}, Case{6, 1, ""}, Case{1, -1, "bcdef"},
                          Case{0, 6, "abcdef"}, Case{0, 0, ""}, Case{-1, 3, ""}, Case{5, INT32_MAX, "f"},
                          Case{INT32_MAX, -1, ""}, Case{3, -7, "def"}}) {
        EXPECT_EQ(Bytes(TextMid("abcdef", c.start, c.count)), c.expected) << c.start << ", " << c.count;
    }
    EXPECT_EQ(Bytes(TextMid(VarString(), 0, -1)), "");
    // Byte 1 is a NUL and still counts toward the two bytes taken.
    EXPECT_EQ(Bytes(TextMid(Text(std::string("a\0b", 3)), 1, 2)), std::string("\0b", 2));
}

TEST(TextCase, OnlyAsciiLettersChange) {
    // Ten bytes: ASCII letters, digits, space, underscore, two bytes above 127, a NUL and a letter
    // after it.
    const std::string mixed = std::string("aZ09 _\xe9\xc9\0x", 10);
    EXPECT_EQ(Bytes(TextUpper(Text(mixed))), std::string("AZ09 _\xe9\xc9\0X", 10));
    EXPECT_EQ(Bytes(TextLower(Text(mixed))), std::string("az09 _\xe9\xc9\0x", 10));
    // An empty result has capacity 0, as the message states.
    EXPECT_EQ(TextUpper(VarString()).capacity, 0u) << "empty text stays the shared empty text";
}

TEST(TextTrim, BytesOfTheSetGoFromOneEndOnly) {
    struct Case {
        const char* text;
        const char* set;
        const char* left;
        const char* right;
    };
    // Right-trimming "abc  " with the set "cb " strips the spaces, then c, then b, leaving "a";
    // left-trimming stops at once because 'a' is not in the set. An empty set removes nothing.
    for (const Case& c : {Case{"abc  ", " ", "abc  ", "abc"}, Case{"abc  ", "cb ", "abc  ", "a"},
                          Case{"  abc", " ", "abc", "  abc"}, Case{"xyx", "xy", "", ""}, Case{" a ", "", " a ", " a "},
                          Case{"", " ", "", ""}, Case{"\t\r\nkey = v\r\n", "\r\n\t ", "key = v\r\n", "\t\r\nkey = v"}}) {
        EXPECT_EQ(Bytes(TextTrimLeft(c.text, c.set)), c.left) << c.text << " | " << c.set;
        EXPECT_EQ(Bytes(TextTrimRight(c.text, c.set)), c.right) << c.text << " | " << c.set;
    }
}

TEST(CharacterCodes, OneByteTextsAndBack) {
    EXPECT_EQ(Bytes(TextChar(65)), "A");
    const VarString nul = TextChar(0);
    EXPECT_EQ(nul.length, 1u);
    EXPECT_EQ(nul.buffer[0], '\0');
    // TextChar keeps only the low byte, so -1 becomes byte 255 and TextCode reads it back as 0 to
    // 255.
    EXPECT_EQ(TextCode(TextChar(-1)), 255) << "the code is a byte";
    EXPECT_EQ(TextCode(TextChar(200)), 200);
    EXPECT_EQ(TextCode("\xe9t\xe9"), 0xe9) << "bytes above 127 are not negative";
    // Empty text has code 0.
    EXPECT_EQ(TextCode(VarString()), 0);
}

TEST(FormatNumber, FixedPointInTheFieldGiven) {
    struct Case {
        double width, decimals, value;
        const char* expected;
    };
    // Width and decimals are cut toward zero (8.9 becomes 8, 2.9 becomes 2). A negative width
    // left-aligns, so -8 pads on the right. Negative decimals give six places, and width 0 with 0
    // decimals rounds 2.75 to "3". A field too narrow for the number, as 1e6 in width 3, never
    // cuts it.
    for (const Case& c : {Case{8, 2, 3.14159, "    3.14"}, Case{0, 0, 2.75, "3"}, Case{1, 3, -0.25, "-0.250"},
                          Case{8.9, 2.9, 1, "    1.00"}, Case{-8, 2, 3.14159, "3.14    "},
                          Case{6, -1, 1.5, "1.500000"}, Case{-2.7, 1, 5, "5.0"}, Case{3, 1, 1e6, "1000000.0"}}) {
        EXPECT_EQ(Bytes(FormatNumber(c.width, c.decimals, c.value)), c.expected)
            << c.width << " " << c.decimals << " " << c.value;
    }
}

TEST(FormatNumber, LongResultsComeWhole) {
    const VarString wide = FormatNumber(300, 1, 7);
    // 300 characters: the text "7.0" right-aligned after 297 spaces.
    EXPECT_EQ(Bytes(wide), std::string(297, ' ') + "7.0");
    // Fixed-point -1e200 takes about 200 integer digits; the test requires all of them plus ".00".
    const VarString huge = FormatNumber(0, 2, -1e200);
    EXPECT_GT(huge.length, 200u);
    EXPECT_EQ(Bytes(huge).substr(huge.length - 3), ".00");
    // The printed digits must read back as exactly the same double.
    EXPECT_EQ(std::strtod(huge.c_str(), nullptr), -1e200);
    // "1." followed by 150 decimals is 152 characters.
    EXPECT_EQ(FormatNumber(0, 150, 1).length, 152u);
}

TEST(NumberTextLengths, MatchTheStandardNumberTexts) {
    // NumberTextLength must predict the length NumberText produces, including repeating fractions
    // like 1/3 and tiny values like -1e-300.
    for (double value : {0.0, 1.0, -7.0, 2.5, 1.0 / 3, 0.05, 1e20, -1e-300}) {
        EXPECT_EQ(NumberTextLength(value), static_cast<int32_t>(NumberText(value).length)) << value;
    }
    struct Case {
        int32_t value, length;
    };
    // The minus sign counts, so INT32_MIN is 11 characters and INT32_MAX is 10.
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{-5, 2}, Case{INT32_MAX, 10}, Case{INT32_MIN, 11}}) {
        EXPECT_EQ(IntTextLength(c.value), c.length) << c.value;
    }
}

TEST(UrlText, EncodesEveryByteButLettersAndDigitsAndComesBack) {
    // A space becomes '+', and every other byte that is not a letter or digit becomes % and two
    // lower-case digits, even '~', '-' and '.'.
    EXPECT_EQ(Bytes(EncodeUrlText("a b/c")), "a+b%2fc");
    EXPECT_EQ(Bytes(DecodeUrlText("a+b%2fc")), "a b/c");
    EXPECT_EQ(Bytes(EncodeUrlText(Text(std::string("\0\xff~-.", 5)))), "%00%ff%7e%2d%2e");

    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // All 256 byte values must survive an encode–decode round trip.
    EXPECT_EQ(Bytes(DecodeUrlText(EncodeUrlText(Text(everyByte)))), everyByte);
}

TEST(UrlText, DecodingTakesEitherCaseAndDropsBrokenEscapes) {
    struct Case {
        const char* encoded;
        const char* decoded;
    };
    // A broken escape drops the % and the one character after it, then decoding goes on: "%z1"
    // gives "1", "%4g!" gives "g!", and "%%41" drops "%%" and keeps "41". An escape cut off at the
    // end drops what is there. "%2B" gives a literal '+', while a bare '+' gives a space.
    for (const Case& c : {Case{"%41%4a%4A", "AJJ"}, Case{"%z1", "1"}, Case{"x%4", "x"}, Case{"x%", "x"},
                          Case{"%%41", "41"}, Case{"%4g!", "g!"}, Case{"++", "  "}, Case{"%2B", "+"}, Case{"", ""}}) {
        EXPECT_EQ(Bytes(DecodeUrlText(c.encoded)), c.decoded) << c.encoded;
    }
}

TEST(HexEncode, TwoDigitsPerByteInTheCaseAsked) {
    const unsigned char bytes[] = {0x00, 0x1f, 0xa0, 0xff};
    // The third argument picks lower case (0) or upper case (1); the second is the byte count.
    EXPECT_EQ(Bytes(HexEncode(bytes, 4, 0)), "001fa0ff");
    EXPECT_EQ(Bytes(HexEncode(bytes, 4, 1)), "001FA0FF");
    EXPECT_EQ(Bytes(HexEncode(bytes, 2, 1)), "001F");
    EXPECT_EQ(Bytes(HexEncode(bytes, 0, 0)), "");
    // A count of zero or below gives empty text.
    EXPECT_EQ(Bytes(HexEncode(bytes, -3, 0)), "");
}

// Splits the text and also checks that the returned count equals the array's first bound. The
// count can be passed back through `count`, which may be null.
std::vector<std::string> Split(const std::string& text, const char* delimiters, int32_t skipEmpty, int32_t* count = nullptr) {
    VarArray<VarString> pieces;
    const int32_t pieceCount = SplitText(Text(text), pieces, delimiters, skipEmpty);
    if (count != nullptr) *count = pieceCount;
    // The returned count and the first bound must agree.
    EXPECT_EQ(pieceCount, ArrayBounds(pieces, 0));
    std::vector<std::string> result;
    for (int32_t i = 0; i < ArrayBounds(pieces, 0); ++i) result.push_back(Bytes(ArrayAt(pieces, i)));
    return result;
}

TEST(SplitText, DelimitersEndPiecesAndTheFlagDropsEmptyOnes) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* delimiters;
        int32_t skipEmpty;
        Pieces expected;
    };
    // Each byte in the set ends a piece on its own, so "x; y" with "; " gives an empty piece
    // between x and y. A leading delimiter gives an empty first piece, but a trailing one adds no
    // empty last piece: "," gives a single empty piece. Empty text gives no pieces at all. An
    // empty or null set leaves the whole text as one piece.
    const std::vector<Case> cases = {
        {"a,,b,", ",", 0, {"a", "", "b"}},
        {"a,,b,", ",", 1, {"a", "b"}},
        {",a", ",", 0, {"", "a"}},
        {",a", ",", 1, {"a"}},
        {"", ",", 0, {}},
        {"", ",", 1, {}},
        {",", ",", 0, {""}},
        {",,,", ",", 1, {}},
        {"one two\tthree", " \t", 0, {"one", "two", "three"}},
        {"x; y;;z", "; ", 1, {"x", "y", "z"}},
        {"x; y", "; ", 0, {"x", "", "y"}},
        {"a,b", "", 0, {"a,b"}},
        {"a,b", nullptr, 1, {"a,b"}},
        {"abc", "b", 0, {"a", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text, c.delimiters, c.skipEmpty), c.expected)
            << "\"" << c.text << "\" at \"" << (c.delimiters ? c.delimiters : "(null)") << "\" flag " << c.skipEmpty;
    }
    // NUL is neither a delimiter nor an end of text here.
    EXPECT_EQ(Split(std::string("a\0b,c", 5), ",", 0), (Pieces{std::string("a\0b", 3), "c"})) << "NUL is a plain byte";
}

TEST(SplitText, TheArrayIsEmptiedFirstEvenFromTwoDimensions) {
    VarArray<VarString> pieces;
    // A 3×2 array with an old value: splitting must leave a one-dimensional array of the pieces
    // only.
    ArrayDim(pieces, 3, 2);
    ArrayAt(pieces, 2, 1) = "old";
    EXPECT_EQ(SplitText("p|q", pieces, "|", 0), 2);
    EXPECT_EQ(ArrayBounds(pieces, 1), 0);
    EXPECT_EQ(pieces.dimensionCount, 1);
    EXPECT_EQ(Bytes(ArrayAt(pieces, 1)), "q");

    // Splitting empty text leaves an array with no dimensions at all, not one dimension of size
    // zero.
    EXPECT_EQ(SplitText("", pieces, "|", 0), 0);
    EXPECT_EQ(pieces.dimensionCount, 0);

    // The text may be one of the array's own elements.
    ArrayDim(pieces, 1);
    ArrayAt(pieces, 0) = "r s t";
    // The text being split lives in the array being refilled; the result must be the same as if
    // the text had been copied out first.
    EXPECT_EQ(SplitText(ArrayAt(pieces, 0), pieces, " ", 0), 3);
    EXPECT_EQ(Bytes(ArrayAt(pieces, 2)), "t");
}

}  // namespace
}  // namespace corvid::testing
