// The text type: sharing of the empty text, the growth rule, assignment that keeps its
// buffer, recount and truncate at the buffer's edges, embedded NULs, null raw text,
// aliasing of a string with itself, and the text and numeric operator families.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

const char* const kNullText = nullptr;

// A string holding exactly these bytes, embedded NULs included.
VarString BytesOf(std::string_view bytes) { return VarString(bytes); }

std::string_view ViewOf(const VarString& s) { return s.view(); }

// Every empty string shares one text and owns nothing; that text must stay a single NUL.
TEST(VarStringEmpty, SharesOneTextAndOwnsNothing) {
    // The default constructor, the empty literal and null raw text must all land on the same
    // shared text pointer, so none of them allocates.
    VarString first;
    VarString second("");
    VarString fromNull(kNullText);
    EXPECT_EQ(first.buffer, second.buffer);
    EXPECT_EQ(first.buffer, fromNull.buffer);
    for (const VarString* s : {&first, &second, &fromNull}) {
        EXPECT_EQ(s->capacity, 0u);
        EXPECT_EQ(s->length, 0u);
        EXPECT_STREQ(s->c_str(), "");
    }
}

// Capacity is the smallest multiple of 16 strictly above n, which always leaves a byte for the
// terminator. For example, n = 16 gives 32 because 16 itself has no room for the NUL, and n = 100
// gives 112.
TEST(VarStringGrowth, ReserveFollowsTheSixteenByteRule) {
    struct Case {
        size_t n;
        uint32_t capacity;
    };
    // Each pair sits on either side of a multiple of 16, so an off-by-one in the rounding fails
    // here.
    for (const Case& c : {Case{1, 16}, Case{14, 16}, Case{15, 16}, Case{16, 32}, Case{31, 32},
                          Case{32, 48}, Case{47, 48}, Case{48, 64}, Case{100, 112}}) {
        VarString s;
        // Passing false drops any text, so even a fresh string must read as empty afterwards.
        StringReserve(s, c.n, false);
        EXPECT_EQ(s.capacity, c.capacity) << "n = " << c.n;
        EXPECT_STREQ(s.c_str(), "") << "n = " << c.n;
    }
}

TEST(VarStringGrowth, ReserveThatFitsChangesNothing) {
    VarString s("hello");
    // Five characters plus the NUL round up to one 16-byte block.
    ASSERT_EQ(s.capacity, 16u);
    char* const buffer = s.buffer;
    // Reserving with false must not drop the text when no reallocation happens, as the unchanged
    // view below shows.
    StringReserve(s, 15, false);  // 15 + terminator still fits 16
    StringReserve(s, 0, true);
    EXPECT_EQ(s.buffer, buffer);
    EXPECT_EQ(s.view(), "hello");

    VarString empty;
    // Reserving zero on an empty string must not allocate, so it keeps pointing at the shared
    // text.
    StringReserve(empty, 0, true);
    EXPECT_EQ(empty.capacity, 0u);
}

TEST(VarStringGrowth, ReserveKeepsTextOnlyWhenAsked) {
    VarString kept("hello");
    // 40 rounds to 48, and with true the old five bytes are carried into the new buffer.
    StringReserve(kept, 40, true);
    EXPECT_EQ(kept.capacity, 48u);
    EXPECT_EQ(kept.view(), "hello");

    VarString dropped("hello");
    StringReserve(dropped, 40, false);
    EXPECT_EQ(dropped.capacity, 48u);
    // With false, the grown buffer starts empty rather than holding copied text.
    EXPECT_EQ(dropped.length, 0u);
    EXPECT_STREQ(dropped.c_str(), "");
}

