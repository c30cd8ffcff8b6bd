// File channels on real files: typed round trips of every width, text lines as files really
// end them, positions and seeking, the channel table, and the transfers that end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/file_channels.h"
#include "files/memory_files.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

class FileChannelTest : public ::testing::Test {
protected:
    void TearDown() override { CloseAllFileChannels(); }
    // Builds the VarString form of a path inside this test's scratch folder, the form that
    // OpenChannel and FileSizeOf take.
    VarString Path(const std::string& name) const { return VarString((folder / name).c_str()); }
    ScratchFolder folder;
};

// Registers the bytes as a memory file the runtime holds; keep the returned block alive.
std::shared_ptr<MemoryImage> MemoryFile(const std::string& bytes, std::string& name) {
    // The block is sized to the bytes and filled before it is registered, and the name written to
    // `name` is what OpenChannel later accepts as a path.
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(bytes.size());
    std::copy(bytes.begin(), bytes.end(), image->Bytes());
    name = RegisterMemoryFile(image);
    return image;
}

TEST_F(FileChannelTest, EveryWidthRoundTripsThroughAFile) {
    // One row per integer width: the write and read pair, the value written, the value expected
    // back and the bytes it takes on disk. Where written and expected differ, only the low bytes
    // survive: 0x1FF as a byte keeps 0xFF, read signed as -1, and 0x18000 as a word keeps 0x8000,
    // read as -32768.
    struct Integer {
        void (*write)(uint32_t, int32_t);
        int32_t (*read)(uint32_t);
        int32_t written;
        int32_t expected;
        int width;
    };
    const std::vector<Integer> integers = {
        {WriteChannelByte, ReadChannelByte, -2, -2, 1},
        {WriteChannelByte, ReadChannelByte, 0x1FF, -1, 1},  // only the low byte is written
        {WriteChannelUByte, ReadChannelUByte, 200, 200, 1},
        {WriteChannelUByte, ReadChannelUByte, -1, 255, 1},
        {WriteChannelWord, ReadChannelWord, -30000, -30000, 2},
        {WriteChannelWord, ReadChannelWord, 0x18000, -32768, 2},
        {WriteChannelUWord, ReadChannelUWord, 65535, 65535, 2},
        {WriteChannelLong, ReadChannelLong, INT32_MIN, INT32_MIN, 4},
        {WriteChannelULong, ReadChannelULong, -1, -1, 4},  // the same 32 bits
        {WriteChannelLong, ReadChannelLong, 0x12345678, 0x12345678, 4},
    };
    // Mode 0 opens for writing, and OpenChannel returns 1 on success.
    ASSERT_EQ(OpenChannel(2, Path("typed.bin"), 0), 1);
    for (const Integer& value : integers) value.write(2, value.written);
    // The double takes 8 bytes and the single 4, and the string goes out as its 3 raw bytes with
    // no length or terminator. The expected size below counts exactly those bytes.
    WriteChannelDouble(2, -1.0 / 3.0);
    WriteChannelSingle(2, 0.1);
    WriteChannelString(2, "raw");
    EXPECT_EQ(ChannelPosition(2), 0) << "writes do not move the read position";
    CloseChannel(2);

    // The widths of the rows add 22 to these 15 bytes, so the file must hold 37 bytes.
    int expectedSize = 8 + 4 + 3;
    for (const Integer& value : integers) expectedSize += value.width;
    EXPECT_EQ(FileSizeOf(Path("typed.bin")), expectedSize);

    // Reading on a different index (5) in mode 1 shows that the data lives in the file, not in the
    // channel that wrote it.
    ASSERT_EQ(OpenChannel(5, Path("typed.bin"), 1), 1);
    int position = 0;
    for (const Integer& value : integers) {
        // The position is the running sum of widths, so each read must advance by exactly its own
        // width.
        EXPECT_EQ(value.read(5), value.expected) << "at byte " << position;
        position += value.width;
        EXPECT_EQ(ChannelPosition(5), position);
    }
    EXPECT_EQ(ReadChannelDouble(5), -1.0 / 3.0);
    // The single was stored as a float, so what comes back is the float nearest 0.1, widened to
    // double, not 0.1 itself.
    EXPECT_EQ(ReadChannelSingle(5), static_cast<double>(0.1f));
    // With 3 bytes still unread, the channel is not at its end. Once the string read takes them,
    // EndOfChannel is 1 even though no read has failed.
    EXPECT_EQ(EndOfChannel(5), 0);
    const VarString raw = ReadChannelString(5, 3);
    EXPECT_EQ(raw, "raw");
    EXPECT_EQ(EndOfChannel(5), 1);
}

TEST_F(FileChannelTest, BytesAreLittleEndianOnDisk) {
    ASSERT_EQ(OpenChannel(0, Path("order.bin"), 0), 1);
    WriteChannelWord(0, 0x0102);
    WriteChannelLong(0, 0x03040506);
    WriteChannelDouble(0, 1.0);
    CloseChannel(0);
    // Each value is written low byte first: 0x0102 becomes 02 01, 0x03040506 becomes 06 05 04 03,
    // and the double's eight bytes follow in the same order.
    EXPECT_EQ(ReadWholeFile(folder / "order.bin"), std::string("\x02\x01\x06\x05\x04\x03\0\0\0\0\0\0\xF0\x3F", 14));
}

TEST_F(FileChannelTest, StringsKeepZeroBytesAndLinesEndInCrLf) {
    ASSERT_EQ(OpenChannel(0, Path("text.txt"), 0), 1);
    // WriteChannelLine adds CR LF and WriteChannelString adds nothing, so "a" followed by an empty
    // line gives "a\r\n".
    WriteChannelLine(0, "first");
    WriteChannelString(0, "a");
    WriteChannelLine(0, "");
    CloseChannel(0);
    EXPECT_EQ(ReadWholeFile(folder / "text.txt"), "first\r\na\r\n");

    WriteWholeFile(folder / "zeros.bin", std::string("a\0b\0", 4));
    ASSERT_EQ(OpenChannel(0, Path("zeros.bin"), 1), 1);
    // ReadChannelString counts bytes rather than stopping at a zero, so its length includes both
    // zero bytes.
    const VarString text = ReadChannelString(0, 4);
    EXPECT_EQ(text.length, 4u);
    EXPECT_EQ(text.view(), std::string_view("a\0b\0", 4));
    // A count of zero reads nothing and leaves the position at 4.
    EXPECT_TRUE(ReadChannelString(0, 0).empty());
    EXPECT_EQ(ChannelPosition(0), 4);
}

TEST_F(FileChannelTest, AppendAddsToTheEndAndWriteModeStartsAnew) {
    WriteWholeFile(folder / "log.txt", "old\r\n");
    // Mode -1 appends, so the write lands after the old content.
    ASSERT_EQ(OpenChannel(3, Path("log.txt"), -1), 1);
    WriteChannelLine(3, "new");
    CloseChannel(3);
    EXPECT_EQ(ReadWholeFile(folder / "log.txt"), "old\r\nnew\r\n");

    // Mode 0 truncates an existing file even when nothing is written.
    ASSERT_EQ(OpenChannel(3, Path("log.txt"), 0), 1);
    CloseChannel(3);
    EXPECT_EQ(ReadWholeFile(folder / "log.txt"), "");

    ASSERT_EQ(OpenChannel(3, Path("fresh.txt"), -1), 1) << "append creates a missing file";
    WriteChannelByte(3, 'x');
    CloseChannel(3);
    EXPECT_EQ(ReadWholeFile(folder / "fresh.txt"), "x");
}

// The same texts read through a file channel and through a memory file.
class LineReadingTest : public FileChannelTest, public ::testing::WithParamInterface<bool> {
protected:
    // With the parameter true the text goes through a registered memory file, otherwise through a
    // file on disk. Both are opened for reading on channel 4, so the tests below read them the
    // same way.
    void Open(const std::string& bytes) {
        if (GetParam()) {
            image_ = MemoryFile(bytes, memoryName_);
            ASSERT_EQ(OpenChannel(4, VarString(memoryName_.c_str()), 1), 1);
        } else {
            WriteWholeFile(folder / "lines.txt", bytes);
            ASSERT_EQ(OpenChannel(4, Path("lines.txt"), 1), 1);
        }
    }
    // Reading stops as soon as EndOfChannel reports the end. A final LF therefore adds no empty
    // last line.
    std::vector<std::string> AllLines() {
        std::vector<std::string> lines;
        while (EndOfChannel(4) == 0) lines.emplace_back(ReadChannelLine(4).view());
        return lines;
    }

private:
    // This keeps the registered block alive while channel 4 reads it. Each Open replaces it.
    std::shared_ptr<MemoryImage> image_;
    std::string memoryName_;
};

