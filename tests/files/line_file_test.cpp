// The line file: lines read and written by number, written back when another file is named,
// when the process ends, and never at the cost of the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/line_file_cache.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// From now on this process cannot make a file larger than `bytes`, as on a full disk.
void LimitFileSizeTo(rlim_t bytes) {
    // Without this, a write past RLIMIT_FSIZE would raise SIGXFSZ, whose default action ends the
    // process.
    signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead of ending the process
    rlimit limit{};
    // Reading the current limits first keeps rlim_max as it is, so setrlimit lowers only the soft
    // limit and does not fail.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class LineFileTest : public ::testing::Test {
protected:
    // Passing an empty name writes back any held line file before the scratch folder is removed.
    void TearDown() override { SelectLineFile({}); }
    VarString Path(const std::string& name) const { return VarString((folder / name).c_str()); }
    // Keeps the return code in lastResult so a test can check it after comparing the text.
    std::string Read(const std::string& file, int32_t line) {
        VarString text;
        lastResult = ReadLineFileText(Path(file), line, text);
        return std::string(text.view());
    }
    ScratchFolder folder;
    // Holds -1 until the first Read.
    int32_t lastResult = -1;
};

TEST_F(LineFileTest, ANewFileIsCreatedOnWriteBackWithTheLinesBeforeLeftEmpty) {
    // Writing to a file that does not exist succeeds, so the result is 0, while the global error
    // code is set to 3 and nothing touches the disk yet.
    EXPECT_EQ(WriteLineFileText(Path("new.txt"), 3, "three"), 0);
    EXPECT_EQ(Errors().errorCode, 3) << "the file did not exist yet";
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
    EXPECT_EQ(Read("new.txt", 3), "three") << "the path stays the held file";
    EXPECT_EQ(lastResult, 0);

    SelectLineFile(folder / "other.txt");
    EXPECT_EQ(ReadWholeFile(folder / "new.txt"), "\r\n\r\n\r\nthree\r\n");
}

TEST_F(LineFileTest, LinesAboveTwoHundredFiftyFiveChangeNothing) {
    WriteWholeFile(folder / "keep.txt", "a\r\n");
    EXPECT_EQ(WriteLineFileText(Path("keep.txt"), 300, "x"), 7);
    EXPECT_EQ(Errors().errorCode, 7);
    EXPECT_EQ(WriteLineFileText(Path("keep.txt"), -1, "x"), 7);
    // A double of 256.0 is also out of range, the same as an integer 256.
    EXPECT_EQ(WriteLineFileNumber(Path("keep.txt"), 256.0, 1.0), 7);
    EXPECT_EQ(Read("keep.txt", 300), "NO_DATA");
    EXPECT_EQ(lastResult, 7);
    SelectLineFile(folder / "other.txt");
    EXPECT_EQ(ReadWholeFile(folder / "keep.txt"), "a\r\n") << "nothing was changed, so nothing is written";

    // 255.9 truncates to 255, the highest line allowed, so the write succeeds.
    EXPECT_EQ(WriteLineFileText(Path("keep.txt"), 255.9, "last"), 0) << "a number is truncated toward zero";
    SelectLineFile({});
    const auto text = ReadWholeFile(folder / "keep.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, 5), "a\r\n\r\n");
    EXPECT_EQ(text->substr(text->size() - 6), "last\r\n");
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 256);
}