TEST(VarStringGrowth, SingleCharacterAppendsGrowEverySixteenBytes) {
    VarString s;
    StringAppendChar(s, 'a');
    EXPECT_EQ(s.capacity, 16u);
    // Together with the first append, fourteen more give fifteen characters, the most a 16-byte
    // buffer can hold with its terminator.
    for (int i = 1; i < 15; ++i) {
        StringAppendChar(s, 'a');
    }
    EXPECT_EQ(s.length, 15u);
    EXPECT_EQ(s.capacity, 16u);
    StringAppendChar(s, 'b');  // the 16th character no longer leaves room for the NUL
    EXPECT_EQ(s.capacity, 32u);
    EXPECT_EQ(s.view(), "aaaaaaaaaaaaaaab");
}

// Number constructors reserve a fixed size before formatting, whatever the digit count: 16 for
// integers and 64 for floating values.
TEST(VarStringGrowth, NumberStringsStartWithTheirFixedReserve) {
    VarString fromInt(int32_t{-5});
    EXPECT_EQ(fromInt.capacity, 16u);
    EXPECT_EQ(fromInt.view(), "-5");
    VarString fromDouble(2.5);
    EXPECT_EQ(fromDouble.capacity, 64u);
    EXPECT_EQ(fromDouble.view(), "2.5");
    VarString fromFloat(0.1f);
    EXPECT_EQ(fromFloat.capacity, 64u);
    // The float is not printed as its shortest form "0.1"; the expected text pins the exact digits
    // produced for its stored value.
    EXPECT_EQ(fromFloat.view(), "0.1000000015");
}

TEST(VarStringAssign, EmptySourceClearsInPlaceKeepingTheBuffer) {
    const VarString empty;
    VarString s("some text");
    char* const buffer = s.buffer;
    const uint32_t capacity = s.capacity;
    // Assigning an empty source must clear the text in place rather than swap in the shared empty
    // text.
    s = empty;
    EXPECT_EQ(s.buffer, buffer);
    EXPECT_EQ(s.capacity, capacity);
    EXPECT_EQ(s.length, 0u);
    EXPECT_STREQ(s.c_str(), "");

    // An empty target must not be written through: it holds the read-only shared text.
    VarString alsoEmpty;
    StringAssign(alsoEmpty, empty);
    EXPECT_EQ(alsoEmpty.capacity, 0u);
}

TEST(VarStringAssign, ReusesABufferThatFitsAndGrowsOneThatDoesNot) {
    // 18 characters give capacity 32, which is enough for "short", so the same buffer is expected
    // to be reused.
    VarString target("a longer text here");
    char* const buffer = target.buffer;
    const VarString shortSource("short");
    target = shortSource;
    EXPECT_EQ(target.buffer, buffer);
    EXPECT_EQ(target.view(), "short");

    // The text is 42 bytes, so the target must grow, and capacity 48 is the first multiple of 16
    // above 42.
    const VarString longSource("this text needs more than thirty-two bytes");
    target = longSource;
    EXPECT_EQ(target.view(), longSource.view());
    EXPECT_EQ(target.capacity, 48u);
}

TEST(VarStringAssign, SelfAndAliasedAssignmentKeepTheText) {
    VarString s("hello world");
    const VarString& same = s;
    s = same;
    EXPECT_EQ(s.view(), "hello world");
    // The source pointer points into the buffer being written, so assignment must read it fully
    // before overwriting or shifting anything.
    s = s.c_str() + 6;  // raw text from inside the target itself
    EXPECT_EQ(s.view(), "world");
    StringCopy(s, s);
    EXPECT_EQ(s.view(), "world");
    VarString& alias = s;
    // A move from an alias of itself must leave the text intact instead of emptying the string.
    s = std::move(alias);
    EXPECT_EQ(s.view(), "world");
}

TEST(VarStringAssign, MoveTakesTheBufferOver) {
    VarString source("moved text");
    char* const buffer = source.buffer;
    VarString target(std::move(source));
    EXPECT_EQ(target.buffer, buffer);
    // The moved-from string must fall back to the shared empty text with capacity 0, so its
    // destructor frees nothing it no longer owns.
    EXPECT_EQ(source.capacity, 0u);
    EXPECT_EQ(source.length, 0u);
    EXPECT_STREQ(source.c_str(), "");

    VarString other("old");
    other = std::move(target);
    EXPECT_EQ(other.buffer, buffer);
    // Move assignment must empty its source as well; the old target text is not expected to pass
    // into the source.
    EXPECT_EQ(target.capacity, 0u);
}