TEST_P(LineReadingTest, SplitsLinesAsFilesEndThem) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The last case shows that a line longer than 1024 bytes comes back in pieces: 1030 'z' bytes
    // give a 1024-byte line, then a 6-byte line, then "end".
    const std::vector<Case> cases = {
        {"a\r\nb", {"a", "b"}},              // CR LF, and a last line without LF
        {"a\nb\n", {"a", "b"}},
        {"\r\n\n x \r\n", {"", "", " x "}},  // empty lines stay lines
        {"one\rtwo\n", {"one\rtwo"}},        // a lone CR is text
        {"tail\r", {"tail"}},                // the end of the data ends the line
        {std::string(64, 'q'), {std::string(64, 'q')}},  // a last line filling whole chunks
        {std::string(1030, 'z') + "\nend", {std::string(1024, 'z'), std::string(6, 'z'), "end"}},
    };
    for (const Case& c : cases) {
        Open(c.bytes);
        EXPECT_EQ(AllLines(), c.lines) << ::testing::PrintToString(c.bytes.substr(0, 20));
        // After the last line the position equals the byte count, so terminators are consumed too,
        // including a final lone CR.
        EXPECT_EQ(ChannelPosition(4), static_cast<int32_t>(c.bytes.size()));
    }
}

TEST_P(LineReadingTest, LinesMixWithTypedReadsAndConvertToNumbers) {
    // "12.5\r\n" is 6 bytes and "-7 apples\n" is 10, which puts the next read at byte 16.
    // ReadChannelLineInteger takes the leading -7 and ignores the rest of the line.
    Open("12.5\r\n-7 apples\nAB");
    EXPECT_EQ(ReadChannelLineNumber(4), 12.5);
    EXPECT_EQ(ReadChannelLineInteger(4), -7);
    EXPECT_EQ(ChannelPosition(4), 16);
    EXPECT_EQ(ReadChannelUByte(4), 'A') << "the next read starts right after the line";
    EXPECT_EQ(ReadChannelLine(4), "B");
}

// Runs each line test twice, named File for the file on disk and MemoryFile for the memory file.
INSTANTIATE_TEST_SUITE_P(Roads, LineReadingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "MemoryFile" : "File"; });

TEST_F(FileChannelTest, SeekingMovesThePositionFromEachOrigin) {
    // 96 zero bytes and then 4 marked bytes make a 100-byte file.
    WriteWholeFile(folder / "hundred.bin", std::string(96, '\0') + "\x01\x02\x03\x04");
    ASSERT_EQ(OpenChannel(1, Path("hundred.bin"), 1), 1);
    // The origin -1 counts from the end, so -4 lands on 96. Later, 0 counts from the start and 1
    // from the current position, so 10 and then -5 give 5.
    SeekChannel(1, -4, -1);
    EXPECT_EQ(ChannelPosition(1), 96);
    // The bytes 01 02 03 04 read low byte first give 0x04030201, and the read ends at byte 100,
    // the end of the file.
    EXPECT_EQ(ReadChannelLong(1), 0x04030201);
    EXPECT_EQ(EndOfChannel(1), 1);
    SeekChannel(1, 10, 0);
    SeekChannel(1, -5, 1);
    EXPECT_EQ(ChannelPosition(1), 5);
    EXPECT_EQ(EndOfChannel(1), 0);
}

TEST_F(FileChannelTest, WritingThenSeekingBackReadsWhatWasWritten) {
    // A channel opened in mode 0 can also be read: seeking back to 0 finds the long just written.
    ASSERT_EQ(OpenChannel(0, Path("rw.bin"), 0), 1);
    WriteChannelLong(0, 77);
    SeekChannel(0, 0, 0);
    EXPECT_EQ(ReadChannelLong(0), 77);
    EXPECT_EQ(ChannelPosition(0), 4);
}

TEST_F(FileChannelTest, TheTableHandsOutFreeChannelsAndRefusesBadIndexes) {
    WriteWholeFile(folder / "f.txt", "x");
    // GetFreeChannel gives the lowest closed index among 0 to 7, and -1 when all eight are open.
    EXPECT_EQ(GetFreeChannel(), 0);
    for (uint32_t index = 0; index < 8; ++index) ASSERT_EQ(OpenChannel(index, Path("f.txt"), 1), 1);
    EXPECT_EQ(GetFreeChannel(), -1);
    CloseChannel(6);
    EXPECT_EQ(GetFreeChannel(), 6);

    // Index 8 is refused with 0 and error 7, and a missing file gives error 3.
    EXPECT_EQ(OpenChannel(8, Path("f.txt"), 1), 0);
    EXPECT_EQ(Errors().errorCode, 7);
    EXPECT_EQ(OpenChannel(2, Path("missing.txt"), 1), 0);
    EXPECT_EQ(Errors().errorCode, 3);
    // Channel 2 was open from the loop, yet after the failed reopen it is the lowest free index,
    // ahead of 6. Opening an index that is already open drops the earlier file, even when the new
    // open fails.
    EXPECT_EQ(GetFreeChannel(), 2) << "a failed open leaves the channel closed";
    // Writing into a missing folder also fails with error 3 rather than creating the folder.
    EXPECT_EQ(OpenChannel(2, Path("no/such/folder/x.txt"), 0), 0);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(OpenChannel(2, VarString(folder.path().c_str()), 1), 0) << "a folder is not a file";
}

TEST_F(FileChannelTest, SizesAndSlashes) {
    WriteWholeFile(folder / "five.txt", "12345");
    // FileSizeOf sets error 0 when it succeeds, and for a missing file it returns 0 with error 3.
    EXPECT_EQ(FileSizeOf(Path("five.txt")), 5);
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(FileSizeOf(Path("absent.txt")), 0);
    EXPECT_EQ(Errors().errorCode, 3);

    // Either slash reaches the file.
    VarString backslashed((folder.path() + "\\five.txt").c_str());
    EXPECT_EQ(FileSizeOf(backslashed), 5);
    ASSERT_EQ(OpenChannel(0, backslashed, 1), 1);
    EXPECT_EQ(ReadChannelLine(0), "12345");

    // Each backslash is replaced in place, so a doubled backslash becomes a doubled slash.
    VarString text("a\\b\\\\c");
    ToForwardSlashes(text);
    EXPECT_EQ(text, "a/b//c");
}

// Transfers that cannot be done end the program; the run log of the ending child records the
// code it ended with.
struct FatalTransfer {
    // Used as the test name and by PrintTo.
    const char* name;
    // Runs inside the child process that EXPECT_EXIT starts, given the test's scratch folder.
    std::function<void(const ScratchFolder&)> act;
    // The error code the end record in the run log must hold.
    int32_t code;
};

// The error code of the end record a debug-mode program leaves in its run log.
std::string EndRecordCode(const ScratchFolder& folder) {
    // The line after "-End On Line" holds the code. When there is no such record, the log itself
    // is returned, so the failed comparison shows what was logged.
    const std::vector<std::string> log = RunLogLines(folder.path());
    const auto end = std::find(log.begin(), log.end(), "-End On Line");
    if (end == log.end() || end + 1 == log.end()) return "no end record in " + ::testing::PrintToString(log);
    return *(end + 1);
}

// Lets googletest print the case by its name instead of dumping the bytes of the std::function.
void PrintTo(const FatalTransfer& transfer, std::ostream* out) { *out << transfer.name; }

class FatalTransferTest : public ::testing::TestWithParam<FatalTransfer> {};

TEST_P(FatalTransferTest, EndsTheProgramWithItsCode) {
    ScratchFolder folder;
    WriteWholeFile(folder / "two.bin", "ab");
    const FatalTransfer& transfer = GetParam();
    // The child must exit with 0 as the program's ending does. Falling through gives 99 and a
    // failed open gives 98, so either shows up as a wrong exit code.
    EXPECT_EXIT(
        {
            setenv("TMPDIR", folder.path().c_str(), 1);
            Settings().debugMode = 1;
            transfer.act(folder);
            std::_Exit(99);  // not reached when the transfer ends the program
        },
        ::testing::ExitedWithCode(0), "");
    // This runs in the parent after the child has gone, reading the log the child left in the
    // scratch folder that its TMPDIR pointed to.
    EXPECT_EQ(EndRecordCode(folder), std::to_string(transfer.code));
}

