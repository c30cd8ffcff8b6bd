// The fonts a program starts with: the built-in font in slot 0, or the "smalfont" picture
// it ships beside its executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "image_fixtures.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// Runs a copy of the probe from the folder (start-up makes the program's folder current,
// so that is where it looks for its font) and returns what it printed.
std::vector<std::string> RunProbeIn(const ScratchFolder& folder) {
    const std::string copy = folder / "font-probe";
    std::filesystem::copy_file(TestProgramPath("font-probe"), copy);
    ChildProgram probe(copy, {}, {{"TMPDIR", folder.path()}}, folder.path());
    EXPECT_EQ(probe.WaitForExit(), 0);
    return probe.Lines();
}

bool Printed(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(FontStartUp, TheBuiltInFontWhenTheProgramShipsNone) {
    ScratchFolder folder;
    const std::vector<std::string> lines = RunProbeIn(folder);
    EXPECT_TRUE(Printed(lines, "cell 8 8"));
    EXPECT_TRUE(Printed(lines, "free 1"));
    EXPECT_TRUE(Printed(lines, "width 24"));
}

TEST(FontStartUp, TheProgramsSmallFontGoesIntoSlotZero) {
    for (const char* name : {"smalfont.png", "smalfont.bmp"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        // 160 x 80: 128 glyphs in cells of 10 x 10.
        const Picture picture = Filled(160, 80, Rgba{255, 255, 255, 255});
        WriteWholeFile(folder / name, std::string(name).ends_with("png") ? MakePng(picture) : MakeBmp(picture));
        const std::vector<std::string> lines = RunProbeIn(folder);
        EXPECT_TRUE(Printed(lines, "cell 10 10"));
        EXPECT_TRUE(Printed(lines, "free 1"));
        EXPECT_TRUE(Printed(lines, "width 30"));
    }
}

}  // namespace
}  // namespace corvid::testing