TEST(VarStringTruncate, IgnoresPositionsOutsideTheBuffer) {
    VarString s("hello");
    ASSERT_EQ(s.capacity, 16u);
    // Every valid position is below capacity, 0 to 15 here. 16 and above, negatives and the int64
    // extremes must all be rejected without overflowing the range check.
    for (int64_t outside : {int64_t{16}, int64_t{17}, int64_t{-1}, INT64_MIN, INT64_MAX}) {
        StringTruncate(s, outside);
        EXPECT_EQ(s.view(), "hello") << "position " << outside;
    }
    // Truncating writes a NUL at the position and the length follows, so "hello" cut at 2 becomes
    // "he".
    StringTruncate(s, 2);
    EXPECT_EQ(s.view(), "he");
    StringTruncate(s, 0);
    EXPECT_EQ(s.length, 0u);

    VarString empty;
    StringTruncate(empty, 0);  // capacity 0: nothing may be written
    EXPECT_EQ(empty.capacity, 0u);
}

TEST(VarStringRecount, EndsAtTheFirstNulOrCutsAFullBuffer) {
    VarString s;
    // A request for 10 bytes rounds to a 16-byte buffer the caller may fill directly. The length
    // is then stale until a recount.
    char* buffer = StringWritableBuffer(s, 10);
    ASSERT_EQ(s.capacity, 16u);
    // Eight bytes are copied so the second NUL is included; recount must stop at the first one, at
    // index 3.
    std::memcpy(buffer, "abc\0def", 8);
    StringRecount(s);
    EXPECT_EQ(s.view(), "abc");

    // With no NUL anywhere, recount caps the length at capacity minus one (15) and writes a
    // terminator at index 15 so the text stays bounded.
    std::memset(buffer, 'x', s.capacity);  // no NUL anywhere inside the buffer
    StringRecount(s);
    EXPECT_EQ(s.length, 15u);
    EXPECT_EQ(s.buffer[15], '\0');
    EXPECT_EQ(s.view(), std::string(15, 'x'));

    buffer[0] = '\0';
    StringRecount(s);
    EXPECT_EQ(s.length, 0u);

    VarString empty;
    // Recounting the shared empty text must only read it, never write a terminator into it.
    StringRecount(empty);
    EXPECT_EQ(empty.length, 0u);
}

TEST(VarStringRecount, WritableBufferKeepsTextAndNeverHandsOutTheSharedText) {
    VarString s("keep");
    // Unlike a reserve with false, the writable buffer keeps the existing text when it grows: 30
    // rounds to 32.
    char* buffer = StringWritableBuffer(s, 30);
    EXPECT_EQ(s.capacity, 32u);
    EXPECT_STREQ(buffer, "keep");

    VarString empty;
    // Even a zero-size request must give the string its own buffer, because the caller is about to
    // write into it.
    char* own = StringWritableBuffer(empty, 0);
    EXPECT_GT(empty.capacity, 0u);
    own[0] = '\0';  // would fault if this were the read-only shared text
    StringRecount(empty);
    EXPECT_EQ(empty.length, 0u);
}

