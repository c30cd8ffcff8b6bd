// Listing the current folder: folders first (with "." and ".."), then the files matching the
// pattern, each group sorted ignoring case; and the wildcard rules behind the pattern.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvid/files.h"
#include "files/wildcard_match.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

// The bound of dimension 0 is used as the element count, reading indices 0 up to it.
std::vector<std::string> Names(const VarArray<VarString>& names) {
    std::vector<std::string> list;
    for (int32_t i = 0; i < ArrayBounds(names, 0); ++i) list.emplace_back(ArrayAt(names, i).view());
    return list;
}

// Each test changes the process-wide current folder, so it is saved before the test and restored
// after it, keeping other tests unaffected.
class DirectoryListingTest : public ::testing::Test {
protected:
    void SetUp() override { folderBefore = fs::current_path(); }
    void TearDown() override { fs::current_path(folderBefore); }
    // Each file gets one byte, enough to exist as a regular file.
    void Touch(const std::string& name) { WriteWholeFile(folder / name, "x"); }
    ScratchFolder folder;
    fs::path folderBefore;
};

TEST_F(DirectoryListingTest, ListsEveryFolderThenTheMatchingFilesEachSortedIgnoringCase) {
    fs::create_directory(folder / "zeta");
    for (const char* name : {"b.PNG", "a.png", "notes.txt", "png", "c.png.bak"}) Touch(name);
    // A return of 1 means the change succeeded.
    ASSERT_EQ(ChangeCurrentFolder(VarString(std::string_view(folder.path()))), 1);
    VarArray<VarString> names;
    ArrayDim(names, 3, 2);  // whatever shape the array had, it becomes the list

    // The result packs the folder count times 65536 with the file count. Here 3 folders (".",
    // "..", "zeta") and 2 files give 196610. "png" and "c.png.bak" do not match "*.png".
    EXPECT_EQ(ListDirectory("*.png", names), 2 + 65536.0 * 3);
    // Listing again gives the same total and list, so each call replaces the array contents
    // instead of appending.
    EXPECT_EQ(ListDirectory("*.png", names), 196610.0);
    EXPECT_EQ(names.dimensionCount, 1);
    EXPECT_EQ(Names(names), (std::vector<std::string>{".", "..", "zeta", "a.png", "b.PNG"}));

    fs::create_directory(folder / "Alpha");
    fs::create_directory(folder / "beta");
    // "*.*" matches every name, including the dotless "png", so all 5 files are listed along with
    // 5 folders.
    EXPECT_EQ(ListDirectory("*.*", names), 5 + 65536.0 * 5);
    EXPECT_EQ(Names(names), (std::vector<std::string>{".", "..", "Alpha", "beta", "zeta", "a.png", "b.PNG",
                                                      "c.png.bak", "notes.txt", "png"}));
    EXPECT_EQ(ListDirectory("nothing*", names), 65536.0 * 5) << "folders are listed whatever the pattern";
    // With no file matching, the list holds just the 5 folders.
    EXPECT_EQ(ArrayBounds(names, 0), 5);
}

TEST_F(DirectoryListingTest, LinksToFoldersAreFoldersAndAFolderReachedByALinkListsItsTarget) {
    fs::create_directory(folder / "target");
    WriteWholeFile(folder / "target/inside.dat", "x");
    // A link to a folder is listed among the folders, while the link to a missing target below is
    // listed as a file matching "*.dat".
    fs::create_directory_symlink(folder / "target", folder / "junction");
    fs::create_symlink(folder / "gone", folder / "dangling.dat");

    ASSERT_EQ(ChangeCurrentFolder(VarString(std::string_view(folder.path()))), 1);
    VarArray<VarString> names;
    EXPECT_EQ(ListDirectory("*.dat", names), 1 + 65536.0 * 4);
    EXPECT_EQ(Names(names), (std::vector<std::string>{".", "..", "junction", "target", "dangling.dat"}));

    // Entering through the link lists the target's contents: its two dot entries and one file.
    ASSERT_EQ(ChangeCurrentFolder("junction"), 1);
    EXPECT_EQ(ListDirectory("*.dat", names), 1 + 65536.0 * 2);
    EXPECT_EQ(Names(names), (std::vector<std::string>{".", "..", "inside.dat"}));
}

TEST(WildcardMatch, StarsQuestionMarksAndLettersInEitherCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"a?c", "abc", true},
        {"a?c", "ABC", true},
        {"a?c", "a.c", false},  // "?" never stands for a dot
        {"a?c", "ac", false},
        {"a?c", "abcd", false},
        {"*.dat", "PALETTE.DAT", true},
        {"*.DAT", "palette.dat", true},
        {"*.dat", "palette.dat.bak", false},
        {"*.dat", ".dat", true},
        {"*.*", "README", true},  // every name, dot or not
        {"*.?", "README", false},
        {"pal*", "palette.dat", true},  // a star at the end takes the rest
        {"pal*", "pal", true},
        {"p**e.d*", "palette.dat", true},  // stars in a row act as one
        {"*", "anything at all", true},
        {"**", "x", true},
        {"*e*e*", "palette", true},
        {"*e*e*e", "palette", false},
        {"*a?", "banan", true},  // the star takes more characters until the rest fits
        {"", "x", false},
        {"x", "", false},
        {"abc", "abc", true},
        {"ab[c]", "abc", false},  // brackets are plain characters
    };
    for (const Case& c : cases) {
        // Matching ignores case. "?" takes exactly one non-dot character, and stars take any run.
        // An empty pattern matches nothing, and brackets are literal characters.
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

}  // namespace
}  // namespace corvid::testing
