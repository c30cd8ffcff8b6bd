// The error texts, the escape switch and the debug channel's texts, in-process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "corvid/app.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// Codes have at least four digits, wider ones are kept whole (12345), and a negative code is its
// sign and four digits (-0001); only 0, 3, 7, 9 and 20 have their own text here.
TEST(LastErrorText, FormatsTheCodeWithFourDigitsAndItsText) {
    struct Case {
        int32_t code;
        const char* text;
    };
    for (const Case& c : {Case{0, "0000 success"}, Case{3, "0003 no such file"}, Case{7, "0007 out of memory"},
                          Case{8, "0008 unknown error"}, Case{9, "0009 out of bounds"}, Case{20, "0020 out of data"},
                          Case{21, "0021 unknown error"}, Case{12345, "12345 unknown error"},
                          Case{-1, "-0001 unknown error"}}) {
        SetErrorCode(c.code);
        EXPECT_STREQ(GetLastErrorText().c_str(), c.text) << c.code;
    }
}

// The error line is taken from the current line when the code is set (99) and later line changes
// leave it alone; clearing resets the code only.
TEST(ErrorState, SetKeepsTheLineItWasSetOnAndClearKeepsTheLine) {
    SetCurrentLine(4, 99);
    SetErrorCode(3);
    EXPECT_EQ(Errors().errorLine, 99);
    EXPECT_EQ(Errors().currentModule, 4);
    SetCurrentLine(4, 120);
    ClearErrorCode();
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(Errors().errorLine, 99);
}

// Only an exact zero turns escape off: NaN and -0.5 both turn it on. The second zero sets it off
// again so that -0.5 is seen turning it back on.
TEST(EscapeAllowed, OnlyAPlainZeroTurnsItOff) {
    SetEscapeAllowed(0.0);
    EXPECT_EQ(IsEscapeAllowed(), 0);
    SetEscapeAllowed(std::nan(""));
    EXPECT_EQ(IsEscapeAllowed(), 1);
    SetEscapeAllowed(0.0);
    SetEscapeAllowed(-0.5);
    EXPECT_EQ(IsEscapeAllowed(), 1);
}

// The zero case runs in a death-test child, so the process end does not stop this test.
TEST(Assertion, NonZeroValuesPassAndZeroEndsTheProcessWithZero) {
    AssertTrue(1);
    AssertTrue(-7);
    EXPECT_EXIT(AssertTrue(0), ::testing::ExitedWithCode(0), "");
}

// Each test gets an empty channel file named by CORVID_DEBUGGER, and the variable is removed
// afterwards so later tests see no debugger.
class DebuggerChannel : public ::testing::Test {
protected:
    void SetUp() override {
        channel_ = folder_ / "debugger.txt";
        WriteWholeFile(channel_, "");
        setenv("CORVID_DEBUGGER", channel_.c_str(), 1);
    }
    void TearDown() override { unsetenv("CORVID_DEBUGGER"); }
    std::string Sent() { return ReadWholeFile(channel_).value_or(""); }

    ScratchFolder folder_;
    std::string channel_;
};

// Texts are marked "TX" and breakpoints "BP" with lower-case hex, each ending in a newline; -1
// shows as its 32-bit pattern ffffffff.
TEST_F(DebuggerChannel, CarriesTextsAndBreakpointsWithTheirMarks) {
    DebugOutput("hello");
    Breakpoint(255);
    Breakpoint(-1);
    EXPECT_EQ(Sent(), "TXhello\nBPff\nBPffffffff\n");
}

// Of these three names, only CRV_ON_PAUSE must produce a report line.
TEST_F(DebuggerChannel, MissingRoutineIsReportedUnlessItIsAnOptionalCallback) {
    ReportMissingRoutine("CRV_ON_QUIT");
    ReportMissingRoutine("CRV_WIN32_MSG");
    ReportMissingRoutine("CRV_ON_PAUSE");
    EXPECT_EQ(Sent(), "TXCALLBYNAME \"CRV_ON_PAUSE\" *** failed ***\n");
}

// Without a debugger the pause state must stay at 1; the last line resets it for later tests in
// this process.
TEST(DebuggerAbsent, BreakpointChangesNothing) {
    unsetenv("CORVID_DEBUGGER");
    SetPaused(1);
    Breakpoint(3);
    EXPECT_EQ(IsPaused(), 1);
    SetPaused(0);
}

}  // namespace
}  // namespace corvid::testing