TEST(VarStringEmbeddedNul, CopyAndAppendTakeTheWholeLength) {
    // Building from a sized view keeps all five bytes, including the NUL at index 2.
    const VarString withNul = BytesOf(std::string_view("ab\0cd", 5));
    ASSERT_EQ(withNul.length, 5u);

    VarString copy(withNul);
    EXPECT_EQ(ViewOf(copy), std::string_view("ab\0cd", 5));
    VarString assigned("x");
    assigned = withNul;
    EXPECT_EQ(ViewOf(assigned), std::string_view("ab\0cd", 5));

    VarString appended("<");
    appended += withNul;
    appended += ">";
    EXPECT_EQ(ViewOf(appended), std::string_view("<ab\0cd>", 7));
    // Concatenation must use the stored length of each operand, giving 10 bytes with both embedded
    // NULs.
    EXPECT_EQ(ViewOf(withNul + withNul), std::string_view("ab\0cdab\0cd", 10));

    // Raw text ends at its first NUL.
    VarString raw("<");
    StringAppendText(raw, withNul.c_str());
    EXPECT_EQ(raw.view(), "<ab");

    VarString withChar("a");
    // Appending a NUL character counts it in the length like any other byte.
    StringAppendChar(withChar, '\0');
    EXPECT_EQ(ViewOf(withChar), std::string_view("a\0", 2));
}

TEST(VarStringAppend, AppendingAStringToItselfSurvivesGrowth) {
    VarString s("0123456789");  // capacity 16: doubling must reallocate while reading itself
    s += s;
    EXPECT_EQ(s.view(), "01234567890123456789");
    // The appended text is the second half of the string itself, 10 bytes, bringing the length to
    // 30.
    StringAppendText(s, s.c_str() + 10);
    EXPECT_EQ(s.view(), "012345678901234567890123456789");
    // Appending its own 30-byte raw text doubles the length to 60. That may reallocate while the
    // source still points into the old buffer.
    s += s.c_str();
    EXPECT_EQ(s.length, 60u);
}

