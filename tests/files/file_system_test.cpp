// Files and folders on disk: testing, removing, making, copying (never leaving a partial or
// lost destination), and the current folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/memory_files.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

// Goes through std::string_view, so the VarString takes the string's full length.
VarString Text(const std::string& text) { return VarString(std::string_view(text)); }

// Bytes 0..255 repeated: a copy that drops, repeats or shifts a block shows.
std::string PatternBytes(size_t size) {
    std::string bytes(size, '\0');
    // Byte i is (7i + i/4096) & 0xFF. Because 7 is odd, each run of 256 bytes covers every value,
    // and the i/4096 term shifts each 4096-byte block by one: byte 4096 is (28672 + 1) & 0xFF = 1,
    // where byte 0 is 0.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

// The names in the folder, so a test can see that nothing was left behind.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // Sorted, so the comparison does not depend on directory order.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSystemTest : public ::testing::Test {
protected:
    // Tests change the current folder; TearDown returns to the saved one.
    void SetUp() override { folderBefore = fs::current_path(); }
    void TearDown() override { fs::current_path(folderBefore); }
    ScratchFolder folder;
    fs::path folderBefore;
};

TEST_F(FileSystemTest, TestsRemovesAndMakesFilesAndFolders) {
    WriteWholeFile(folder / "file.txt", "x");
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "sub", folder / "link-to-sub");
    fs::create_symlink(folder / "file.txt", folder / "link-to-file");

    // FileExists is 0 for folders, and both checks follow links, so link-to-sub counts as a folder
    // and link-to-file as a file.
    struct Case {
        std::string name;
        int32_t exists;
        int32_t directory;
    } cases[] = {
        {"file.txt", 1, 0},     {"sub", 0, 1},          {"link-to-sub", 0, 1},
        {"link-to-file", 1, 0}, {"missing.txt", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(Text(folder / c.name)), c.exists) << c.name;
        EXPECT_EQ(IsDirectory(Text(folder / c.name)), c.directory) << c.name;
    }
    std::string backslashed = folder / "file.txt";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(FileExists(Text(backslashed)), 1) << "either slash works";

    // MakeDirectory makes one level only: it returns 0 when the folder exists or its parent is
    // missing.
    EXPECT_EQ(MakeDirectory(Text(folder / "made")), 1);
    EXPECT_EQ(IsDirectory(Text(folder / "made")), 1);
    EXPECT_EQ(MakeDirectory(Text(folder / "made")), 0) << "it exists already";
    EXPECT_EQ(MakeDirectory(Text(folder / "missing/made")), 0);

    EXPECT_EQ(RemoveFile(Text(folder / "sub")), 0) << "folders are not removed";
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    // RemoveFile on a link deletes the link and leaves its target in place.
    EXPECT_EQ(RemoveFile(Text(folder / "link-to-file")), 1) << "a link goes, not what it names";
    EXPECT_TRUE(fs::exists(folder / "file.txt"));
    EXPECT_EQ(RemoveFile(Text(folder / "file.txt")), 1);
    EXPECT_EQ(FileExists(Text(folder / "file.txt")), 0);
    EXPECT_EQ(RemoveFile(Text(folder / "file.txt")), 0);
}

TEST_F(FileSystemTest, MemoryFilesExistWhileHeldAndMadeUpNamesDoNot) {
    // A registered name exists while the block is held. A name that RegisterMemoryFile never
    // returned is not found, whatever it looks like.
    std::shared_ptr<MemoryImage> block = MemoryImage::Allocate(8);
    const std::string name = RegisterMemoryFile(block);
    EXPECT_EQ(FileExists(Text(name)), 1);
    EXPECT_EQ(FileExists("mem://       8.12345678"), 0);
}

TEST_F(FileSystemTest, CurrentFolderEndsInOneSlashAndChangesOnlyToFolders) {
    ASSERT_EQ(ChangeCurrentFolder(Text(folder.path())), 1);
    EXPECT_EQ(Errors().errorCode, 0);
    // The folder comes back in canonical form with exactly one trailing slash.
    EXPECT_EQ(std::string(ReadCurrentFolder().view()), fs::canonical(folder.path()).string() + "/");

    ASSERT_EQ(ChangeCurrentFolder("/"), 1);
    EXPECT_EQ(std::string(ReadCurrentFolder().view()), "/") << "the root keeps its single slash";

    WriteWholeFile(folder / "plain.txt", "x");
    for (const std::string& bad : {folder / "missing", folder / "plain.txt"}) {
        // The code is cleared before each call, so the 3 checked below must come from that call.
        SetErrorCode(0);
        EXPECT_EQ(ChangeCurrentFolder(Text(bad)), 0) << bad;
        EXPECT_EQ(Errors().errorCode, 3) << bad;
        EXPECT_EQ(std::string(ReadCurrentFolder().view()), "/") << "a failed change stays where it was";
    }
}

