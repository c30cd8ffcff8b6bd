// Line input under real X key events, in a program of its own: what is typed and erased,
// the integer and number read from the typed line, a held key typing once, and what the
// line shows on screen (read back from the frames: text, cursor and the picture under it).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/input_probe.h"

namespace corvid::testing {
namespace {

// One key of a typing case and what the line shows once it has been read.
struct Keystroke {
    const char* keysym;
    const char* shows;  // nullptr: the line stays as it was
};

struct TypingCase {
    const char* name;
    const char* scenario;  // "number", "integer" or "text"
    const char* prefill;   // the text handed to InputText
    const char* firstShown;
    std::vector<Keystroke> keys;  // Enter follows them
    const char* result;
};

void PrintTo(const TypingCase& typing, std::ostream* out) { *out << typing.name; }

class Typing : public ::testing::TestWithParam<TypingCase> {};

// Every reading of the line also checks the program's picture under it: a cell whose
// pixels are neither a glyph's nor the picture's reads as '?', and a glyph left behind by
// an erased character would show in the text.
TEST_P(Typing, GivesTheEditedLineAndItsValue) {
    const TypingCase& typing = GetParam();
    InputProbe probe(typing.scenario, {{"CORVID_INPUT_PREFILL", typing.prefill}});
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("input"));
    ASSERT_TRUE(probe.AwaitShown(typing.firstShown)) << "before any key" << probe.Printed();
    std::string shown = typing.firstShown;
    for (const Keystroke& key : typing.keys) {
        probe.SkipPrinted();
        probe.Tap(key.keysym);
        if (key.shows != nullptr) shown = key.shows;
        // A key that changes nothing is known to be read once the cursor has blinked.
        ASSERT_TRUE(key.shows != nullptr ? probe.AwaitShown(shown) : probe.AwaitBlinksShowing(shown))
            << "after " << key.keysym << ", expecting \"" << shown << "\"" << probe.Printed();
    }
    probe.Tap("Return");
    EXPECT_TRUE(probe.AwaitLine(typing.result, false));
    EXPECT_TRUE(probe.AwaitLine("after clean", false)) << "the frame after the input holds nothing of it";
    EXPECT_EQ(probe.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypingCase{"NumberAfterBackspace", "number", "", "",
                   {{"1", "1"}, {"2", "12"}, {"BackSpace", "1"}, {"3", "13"}}, "result 13"},
        TypingCase{"NumberWithSignAndPoint", "number", "", "",
                   {{"minus", "-"}, {"2", "-2"}, {"period", "-2."}, {"5", "-2.5"}}, "result -2.5"},
        TypingCase{"IntegerOfEmptyLineIsZero", "integer", "", "", {}, "result 0"},
        TypingCase{"IntegerStopsAtTheFirstNonDigit", "integer", "", "", {{"7", "7"}, {"x", "7x"}}, "result 7"},
        TypingCase{"IntegerOfTextIsZero", "integer", "", "", {{"x", "x"}, {"4", "x4"}}, "result 0"},
        TypingCase{"BackspaceOnEmptyTextKeepsItEmpty", "text", "", "",
                   {{"BackSpace", nullptr}, {"BackSpace", nullptr}, {"z", "z"}, {"BackSpace", ""}}, "result []"},
        TypingCase{"PrefilledTextIsShownAndEdited", "text", "ab", "ab",
                   {{"BackSpace", "a"}, {"c", "ac"}, {"9", "ac9"}}, "result [ac9]"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(LineInput, ShowsTheTextAtOnceThenBlinksTheCursor) {
    InputProbe probe("text", {{"CORVID_INPUT_PREFILL", "ab"}});
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("input"));
    std::string first;
    ASSERT_TRUE(probe.AwaitLine([&](const std::string& line) {
        first = line;
        return line.rfind("shows", 0) == 0;
    }));
    EXPECT_EQ(first, "shows ab") << "the first frames show the text with the cursor off";
    EXPECT_TRUE(probe.AwaitLine("shows ab_")) << "the cursor comes on";
    EXPECT_TRUE(probe.AwaitLine("shows ab")) << "and goes off again";
    probe.Tap("KP_Enter");
    EXPECT_TRUE(probe.AwaitLine("result [ab]", false)) << "the keypad's Enter ends the input too";
    EXPECT_EQ(probe.Close(), 0);
}

TEST(LineInput, AHeldLetterTypesOnce) {
    InputProbe probe("text");
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("input"));
    probe.display().KeyDown("q");
    ASSERT_TRUE(probe.AwaitShown("q"));
    // Held long enough for the display's key repeat to start, the line read all along.
    probe.KeepReading(std::chrono::milliseconds(1200));
    probe.SkipPrinted();
    probe.display().KeyUp("q");
    ASSERT_TRUE(probe.AwaitBlinksShowing("q")) << probe.Printed();
    probe.Tap("Return");
    EXPECT_TRUE(probe.AwaitLine("result [q]", false)) << probe.Printed();
    for (const std::string& line : probe.program().Lines()) EXPECT_NE(line.rfind("shows qq", 0), 0u) << line;
    EXPECT_EQ(probe.Close(), 0);
}

}  // namespace
}  // namespace corvid::testing