TEST(VarStringNullText, IsTheEmptyTextEverywhere) {
    // A null pointer measures as length 0 instead of being passed to a byte scan.
    EXPECT_EQ(TextLength(kNullText), 0u);
    EXPECT_EQ(TextLength("abc"), 3u);

    VarString s("abc");
    StringAppendText(s, kNullText);
    s += kNullText;
    EXPECT_EQ(s.view(), "abc");
    EXPECT_EQ((s + kNullText).view(), "abc");
    EXPECT_EQ((kNullText + s).view(), "abc");
    EXPECT_EQ(Concat(kNullText, kNullText).length, 0u);
    EXPECT_FALSE(s == kNullText);
    EXPECT_TRUE(VarString() == kNullText);
    // Null text compares as the empty text, so it sorts before any non-empty string.
    EXPECT_TRUE(kNullText < s);
    // Null text reads as the number 0.
    EXPECT_EQ(CompareTextNumber(kNullText, 0), 0);

    // Setting the string from null text returns it to the shared empty text, so capacity falls to
    // 0.
    StringFromText(s, kNullText);
    EXPECT_EQ(s.capacity, 0u);
    s = "again";
    s = kNullText;
    EXPECT_EQ(s.length, 0u);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(VarStringFromWide, ConvertsUtf16ToUtf8) {
    struct Case {
        std::u16string_view wide;
        std::string_view expected;
    };
    // Multibyte cases check the one-, two-, three- and four-byte encodings. Unpaired surrogates
    // turn into a single '?', and a NUL unit ends the conversion.
    const Case cases[] = {
        {u"Hi", "Hi"},
        {u"h\u00e9llo", "h\xc3\xa9llo"},
        {u"\u20ac5", "\xe2\x82\xac" "5"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},       // surrogate pair
        {std::u16string_view(u"a\xD800" "b", 3), "a?b"},  // lone high surrogate
        {std::u16string_view(u"\xDC00", 1), "?"},        // lone low surrogate
        {std::u16string_view(u"ab\0cd", 5), "ab"},      // the text ends at a NUL
        {u"", ""},
    };
    for (const Case& c : cases) {
        // Each case starts from existing text to check that the conversion replaces it rather than
        // appending.
        VarString s("old text");
        StringFromWide(s, c.wide.data(), c.wide.size());
        EXPECT_EQ(s.view(), c.expected);
        // The stored length must agree with strlen, so no NUL or stale byte is left inside the
        // counted text.
        EXPECT_EQ(s.length, std::strlen(s.c_str()));
    }
    VarString fromNull("old");
    // A null source yields empty text even when a nonzero count is given.
    StringFromWide(fromNull, nullptr, 4);
    EXPECT_EQ(fromNull.length, 0u);
    // Only n units are read, even with more text after them.
    VarString prefix;
    StringFromWide(prefix, u"abcdef", 3);
    EXPECT_EQ(prefix.view(), "abc");
}

TEST(VarStringOperators, JoinEveryOperandAsText) {
    const VarString s("x");
    EXPECT_EQ((s + "y").view(), "xy");
    EXPECT_EQ(("y" + s).view(), "yx");
    EXPECT_EQ((s + s).view(), "xx");
    // Numeric operands on either side are formatted and joined as text, in operand order.
    EXPECT_EQ((s + 5).view(), "x5");
    EXPECT_EQ((-5 + s).view(), "-5x");
    EXPECT_EQ((s + 1.0).view(), "x1");
    EXPECT_EQ((2.5 + s).view(), "2.5x");
    EXPECT_EQ((s + 0.1f).view(), "x0.1000000015");
    EXPECT_EQ((1.5f + s).view(), "1.5x");
    // Concat accepts two numbers with no string operand and still joins their texts.
    EXPECT_EQ(Concat(1, 2.5).view(), "12.5");

    VarString built("n=");
    built += 42;
    built += ", ";
    built += 0.05;
    built += VarString(" f=");
    built += 0.5f;
    // The expected text pins the exact format each appended operand type produces, including the
    // exponent form for the double.
    EXPECT_EQ(built.view(), "n=42, 5.e-002 f=0.5");
}

TEST(VarStringOperators, TextComparisonIsStrcmpToTheFirstNul) {
    const VarString withNul = BytesOf(std::string_view("ab\0zz", 5));
    const VarString ab("ab");
    // Text equality and ordering stop at the first NUL, so "ab\0zz" equals "ab" although their
    // lengths differ.
    EXPECT_TRUE(withNul == ab);
    EXPECT_TRUE(withNul == "ab");
    EXPECT_FALSE(withNul < ab);
    EXPECT_EQ(CompareText(withNul, "ab"), 0);

    // The result is normalised to -1, 0 or 1 rather than a raw byte difference.
    EXPECT_EQ(CompareText("abc", "abd"), -1);
    EXPECT_EQ(CompareText("abd", "abc"), 1);
    // A proper prefix sorts first.
    EXPECT_EQ(CompareText("ab", "abc"), -1);
    // Bytes compare unsigned: a high byte sorts after every ASCII letter.
    EXPECT_EQ(CompareText("\xe9", "z"), 1);

    const VarString b("b");
    EXPECT_TRUE(ab < b);
    EXPECT_TRUE(ab < "b");
    EXPECT_TRUE("a" < b);
    EXPECT_TRUE(b > ab);
    EXPECT_TRUE(b > "a");
    EXPECT_TRUE("c" > b);
    EXPECT_TRUE(b <= "b");
    EXPECT_TRUE("b" <= b);
    EXPECT_TRUE(b >= "b");
    EXPECT_TRUE("b" >= b);
    EXPECT_TRUE(ab != b);
    EXPECT_TRUE("b" == b);
}

TEST(VarStringOperators, NumericComparisonReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double asDouble;
        int32_t asInt;
    };
    // Leading whitespace is skipped and reading stops at the first character that cannot continue
    // the number. Text with no number reads as 0. Compared with an integer, the text is read as an
    // integer, so "\t-3.75e1x" gives -3 and "7.9" gives 7.
    for (const Case& c : {Case{" 42abc", 42.0, 42}, Case{"abc", 0.0, 0}, Case{"", 0.0, 0},
                          Case{"\t-3.75e1x", -37.5, -3}, Case{"7.9", 7.9, 7}}) {
        const VarString s(c.text);
        EXPECT_TRUE(s == c.asDouble) << '"' << c.text << '"';
        EXPECT_TRUE(s == c.asInt) << '"' << c.text << '"';
        EXPECT_TRUE(c.asDouble == s) << '"' << c.text << '"';
        EXPECT_EQ(CompareTextNumber(s, c.asDouble), 0) << '"' << c.text << '"';
        EXPECT_EQ(CompareTextNumber(s, c.asInt), 0) << '"' << c.text << '"';
        // Adding or subtracting one confirms the three-way result is -1 when the text is smaller
        // and 1 when it is larger.
        EXPECT_EQ(CompareTextNumber(c.text, c.asDouble + 1), -1) << '"' << c.text << '"';
        EXPECT_EQ(CompareTextNumber(c.text, c.asInt - 1), 1) << '"' << c.text << '"';
    }
    const VarString s(" 42abc");
    // A float operand takes part in the numeric comparison too, for both sides and every operator
    // below.
    EXPECT_TRUE(s == 42.0f);
    EXPECT_TRUE(s < 43);
    EXPECT_TRUE(s < 42.5);
    EXPECT_TRUE(s < 42.5f);
    EXPECT_TRUE(41 < s);
    EXPECT_TRUE(41.5 < s);
    EXPECT_TRUE(s > 41);
    EXPECT_TRUE(43.0 > s);
    EXPECT_TRUE(43.0f > s);
    EXPECT_TRUE(s <= 42);
    EXPECT_TRUE(42 <= s);
    EXPECT_TRUE(s >= 42.0);
    EXPECT_TRUE(42.0f >= s);
    EXPECT_TRUE(s != 41);

    // A float operand is widened, not rounded to text: 0.1f is not the double 0.1.
    const VarString tenth("0.1");
    EXPECT_TRUE(tenth == 0.1);
    // "0.1" parses to the double 0.1, while 0.1f widened to double is a slightly different value,
    // so the two are unequal.
    EXPECT_FALSE(tenth == 0.1f);

    // NaN is unordered: every comparison but != is false.
    const VarString nan("nan");
    EXPECT_FALSE(nan == std::nan(""));
    EXPECT_TRUE(nan != std::nan(""));
    EXPECT_FALSE(nan < 1.0);
    EXPECT_FALSE(nan >= 1.0);
}

