// INI files: the reader's line rules, lookups and changes, and when the current file is
// written back (switching files, the empty name, the end of the process) without ever
// losing the old file to a failed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvid/files.h"
#include "files/ini_file.h"
#include "files/memory_files.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

using namespace std::string_literals;  // "\0" inside file contents

// Wraps a std::string as a VarString through a string_view, so the file commands that take
// VarString names can be given std::string paths.
VarString Text(const std::string& text) { return VarString(std::string_view(text)); }

// What a text reads as, shown in the written form: "[name]" and "key=value" lines.
std::string ReadBack(const std::string& text) {
    // A fresh IniFile for each call keeps every case independent of the ones before it.
    IniFile ini;
    IniParseText(ini, text);
    // The written form ends every line with CR LF, so the expected texts use CR LF even where the
    // input used LF alone.
    return IniWrittenForm(ini);
}

TEST(IniReader, LinesAreReadByTheRules) {
    // Since "k=" plus this value fills one whole line, the "tail=1" that follows falls in the
    // cut-off rest, and the case checks that this rest never becomes a pair of its own.
    const std::string longValue(kIniLineLength - 2, 'v');  // "k=" plus this fills the line
    // Each case pairs an input file with the text it must read back as; `what` names the rule and
    // is printed when the comparison fails.
    struct Case {
        const char* what;
        std::string file;
        std::string readsAs;
    } cases[] = {
        {"a section name ends at the first blank", "[Main Menu]\r\na=1\r\n", "[Main]\r\na=1\r\n"},
        {"blanks around = do not matter; no = or no value: no pair",
         "[s]\nkey = value\nkey=value\nkey value\nkey=\nkey\n", "[s]\r\nkey=value\r\nkey=value\r\n"},
        {"a value keeps inner and trailing blanks", "[s]\ntitle=  Big  Game  \r\n", "[s]\r\ntitle=Big  Game  \r\n"},
        {"a header without keys leaves no section", "[Empty]\n[Full]\nx=1\n", "[Full]\r\nx=1\r\n"},
        {"keys before any header have the empty section", "a=1\n[s]\nb=2", "[]\r\na=1\r\n[s]\r\nb=2\r\n"},
        {"comments, indentation and tabs", "  ; note=1\n\t[ Tabs ]\n \t k\t=\tv\n", "[Tabs]\r\nk=v\r\n"},
        {"an empty header name keeps the name before it", "[A]\na=1\n[]\nb=2\n[=x]\nc=3\n",
         "[A]\r\na=1\r\n[A]\r\nb=2\r\n[A]\r\nc=3\r\n"},
        {"only a ] right before the name's end is dropped", "[a]]\nk=v\n[b]x\nk=v\n",
         "[a]]\r\nk=v\r\n[b]x]\r\nk=v\r\n"},
        {"duplicates are all kept", "[s]\nk=1\nk=2\n[s]\nk=3\n", "[s]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n"},
        {"a zero byte ends the line's text", "[s]\nk=ab\0cd\nz=1\n"s, "[s]\r\nk=ab\r\nz=1\r\n"},
        {"a lone CR is part of the line; before = it is a blank", "[s]\na=1\rb=2\nk\r=v\n",
         "[s]\r\na=1\rb=2\r\nk=v\r\n"},
        {"a value of control bytes only is no value", "[s]\nk=\x01\x02\r\nj=\x01x\x1f\n", "[s]\r\nj=\x01x\r\n"},
        {"bytes from 128 up are text and stay", "[s]\nname=Jos\xC3\xA9\n", "[s]\r\nname=Jos\xC3\xA9\r\n"},
        {"a long line is cut and its rest never read as a line",
         "[s]\nk=" + longValue + "tail=1\nnext=2\n", "[s]\r\nk=" + longValue + "\r\nnext=2\r\n"},
        {"binary junk without a line end", "\xff\xfe[\x80]\x01=\x02", ""},
        {"nothing", "", ""},
    };
    // EXPECT_EQ does not stop the loop, so every case is checked even after a failure. For
    // example, "[b]x" has no ] at its end, so its name is "b]x" and it is written back as "[b]x]".
    for (const Case& c : cases) EXPECT_EQ(ReadBack(c.file), c.readsAs) << c.what;
}

// A block registered as a memory file can be loaded by its name, but a save never reaches the
// block.
TEST(IniReader, AMemoryFileIsReadButNeverWrittenBack) {
    const std::string text = "[s]\nk=v\n";
    // The name only resolves while `block` still holds the memory, so the pointer is kept for the
    // whole test.
    std::shared_ptr<MemoryImage> block = MemoryImage::Allocate(text.size());
    std::copy(text.begin(), text.end(), block->Bytes());
    const std::string name = RegisterMemoryFile(block);
    IniFile ini;
    IniLoad(ini, Text(name));
    // The upper-case section and key still find "v"; "none" is the fallback returned when no pair
    // matches.
    EXPECT_EQ(std::string(IniLookup(ini, "S", "K", "none").view()), "v");
    // The loaded file keeps the memory name exactly, so a later save is aimed at that name.
    EXPECT_EQ(std::string(ini.fileName.view()), name);
    IniStoreValue(ini, "s", "k", "changed");
    EXPECT_TRUE(ini.modified);
    // The save is aimed at the memory name; the reload below shows the block still holds "v".
    IniSave(ini);
    IniLoad(ini, Text(name));
    EXPECT_EQ(std::string(IniLookup(ini, "s", "k", "none").view()), "v");
}

class IniCommandTest : public ::testing::Test {
protected:
    // Selecting the empty name writes back and closes any file a test left selected, before the
    // scratch folder is removed.
    void TearDown() override { IniSelectFile(""); }
    std::string Path(const std::string& name) const { return folder / name; }
    // Reads through the selected file with "none" as the fallback, so "none" means that no pair
    // matched.
    std::string Read(const char* section, const char* key) { return std::string(IniReadValue(section, key, "none").view()); }
    ScratchFolder folder;
};

TEST_F(IniCommandTest, LookupsIgnoreCaseAndSearchOnlyTheFirstSectionOfAName) {
    // The file holds two sections whose names differ only in case; "sound" exists only in the
    // second one.
    WriteWholeFile(Path("game.ini"), "[main]\r\nLevel=3\r\n[MAIN]\r\nsound=on\r\n[other]\r\nlevel=9\r\n");
    IniSelectFile(Text(Path("game.ini")));
    EXPECT_EQ(Read("MAIN", "level"), "3");
    EXPECT_EQ(Read("Main", "LEVEL"), "3");
    // The first [main] is found and searched, and the second one is never reached.
    EXPECT_EQ(Read("main", "sound"), "none") << "only the first [main] is searched";
    EXPECT_EQ(Read("missing", "level"), "none");
    EXPECT_EQ(Read("other", "missing"), "none");
}

// Empty values delete keys, deletions move the last key into the freed slot, and all changes reach
// the disk only when the empty name is selected.
TEST_F(IniCommandTest, ChangesAreWrittenBackWhenTheEmptyNameIsSelected) {
    WriteWholeFile(Path("keys.ini"), "[s]\r\na=1\r\nb=2\r\nc=3\r\n[t]\r\nx=1\r\n");
    IniSelectFile(Text(Path("keys.ini")));
    // With keys a, b, c, deleting a puts c into slot 0, which is why the written file lists c
    // before b.
    IniWriteValue("S", "A", "");  // deleting the first key moves the last one into its place
    IniWriteValue("s", "b", "two");
    IniWriteValue("s", "d", "4");
    // Storing an empty value for a key in a section that does not exist creates the section, which
    // is then written as a bare header.
    IniWriteValue("New", "k", "");  // a new section without pairs
    IniWriteValue("u", "y", "5");
    IniSelectFile("");
    // Comparing the whole file also checks the order: c moved in front, b changed in place, d
    // appended, and the new sections placed after [t].
    EXPECT_EQ(ReadWholeFile(Path("keys.ini")), "[s]\r\nc=3\r\nb=two\r\nd=4\r\n[t]\r\nx=1\r\n[New]\r\n[u]\r\ny=5\r\n");
    EXPECT_EQ(Read("s", "b"), "none") << "the empty name closes the file";

    IniSelectFile(Text(Path("keys.ini")));
    // The reread file has only [s], [t] and [u] because a header without pairs is dropped.
    // Removing [s] moves [u], the last of them, into slot 0.
    IniWriteValue("s", "", "");  // removing a section moves the last one into its place
    IniSelectFile("");
    EXPECT_EQ(ReadWholeFile(Path("keys.ini")), "[u]\r\ny=5\r\n[t]\r\nx=1\r\n") << "[New] had no pairs, so it was not read";
}

TEST_F(IniCommandTest, SelectingTheSameNameAgainWritesTheChangeAndReadsItBack) {
    const std::string path = Path("same.ini");
    // The comment line and the blanks around = do not survive: the write-back produces the parsed
    // form shown below.
    WriteWholeFile(path, "; settings\r\n[video]\r\nwidth = 640\r\n");
    IniSelectFile(Text(path));
    IniWriteValue("video", "width", "800");
    // Naming the file that is already selected still writes the pending change first, then reads
    // the file again from disk.
    IniSelectFile(Text(path));
    EXPECT_EQ(Read("video", "width"), "800");
    EXPECT_EQ(ReadWholeFile(path), "[video]\r\nwidth=800\r\n");

    // Switching to a file that does not exist selects an empty file; the unchanged same.ini is not
    // written again.
    IniSelectFile(Text(Path("other.ini")));
    EXPECT_FALSE(fs::exists(Path("other.ini"))) << "a missing file opens empty and nothing made it";
    EXPECT_EQ(ReadWholeFile(path), "[video]\r\nwidth=800\r\n");
}

// Only a real change causes a write-back, and a write-back can create a file that did not exist
// before.
TEST_F(IniCommandTest, AnUnchangedFileIsNeverRewrittenAndAMissingOneIsCreated) {
    const std::string original = "; keep this comment\r\n[s]\r\nk = v\r\n";
    WriteWholeFile(Path("unchanged.ini"), original);
    IniSelectFile(Text(Path("unchanged.ini")));
    // An empty value for a key that is not there deletes nothing, so the file is not marked
    // changed.
    IniWriteValue("s", "absent", "");  // removes nothing: no change
    IniWriteValue("t", "k", "");  // only adds an empty section: no change either
    // The folder "new" does not exist yet; the point here is that switching away leaves
    // unchanged.ini, comment included, untouched.
    IniSelectFile(Text(Path("new\\created.ini")));  // either slash works
    EXPECT_EQ(ReadWholeFile(Path("unchanged.ini")), original);

    fs::create_directory(Path("new"));
    IniSelectFile(Text(Path("new/created.ini")));
    // This pair is the only content, so the newly created file is exactly one header and one line.
    IniWriteValue("first", "k", "v");
    IniSelectFile("");
    EXPECT_EQ(ReadWholeFile(Path("new/created.ini")), "[first]\r\nk=v\r\n");
}

// The write-back replaces the file in one step: when the new content cannot be written (a
// file-size limit, as on a full disk) the old file stays whole and no stray file is left.
TEST_F(IniCommandTest, AWriteBackThatFailsLeavesTheOldFileWhole) {
    // The original is 109 bytes, already over the 50-byte limit set in the child, so any attempt
    // to write a new copy past 50 bytes fails.
    const std::string path = Path("big.ini");
    const std::string original = "[s]\r\nk=" + std::string(100, 'o') + "\r\n";
    WriteWholeFile(path, original);
    // EXPECT_EXIT runs the block in a child process, so the size limit and the ignored signal
    // never affect the rest of the test run.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);  // the write past the limit then fails instead of ending the process
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 50;
            setrlimit(RLIMIT_FSIZE, &limit);
            IniSelectFile(Text(path));
            IniWriteValue("s", "k", std::string(200, 'n').c_str());
            IniSelectFile("");
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    // The parent still sees the old bytes, so the failed write never touched the file in place.
    EXPECT_EQ(ReadWholeFile(path), original);
    // big.ini is the only entry in the folder, so no temporary copy was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    IniSelectFile(Text(path));
    // The change is now pending in memory; the folder put in the file's place below makes the
    // write-back at the empty name fail.
    IniWriteValue("s", "k", "folder");
    fs::remove(path);
    fs::create_directory(path);  // a file cannot replace a folder
    IniSelectFile("");
    EXPECT_TRUE(fs::is_directory(path));
    // Again one entry: the folder survives as it was and no stray file sits beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(IniWriteBack, TheChangedFileIsWrittenWhenTheProcessEnds) {
    ScratchFolder folder;
    const std::string path = folder / "settings.ini";
    WriteWholeFile(path, "[Game]\r\nlevel=1\r\nname=Ann\r\n");
    // TMPDIR points into the scratch folder, so any temporary files the child makes are removed
    // along with that folder.
    ChildProgram probe(TestProgramPath("file-probe"), {},
                       {{"TMPDIR", folder.path()}, {"CORVID_FILE_PROBE_SCENARIO", "ini"}, {"CORVID_FILE_PROBE_PATH", path}});
    // The probe prints the value it read before changing it, which confirms it loaded the file
    // written above.
    EXPECT_TRUE(probe.WaitForLine("level was 1"));
    EXPECT_EQ(probe.WaitForExit(), 0);
    // The level became 2 and the other pair kept its value, written when the probe ended.
    EXPECT_EQ(ReadWholeFile(path), "[Game]\r\nlevel=2\r\nname=Ann\r\n");
}

}  // namespace
}  // namespace corvid::testing
