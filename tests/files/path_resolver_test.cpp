// The path resolver and the pack appended to an executable: packs made by corvid-pack and
// packs built byte by byte, loose files winning, both offset conventions, the products'
// lifetimes, damaged packs, and a real program shipped as one file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/engine_file.h"
#include "files/file_channels.h"
#include "files/memory_files.h"
#include "files/path_resolver.h"
#include "pack_builder.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// Runs corvid-pack; true when it succeeded.
bool RunCorvidPack(const std::vector<std::string>& arguments) {
    ChildProgram tool(TestProgramPath("corvid-pack"), arguments, {});
    // Exit code 0 counts as success; any other code or a failed start counts as failure.
    return tool.WaitForExit() == 0;
}

// The whole content behind a resolved name (a file or a memory file).
std::string ContentOf(const std::string& resolved) {
    EngineFile file;
    // Errors come back as bracketed text, so a failed comparison shows which step went wrong.
    if (!file.OpenRead(resolved)) return "<cannot open " + resolved + ">";
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    // Empty content skips the read entirely.
    if (!bytes.empty() && !file.Read(bytes.data(), bytes.size())) return "<cannot read " + resolved + ">";
    return bytes;
}

unsigned Permissions(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // The 07777 mask keeps the permission, set-id and sticky bits and drops the file type; if stat
    // fails, the zeroed struct gives 0.
    return info.st_mode & 07777;
}

class PathResolverTest : public ::testing::Test {
protected:
    void TearDown() override {
        CloseAllFileChannels();
        // Clears both pack names so the next test starts with no pack set up for channels.
        SetPackFiles("", "");
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteWholeFile(folder / name, bytes);
        return folder / name;
    }
    ScratchFolder folder;
    PathResolver resolver;
    std::string resolved;
};

TEST_F(PathResolverTest, CorvidPackAppendsAPackFoundByLastNameComponentIgnoringCase) {
    const std::string programBytes = "#!/bin/false\nnot really a program\n";
    const std::string program = Write("program", programBytes);
    chmod(program.c_str(), 0755);
    Write("tiles.png", "tile pixels");
    Write("a.png", std::string(5000, 'a') + "and some end");
    Write("empty.dat", "");
    // The tool takes "-o" and an output path, then the program, then the data files to append.
    ASSERT_TRUE(RunCorvidPack({"-o", folder / "packed", program, folder / "tiles.png", folder / "a.png", folder / "empty.dat"}));
    const auto packed = ReadWholeFile(folder / "packed");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->substr(0, programBytes.size()), programBytes) << "the program's bytes come first";
    // 5000 repeated bytes compress to little, so the whole pack stays under 500 bytes beyond the
    // program.
    EXPECT_LT(packed->size(), programBytes.size() + 500) << "the data is compressed";
    // The output takes the program's mode, 0755.
    EXPECT_EQ(Permissions(folder / "packed"), 0755u);

    resolver.SetPackPath(folder / "packed");
    const std::vector<std::pair<std::string, std::string>> lookups = {
        {"GFX/Tiles.PNG", "tile pixels"},
        {"data/a.png", std::string(5000, 'a') + "and some end"},
        {"other\\A.PNG", std::string(5000, 'a') + "and some end"},
        {"EMPTY.DAT", ""},
    };
    // Each name matches by its last component, ignoring case and either slash, and resolves to a
    // memory file holding the content.
    for (const auto& [name, content] : lookups) {
        ASSERT_EQ(resolver.ResolvePath(name, resolved, true), 1) << name;
        EXPECT_TRUE(IsMemoryFileName(resolved)) << resolved;
        EXPECT_EQ(ContentOf(resolved), content) << name;
    }
    EXPECT_EQ(resolver.ResolvePath("GFX/missing.png", resolved, true), 0);
    // A failed lookup in a working pack leaves the resolved name empty.
    EXPECT_EQ(resolved, "");
    EXPECT_EQ(resolver.ResolvePath("", resolved, true), 0);
    EXPECT_TRUE(resolver.PackEnabled());

    Write("plain", "data");
    chmod((folder / "plain").c_str(), 0640);
    ASSERT_TRUE(RunCorvidPack({"-o", folder / "packed-plain", folder / "plain", folder / "tiles.png"}));
    // With the non-executable program in first place, the output takes its 0640 mode.
    EXPECT_EQ(Permissions(folder / "packed-plain"), 0640u) << "executable only when the program is";
}

TEST_F(PathResolverTest, CorvidPackRefusesNamesThatWouldShadowEachOther) {
    const std::string program = Write("program", "p");
    std::filesystem::create_directory(folder / "other");
    Write("a.txt", "1");
    Write("other/A.TXT", "2");
    // "a.txt" and "A.TXT" share a last component when case is ignored, so the tool refuses and
    // writes no output.
    EXPECT_FALSE(RunCorvidPack({"-o", folder / "out", program, folder / "a.txt", folder / "other/A.TXT"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    EXPECT_FALSE(RunCorvidPack({"-o", folder / "out", program, folder / "absent.txt"}));
}

TEST_F(PathResolverTest, ALooseFileWinsOverThePackedOne) {
    Write("greeting.txt", "packed hello");
    ASSERT_TRUE(RunCorvidPack({"-o", folder / "packed", Write("program", "p"), folder / "greeting.txt"}));
    Write("greeting.txt", "loose hello");
    SetPackFiles(folder / "packed", folder / "packed");

    const std::string loose = folder / "greeting.txt";
    // The resolver returns the loose file's own path whenever that file exists.
    ASSERT_EQ(Resolver(0).ResolvePath(loose, resolved, true), 1);
    EXPECT_EQ(resolved, loose);
    ASSERT_EQ(OpenChannel(0, VarString(loose.c_str()), 1), 1);
    EXPECT_EQ(ReadChannelLine(0), "loose hello");

    // No loose file exists at that path, so the lookup falls to the pack entry with the same last
    // component.
    ASSERT_EQ(OpenChannel(1, "nowhere/greeting.txt", 1), 1) << "no loose file of that name: the packed one";
    EXPECT_EQ(ReadChannelLine(1), "packed hello");
}

// Both conventions of the directory offset: counted from the end (then so are the entries'
// data offsets) or from the start of the file.
class DirectoryConventionTest : public PathResolverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectoryConventionTest, FindsEveryEntry) {
    const bool countFromEnd = GetParam();
    const std::vector<PackEntrySpec> entries = {{"one.txt", "first entry"}, {"Two.Bin", std::string("\0\1\2", 3)}};
    // With 93 bytes of directory (padding after its closing zero) and the 7-byte trailer the
    // directory starts 100 bytes before the end.
    const size_t directoryLength = 1 + 7 + 8 + 1 + 7 + 8 + 1;
    const BuiltPack pack = BuildPack(std::string(300, 'X'), entries, countFromEnd, 93 - directoryLength);
    if (countFromEnd) {
        ASSERT_EQ(GetInt32(pack.bytes, pack.directoryOffsetField), -100);
    }
    // Entry 0's data starts right after the 300-byte prefix, so counted from the end its offset is
    // minus the bytes that follow it.
    EXPECT_EQ(GetInt32(pack.bytes, pack.dataOffsetField[0]), countFromEnd ? -static_cast<int32_t>(pack.bytes.size() - 300) : 300);

    resolver.SetPackPath(Write("pack.bin", pack.bytes));
    ASSERT_EQ(resolver.ResolvePath("ONE.TXT", resolved, true), 1);
    EXPECT_EQ(ContentOf(resolved), "first entry");
    // "folder/two.bin" matches "Two.Bin" by its last component, ignoring case.
    ASSERT_EQ(resolver.ResolvePath("folder/two.bin", resolved, true), 1);
    EXPECT_EQ(ContentOf(resolved), std::string("\0\1\2", 3));
    EXPECT_EQ(resolver.ResolvePath("three.txt", resolved, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DirectoryConventionTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FromTheEnd" : "FromTheStart"; });

TEST_F(PathResolverTest, TheNextResolutionFreesTheLastProductButNotWhatAChannelReads) {
    const BuiltPack pack = BuildPack("exe", {{"a.txt", "alpha\nsecond"}, {"b.txt", "beta"}}, true);
    resolver.SetPackPath(Write("pack.bin", pack.bytes));
    ASSERT_EQ(resolver.ResolvePath("a.txt", resolved, true), 1);
    size_t size = 0;
    // Holding only a weak_ptr lets the test see when the resolver frees the first block.
    std::weak_ptr<const MemoryImage> first = FindMemoryFile(resolved, size);
    ASSERT_FALSE(first.expired());
    const std::string firstName = resolved;
    ASSERT_EQ(resolver.ResolvePath("b.txt", resolved, true), 1);
    EXPECT_TRUE(first.expired()) << "the first block is freed by the second resolution";
    EXPECT_FALSE(FindMemoryFile(firstName, size));
    EXPECT_EQ(ContentOf(resolved), "beta");
    // Release frees the second block as well, so its name stops resolving.
    resolver.Release();
    EXPECT_FALSE(FindMemoryFile(resolved, size));

    // Channels resolve through the first resolver and keep reading what they opened.
    SetPackFiles(folder / "pack.bin", folder / "pack.bin");
    ASSERT_EQ(OpenChannel(0, "a.txt", 1), 1);
    EXPECT_EQ(ReadChannelLine(0), "alpha");
    ASSERT_EQ(OpenChannel(1, "b.txt", 1), 1);
    // Opening channel 1 did not free channel 0's block, so channel 0 keeps reading where it
    // stopped.
    EXPECT_EQ(ReadChannelLine(0), "second");
    EXPECT_EQ(ReadChannelLine(1), "beta");
}

TEST_F(PathResolverTest, WithoutATrailerThePackIsNeverOpenedAgain) {
    const std::string program = Write("program", "an executable without a pack");
    const std::string loose = Write("loose.txt", "here");
    resolver.SetPackPath(program);
    // A failed lookup without a pack returns the name unchanged, unlike a pack that has no match.
    EXPECT_EQ(resolver.ResolvePath("x.txt", resolved, true), 0);
    EXPECT_EQ(resolved, "x.txt") << "without a pack the name comes back unchanged";
    EXPECT_FALSE(resolver.PackEnabled());
    EXPECT_EQ(resolver.ResolvePath(loose, resolved, true), 1) << "loose files are still found";

    // Had it looked again, it would now find x.txt.
    Write("program", BuildPack("exe", {{"x.txt", "late"}}, true).bytes);
    // The pack was judged absent once and is not read again, even though the file now has a
    // trailer.
    EXPECT_EQ(resolver.ResolvePath("x.txt", resolved, true), 0);
    resolver.SetPackPath(program);
    EXPECT_EQ(resolver.ResolvePath("x.txt", resolved, true), 1) << "naming the pack again enables it";

    // An empty pack path turns the pack off.
    resolver.SetPackPath("");
    EXPECT_EQ(resolver.ResolvePath("x.txt", resolved, true), 0);
    EXPECT_FALSE(resolver.PackEnabled());
}

TEST_F(PathResolverTest, APackCanItselfBeAMemoryFile) {
    // No prefix and offsets counted from the start: a memory file with nothing in front of the
    // pack.
    const BuiltPack pack = BuildPack("", {{"inner.txt", "inside"}}, false);
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(pack.bytes.size());
    std::copy(pack.bytes.begin(), pack.bytes.end(), image->Bytes());
    resolver.SetPackPath(RegisterMemoryFile(image));
    ASSERT_EQ(resolver.ResolvePath("inner.txt", resolved, true), 1);
    EXPECT_EQ(ContentOf(resolved), "inside");
}

TEST_F(PathResolverTest, WithoutMemoryFilesAPrivateTemporaryFileIsMade) {
    // Data at offset 0x1234, 100 bytes long: the file name letters are 'A' (0x34 mod 26) and
    // 'W' (100 mod 26).
    const BuiltPack pack = BuildPack(std::string(0x1234, 'P'), {{"Music.ogg", std::string(92, 'm')}}, false);
    // Size field: 4 length bytes, 1 count byte, 92 bytes of content and the 3-byte end marker make
    // 100.
    ASSERT_EQ(GetInt32(pack.bytes, pack.dataSizeField[0]), 100);
    resolver.SetPackPath(Write("pack.bin", pack.bytes));
    // Passing false refuses memory files, so the entry is written to a temporary file instead.
    ASSERT_EQ(resolver.ResolvePath("music/MUSIC.OGG", resolved, false), 1);
    const std::filesystem::path file(resolved);
    EXPECT_EQ(file.filename(), "vmrAWMusic.ogg");
    EXPECT_EQ(ReadWholeFile(resolved), std::string(92, 'm'));
    EXPECT_EQ(Permissions(file.parent_path()), 0700u) << "a folder of the process's own";
    EXPECT_EQ(Permissions(resolved), 0600u);

    // The same entry resolves again even though its earlier file was deleted first.
    ASSERT_EQ(resolver.ResolvePath("music.ogg", resolved, false), 1) << "made again after a clash-free delete";
    EXPECT_EQ(resolver.ResolvePath("other.ogg", resolved, false), 0);
    EXPECT_FALSE(std::filesystem::exists(file)) << "deleted when the next resolution starts";
}

// Damaged packs: each resolution fails cleanly, nothing is read outside the file (the
// sanitizer build would see it), and channels report error 3.
struct Damage {
    const char* name;
    // Changes one field of a freshly built pack in place.
    std::function<void(BuiltPack&)> apply;
};

// Lets gtest print a Damage by its name in failure messages.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPackTest : public PathResolverTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPackTest, FailsWithoutReadingOutsideTheFile) {
    BuiltPack pack = BuildPack("executable bytes", {{"good.txt", "fine"}, {"bad.txt", "content of bad"}}, true);
    GetParam().apply(pack);
    const std::string path = Write("pack.bin", pack.bytes);
    resolver.SetPackPath(path);
    // Damage to one entry makes that lookup fail and leaves the resolved name empty.
    EXPECT_EQ(resolver.ResolvePath("bad.txt", resolved, true), 0);
    EXPECT_EQ(resolved, "");
    SetPackFiles(path, path);
    EXPECT_EQ(OpenChannel(0, "bad.txt", 1), 0);
    EXPECT_EQ(Errors().errorCode, 3);
}

const int32_t kFileSize = 91;  // the size of the pack built above, asserted below

// Measured against the 91-byte pack: entry bad.txt has 14 bytes of content in 22 bytes of data.
// LongerThanTheData claims 15 bytes and ShorterThanTheData 13. StreamCutShort keeps 20 bytes,
// dropping part of the end marker. DataAfterTheEnd points 4 bytes before the end, inside the
// trailer.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPackTest,
    ::testing::Values(
        Damage{"DirectoryBeforeTheStart", [](BuiltPack& p) { PutInt32(p.bytes, p.directoryOffsetField, -kFileSize - 1); }},
        Damage{"DirectoryAfterTheEnd", [](BuiltPack& p) { PutInt32(p.bytes, p.directoryOffsetField, kFileSize + 1); }},
        Damage{"DirectoryRunsPastTheEnd", [](BuiltPack& p) { p.bytes[p.nameLengthField[1]] = '\xC8'; }},
        Damage{"DataBeforeTheStart", [](BuiltPack& p) { PutInt32(p.bytes, p.dataOffsetField[1], -kFileSize - 1); }},
        Damage{"DataAfterTheEnd", [](BuiltPack& p) { PutInt32(p.bytes, p.dataOffsetField[1], -4); }},
        Damage{"SizePastTheEnd", [](BuiltPack& p) { PutInt32(p.bytes, p.dataSizeField[1], 1000); }},
        Damage{"NegativeSize", [](BuiltPack& p) { PutInt32(p.bytes, p.dataSizeField[1], -8); }},
        Damage{"EntryShorterThanFourBytes", [](BuiltPack& p) { PutInt32(p.bytes, p.dataSizeField[1], 3); }},
        Damage{"AbsurdLength", [](BuiltPack& p) { PutInt32(p.bytes, p.dataStart[1], 0x7FFFFFFF); }},
        Damage{"NegativeLength", [](BuiltPack& p) { PutInt32(p.bytes, p.dataStart[1], -1); }},
        Damage{"LongerThanTheData", [](BuiltPack& p) { PutInt32(p.bytes, p.dataStart[1], 15); }},
        Damage{"ShorterThanTheData", [](BuiltPack& p) { PutInt32(p.bytes, p.dataStart[1], 13); }},
        // A first instruction copying from before the start of the output.
        Damage{"BrokenStream", [](BuiltPack& p) { p.bytes[p.dataStart[1] + 4] = '\x40'; }},
        Damage{"StreamCutShort", [](BuiltPack& p) { PutInt32(p.bytes, p.dataSizeField[1], 20); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedPackLayout, TheDamagesAboveMeasureAgainstThisPack) {
    const BuiltPack pack = BuildPack("executable bytes", {{"good.txt", "fine"}, {"bad.txt", "content of bad"}}, true);
    // If the builder's layout changes, this fails first and flags every damage value above.
    EXPECT_EQ(pack.bytes.size(), static_cast<size_t>(kFileSize));
}

// A program and its data shipped as one file: the packed program finds its data in itself,
// by any case and folder, while a loose file beside it still wins.
TEST(PackedProgram, ReadsItsDataFromThePackAppendedToItself) {
    ScratchFolder folder;
    WriteWholeFile(folder / "tiles.png", "packed tiles\r\n");
    WriteWholeFile(folder / "greeting.txt", "packed greeting\n");
    WriteWholeFile(folder / "notes.txt", "alpha\nbeta\ngamma\n");
    std::filesystem::create_directory(folder / "game");
    // Packing the probe program itself, so the program that runs carries its own data.
    ASSERT_TRUE(RunCorvidPack({"-o", folder / "game/file-probe", TestProgramPath("file-probe"), folder / "tiles.png",
                               folder / "greeting.txt", folder / "notes.txt"}));
    // A loose file beside the packed program, which must win over the packed greeting.
    WriteWholeFile(folder / "game/greeting.txt", "loose greeting\n");

    ChildProgram probe(folder / "game/file-probe", {}, {{"TMPDIR", folder.path()}, {"CORVID_FILE_PROBE_SCENARIO", "packed"}});
    EXPECT_EQ(probe.WaitForExit(), 0);
    const std::vector<std::string> expected = {
        "GFX/Tiles.PNG: packed tiles",
        "greeting.txt: loose greeting",
        "absent.txt: missing, error 3",
        "notes line 2: gamma (0)",
        "done",
    };
    // Each line must appear exactly once; the message lists every line the probe printed.
    for (const std::string& line : expected) EXPECT_EQ(probe.CountLines(line), 1) << line << " in " << ::testing::PrintToString(probe.Lines());
}

}  // namespace
}  // namespace corvid::testing