TEST(VarStringNumbers, ReadTheLeadingNumberAndSaturateIntegers) {
    // The conversion reads the leading number, so "  12.5e1 and more" gives 125.
    EXPECT_EQ(StringToDouble(VarString("  12.5e1 and more")), 125.0);
    EXPECT_EQ(StringToDouble(VarString("x12")), 0.0);
    // Integer reading stops at the dot, so the fraction is cut off rather than rounded.
    EXPECT_EQ(StringToInt(VarString(" -17.9")), -17);
    EXPECT_EQ(StringToInt(VarString("+8")), 8);
    // Values beyond the int32 range clamp to the nearest limit instead of wrapping.
    EXPECT_EQ(StringToInt(VarString("99999999999")), INT32_MAX);
    EXPECT_EQ(StringToInt(VarString("-99999999999")), INT32_MIN);
    EXPECT_EQ(StringToInt(VarString()), 0);
}

// A size the string cannot hold ends the process through the fatal path, exit code 0.
TEST(VarStringDeathTest, ReserveBeyondFourGigabytesEndsTheProcess) {
    // The threadsafe style runs the death test in a freshly executed child, avoiding fork from a
    // process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any stderr output, so only the exit code 0 is checked.
    EXPECT_EXIT(
        {
            VarString s;
            StringReserve(s, size_t{UINT32_MAX} - 16, false);
        },
        ::testing::ExitedWithCode(0), "");
    // A request at the top of size_t, where adding room for the terminator would overflow, must
    // still take the fatal path rather than wrap to a small size.
    EXPECT_EXIT(
        {
            VarString s("abc");
            StringReserve(s, SIZE_MAX, true);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvid
