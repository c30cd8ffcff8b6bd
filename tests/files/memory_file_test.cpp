// Memory files: the names the runtime hands out, reads at the end of a block, and names that
// do not stand for a block this process still holds.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/file_channels.h"
#include "files/memory_files.h"

namespace corvid::testing {
namespace {

class MemoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Byte i holds 0xA0 + i, so every offset's value is known: offset 14 is 0xAE.
        block = MemoryImage::Allocate(16);
        for (int i = 0; i < 16; ++i) block->Bytes()[i] = static_cast<unsigned char>(0xA0 + i);
        name = RegisterMemoryFile(block);
    }
    // Closing every channel after each test leaves the channels free for the next one.
    void TearDown() override { CloseAllFileChannels(); }

    // Formats the size and address as 8-wide lowercase hex padded with blanks; a size of 16
    // becomes "      10".
    std::string NameFor(size_t size, uintptr_t address) const {
        char text[64];
        std::snprintf(text, sizeof text, "mem://%8zx.%8" PRIxPTR, size, address);
        return text;
    }

    std::shared_ptr<MemoryImage> block;
    std::string name;
};

TEST_F(MemoryFileTest, TheNameGivesTheSizeInEightDigitsThenTheAddress) {
    EXPECT_EQ(name.substr(0, 15), "mem://      10.");
    EXPECT_EQ(name, NameFor(16, reinterpret_cast<uintptr_t>(block->Bytes())));
    EXPECT_EQ(FileSizeOf(VarString(name.c_str())), 16);
    EXPECT_EQ(Errors().errorCode, 0);
}

TEST_F(MemoryFileTest, AReadReachingTheEndGivesWhatIsLeftAndStopsThere) {
    ASSERT_EQ(OpenChannel(0, VarString(name.c_str()), 1), 1);
    SeekChannel(0, 14, 0);
    // Only 0xAE and 0xAF remain from offset 14; read low byte first, they give 0xAFAE.
    EXPECT_EQ(ReadChannelLong(0), 0xAFAE) << "the two remaining bytes in the low half";
    // The position stops at the block's end, 16, instead of advancing by 4.
    EXPECT_EQ(ChannelPosition(0), 16);
    EXPECT_EQ(EndOfChannel(0), 1);

    SeekChannel(0, 10, 0);
    const VarString tail = ReadChannelString(0, 10);
    EXPECT_EQ(tail.length, 10u);
    // Six bytes remain from offset 10; the returned string still has the 10 requested bytes, with
    // zeros after the data.
    EXPECT_EQ(tail.view(), std::string_view("\xAA\xAB\xAC\xAD\xAE\xAF\0\0\0\0", 10));
}

TEST_F(MemoryFileTest, OnlyBlocksTheRuntimeHoldsOpen) {
    int32_t onTheStack = 0;
    const uintptr_t blockAddress = reinterpret_cast<uintptr_t>(block->Bytes());
    const std::vector<std::string> strangers = {
        "mem://      10.  4a1000",                                  // a plausible address nobody handed out
        NameFor(16, reinterpret_cast<uintptr_t>(&onTheStack)),      // memory that is not a block
        NameFor(17, blockAddress),                                  // more bytes than the block has
        NameFor(16, blockAddress + 1),                              // inside a block, not its start
        "mem://",
        "mem://      10.",
    };
    // Every stranger must fail the same three ways: the open returns 0, the error code is 3 and
    // the size is 0.
    for (const std::string& stranger : strangers) {
        EXPECT_EQ(OpenChannel(1, VarString(stranger.c_str()), 1), 0) << stranger;
        EXPECT_EQ(Errors().errorCode, 3) << stranger;
        EXPECT_EQ(FileSizeOf(VarString(stranger.c_str())), 0) << stranger;
    }
    // A size of 8 at the block's start is accepted, and that channel then sees only those 8 bytes.
    ASSERT_EQ(OpenChannel(1, VarString(NameFor(8, blockAddress).c_str()), 1), 1) << "the front part of a block";
    EXPECT_EQ(ReadChannelString(1, 20).view().substr(8, 1), std::string_view("\0", 1));
    // A 20-byte read from this channel advances the position only to 8, its end.
    EXPECT_EQ(ChannelPosition(1), 8);
}

TEST_F(MemoryFileTest, MemoryFilesAreReadOnly) {
    // Modes 0 and -1 are refused, and the block's first byte below is unchanged.
    EXPECT_EQ(OpenChannel(0, VarString(name.c_str()), 0), 0);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(OpenChannel(0, VarString(name.c_str()), -1), 0);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(block->Bytes()[0], 0xA0);
}

TEST_F(MemoryFileTest, AnOpenChannelKeepsItsBlockAfterTheOwnerLetsGo) {
    ASSERT_EQ(OpenChannel(0, VarString(name.c_str()), 1), 1);
    // The fixture drops its pointer, but the open channel still holds the block.
    block.reset();
    EXPECT_EQ(ReadChannelUByte(0), 0xA0);
    CloseChannel(0);
    // After the channel closes, no one holds the block, so its name no longer opens.
    EXPECT_EQ(OpenChannel(0, VarString(name.c_str()), 1), 0) << "a block nobody holds is no file";
    EXPECT_EQ(Errors().errorCode, 3);
}

}  // namespace
}  // namespace corvid::testing