TEST_F(FileSystemTest, CopiesFilesAndMemoryFilesOfEverySizeExactly) {
    // The sizes sit around multiples of 4096 bytes, the period at which PatternBytes shifts: zero
    // bytes, one byte, exactly one block, one byte past it and several blocks plus a remainder.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{3 * 4096 + 100}}) {
        const std::string bytes = PatternBytes(size);
        WriteWholeFile(folder / "source.bin", bytes);
        // The destination starts with longer content, so the copy must replace it rather than
        // write over its start.
        WriteWholeFile(folder / "copy.bin", "old content that is longer than some copies");
        // Starting at 7 shows that a successful copy resets the code to 0.
        SetErrorCode(7);
        CopyFileTo(Text(folder / "source.bin"), Text(folder / "copy.bin"));
        EXPECT_EQ(Errors().errorCode, 0) << size;
        EXPECT_EQ(ReadWholeFile(folder / "copy.bin"), bytes) << size;
    }

    std::shared_ptr<MemoryImage> block = MemoryImage::Allocate(5000);
    const std::string bytes = PatternBytes(5000);
    std::copy(bytes.begin(), bytes.end(), block->Bytes());
    CopyFileTo(Text(RegisterMemoryFile(block)), Text(folder / "from-memory.bin"));
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(ReadWholeFile(folder / "from-memory.bin"), bytes);

    ASSERT_EQ(ChangeCurrentFolder(Text(folder.path())), 1);
    // Backslashes act as slashes and relative paths start from the current folder, but sub\..
    // fails because sub must exist.
    CopyFileTo("source.bin", "sub\\..\\relative.bin");
    EXPECT_EQ(Errors().errorCode, 3) << "sub does not exist, so sub/.. leads nowhere";
    CopyFileTo("source.bin", "relative.bin");
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_TRUE(fs::exists(folder / "relative.bin"));
}

// Each of these stops root too: no permission bit is involved.
TEST_F(FileSystemTest, ACopyThatCannotStartSetsErrorThreeAndLeavesNoFile) {
    WriteWholeFile(folder / "source.bin", PatternBytes(100));
    fs::create_directory(folder / "folder");
    WriteWholeFile(folder / "folder/inside.txt", "kept");
    std::shared_ptr<MemoryImage> block = MemoryImage::Allocate(8);

    struct Case {
        std::string source;
        std::string destination;
    } cases[] = {
        {folder / "missing.bin", folder / "copy.bin"},        // no source
        {folder / "folder", folder / "copy.bin"},             // a folder is no source
        {folder / "source.bin", folder / "missing/copy.bin"}, // destination in a missing folder
        {folder / "source.bin", folder / "folder"},           // destination is a folder
        {folder / "source.bin", RegisterMemoryFile(block)},   // memory files are never written
        {folder / "source.bin", ""},
    };
    for (const Case& c : cases) {
        SetErrorCode(0);
        CopyFileTo(Text(c.source), Text(c.destination));
        EXPECT_EQ(Errors().errorCode, 3) << c.source << " -> " << c.destination;
    }
    // After every failed copy, the folder holds only what was there before.
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"folder", "source.bin"}));
    EXPECT_EQ(FolderEntries(folder / "folder"), std::vector<std::string>{"inside.txt"});
}

// A copy that runs out of room part-way (a file-size limit, as a full disk would) leaves no
// partial destination and no new file, and an existing destination keeps its old content.
// The limit is set in a child process so it cannot touch the other tests.
TEST_F(FileSystemTest, ACopyFailingPartWayLeavesTheDestinationAsItWas) {
    // The source is 20480 bytes and the child's file-size limit is 2 * 4096 + 10 = 8202 bytes, so
    // the copy fails part-way.
    const std::string source = folder / "source.bin";
    WriteWholeFile(source, PatternBytes(5 * 4096));
    WriteWholeFile(folder / "existing.bin", "previous");
    for (const std::string& destination : {folder / "new.bin", folder / "existing.bin"}) {
        EXPECT_EXIT(
            {
                signal(SIGXFSZ, SIG_IGN);  // the write past the limit then fails instead of ending the process
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 2 * 4096 + 10;
                setrlimit(RLIMIT_FSIZE, &limit);
                CopyFileTo(Text(source), Text(destination));
                std::_Exit(Errors().errorCode);
            },
            ::testing::ExitedWithCode(3), "")
            << destination;
    }
    // Neither a partial new.bin nor any other leftover file remains beside the two originals.
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"existing.bin", "source.bin"}));
    EXPECT_EQ(ReadWholeFile(folder / "existing.bin"), "previous");
}

}  // namespace
}  // namespace corvid::testing