TEST_F(LineFileTest, ReadingTrimsControlBytesAndReportsMissingData) {
    WriteWholeFile(folder / "read.txt", "alpha\r\n\t\r\n  x \t\x01\r\n2.75\nlast");
    EXPECT_EQ(Read("read.txt", 0), "alpha");
    EXPECT_EQ(Read("read.txt", 1), "NO_DATA") << "a line holding only a tab";
    // Only the trailing tab and \x01 are trimmed; the leading blanks and the trailing blank stay.
    EXPECT_EQ(Read("read.txt", 2), "  x ");
    EXPECT_EQ(Read("read.txt", 4), "last");
    EXPECT_EQ(Read("read.txt", 5), "NO_DATA");
    EXPECT_EQ(lastResult, 0);

    double number = 0;
    int32_t integer = 0;
    ReadLineFileNumber(Path("read.txt"), 3.9, number);
    ReadLineFileInteger(Path("read.txt"), 3, integer);
    EXPECT_EQ(number, 2.75);
    // The integer read of "2.75" gives 2.
    EXPECT_EQ(integer, 2);
    VarString text;
    ReadLineFileText(Path("read.txt"), 0.5, text);
    EXPECT_EQ(text, "alpha");

    EXPECT_EQ(Read("absent.txt", 0), "NO_FILE");
    EXPECT_EQ(lastResult, 3);
    ReadLineFileNumber(Path("absent.txt"), 0, number);
    // The missing file sets the number to 0, overwriting the 2.75 read earlier.
    EXPECT_EQ(number, 0);
}

TEST_F(LineFileTest, ChangedLinesAreWrittenBackAmongTheOthers) {
    WriteWholeFile(folder / "scores.txt", "ann\n100\nbob\n90");
    EXPECT_EQ(WriteLineFileNumber(Path("scores.txt"), 1, 2.5), 0);
    // A number with no fraction is stored as "0", as the write-back below shows.
    EXPECT_EQ(WriteLineFileNumber(Path("scores.txt"), 3, 0.0), 0);
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(Read("scores.txt", 1), "2.5");
    SelectLineFile(folder / "other.txt");
    // The input used bare LF, but the write-back ends every line with CR LF.
    EXPECT_EQ(ReadWholeFile(folder / "scores.txt"), "ann\r\n2.5\r\nbob\r\n0\r\n");
    EXPECT_EQ(Read("scores.txt", 0), "ann") << "read again from the file written back";
}

TEST_F(LineFileTest, AtMostTwoHundredFiftySixLinesOfAtMost1024BytesAreHeld) {
    std::string text;
    for (int line = 0; line < 300; ++line) text += std::to_string(line) + "\n";
    WriteWholeFile(folder / "long.txt", std::string(1500, 'w') + "\n" + text);
    EXPECT_EQ(Read("long.txt", 0), std::string(1024, 'w'));
    EXPECT_EQ(Read("long.txt", 1), std::string(476, 'w'));
    EXPECT_EQ(Read("long.txt", 255), "253");
}

TEST_F(LineFileTest, AFailedWriteBackKeepsTheOldFile) {
    const std::string old = "precious\r\n";
    WriteWholeFile(folder / "save.txt", old);
    EXPECT_EXIT(
        {
            setenv("TMPDIR", folder.path().c_str(), 1);
            WriteLineFileText(Path("save.txt"), 0, VarString(std::string(1000, 'n')));
            LimitFileSizeTo(100);
            SelectLineFile({});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(folder / "save.txt"), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 2) << "the file and the run log line about it; no half-written copy";
    const auto log = RunLogLines(folder.path());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Cannot write back the line file " + (folder / "save.txt"));
}

TEST(LineFileProgram, AChangedFileIsWrittenBackWhenTheProgramEnds) {
    ScratchFolder folder;
    ChildProgram probe(TestProgramPath("file-probe"), {},
                       {{"TMPDIR", folder.path()},
                        {"CORVID_FILE_PROBE_SCENARIO", "line-file"},
                        {"CORVID_FILE_PROBE_PATH", folder / "settings.txt"}});
    EXPECT_EQ(probe.WaitForExit(), 0);
    // The probe reports error 3 once, for the first store into the file that does not exist yet.
    EXPECT_EQ(probe.CountLines("stored, error 3"), 1);
    EXPECT_EQ(probe.CountLines("done"), 1);
    EXPECT_EQ(ReadWholeFile(folder / "settings.txt"), "\r\n2.5\r\n\r\nthree\r\n");
}

}  // namespace
}  // namespace corvid::testing