void OpenTwoBytes(const ScratchFolder& folder, int32_t mode) {
    // two.bin holds two bytes, so each case below runs out of data within its first few reads.
    if (OpenChannel(0, VarString((folder / "two.bin").c_str()), mode) != 1) std::_Exit(98);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, FatalTransferTest,
    ::testing::Values(
        FatalTransfer{"ReadPastTheEnd", [](const ScratchFolder& f) { OpenTwoBytes(f, 1); ReadChannelWord(0); ReadChannelByte(0); }, 3},
        FatalTransfer{"ShortRead", [](const ScratchFolder& f) { OpenTwoBytes(f, 1); ReadChannelLong(0); }, 3},
        FatalTransfer{"LineAtTheEnd", [](const ScratchFolder& f) { OpenTwoBytes(f, 1); ReadChannelLine(0); ReadChannelLine(0); }, 3},
        FatalTransfer{"WriteToAReadChannel", [](const ScratchFolder& f) { OpenTwoBytes(f, 1); WriteChannelByte(0, 1); }, 3},
        FatalTransfer{"ReadFromAnAppendChannel", [](const ScratchFolder& f) { OpenTwoBytes(f, -1); ReadChannelByte(0); }, 3},
        FatalTransfer{"ReadFromAClosedChannel", [](const ScratchFolder&) { ReadChannelDouble(0); }, 3},
        FatalTransfer{"WriteToAMemoryFile",
                      [](const ScratchFolder&) {
                          // The local `image` keeps the memory file registered until the write
                          // ends the program.
                          std::string name;
                          auto image = MemoryFile("data", name);
                          if (OpenChannel(0, VarString(name.c_str()), 1) != 1) std::_Exit(98);
                          WriteChannelString(0, "x");
                      },
                      3},
        FatalTransfer{"ReadBeyondAMemoryFile",
                      [](const ScratchFolder&) {
                          std::string name;
                          auto image = MemoryFile("data", name);
                          if (OpenChannel(0, VarString(name.c_str()), 1) != 1) std::_Exit(98);
                          // The memory file holds four bytes, so position 5 is past its end, and
                          // the seek together with the read must end with error 3.
                          SeekChannel(0, 5, 0);
                          ReadChannelByte(0);
                      },
                      3},
        FatalTransfer{"ChannelIndexAboveSeven", [](const ScratchFolder&) { ChannelPosition(8); }, 7},
        FatalTransfer{"NegativeChannelIndex", [](const ScratchFolder&) { CloseChannel(static_cast<uint32_t>(-1)); }, 7}),
    [](const ::testing::TestParamInfo<FatalTransfer>& info) { return std::string(info.param.name); });

// The whole program, as a user runs it: reading one byte past the end of a file ends it
// with error 3, and nothing after that read runs.
TEST(FileChannelProgram, ReadingPastTheEndEndsTheProgramWithErrorThree) {
    ScratchFolder folder;
    WriteWholeFile(folder / "three.bin", "xyz");
    // The probe is a separate program given its scenario and file through the environment, with
    // TMPDIR pointing at the scratch folder so its run log can be read there.
    ChildProgram probe(TestProgramPath("file-probe"), {},
                       {{"TMPDIR", folder.path()},
                        {"CORVID_FILE_PROBE_SCENARIO", "read-past-end"},
                        {"CORVID_FILE_PROBE_PATH", folder / "three.bin"}});
    EXPECT_EQ(probe.WaitForExit(), 0);
    // The probe's output must show one line for the end check and no line from after the read.
    EXPECT_EQ(probe.CountLines("at end 3"), 1);
    EXPECT_EQ(probe.CountLines("read past the end"), 0);
    EXPECT_EQ(probe.CountLines("done"), 0);
    EXPECT_EQ(EndRecordCode(folder), "3");
}

}  // namespace
}  // namespace corvid::testing
