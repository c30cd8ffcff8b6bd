// OpenConsole for a program started without a terminal: a terminal window appears, the
// program's standard input and output move to it, and a line typed there is what the
// program reads.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

#include "support/child_program.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"
#include "system/piped_program.h"

namespace corvid::testing {
namespace {

TEST(OpenConsole, ConnectsInputAndOutputToATerminalWindowAndReadsTypedLines) {
    ScratchFolder temporary;
    const std::string path = TestProgramPath("platform-probe");
    PipedProgram probe(path, {},
                       {{"CORVID_PROBE_SCENARIO", "console"},
                        {"CORVID_PROBE_READ", "1"},
                        {"TMPDIR", temporary.path()},
                        {"CORVID_SHOW_MODE", "0"}});
    ASSERT_TRUE(probe.WaitForError(" changed\n")) << "no console: " << probe.Errors();
    // Input and output are one and the same terminal now.
    const std::string errors = probe.Errors();
    const size_t at = errors.find("console /dev/pts/");
    ASSERT_NE(at, std::string::npos) << errors;
    const std::string names = errors.substr(at + 8, errors.find(" changed", at) - at - 8);
    const size_t blank = names.find(' ');
    ASSERT_NE(blank, std::string::npos) << names;
    EXPECT_EQ(names.substr(0, blank), names.substr(blank + 1));

    XDisplay display;
    const unsigned long window = display.FindWindow(path);
    ASSERT_NE(window, 0u) << "the terminal window titled with the program's path did not appear";
    ASSERT_TRUE(display.WaitForMapped(window));
    display.FocusWindow(window);
    for (const char* key : {"a", "b", "c", "Return"}) display.PressKeys({key});
    EXPECT_TRUE(probe.WaitForError("typed [abc]\n")) << probe.Errors();
    EXPECT_EQ(probe.Finish(), 0);
    // What the program wrote went to the window, not to the stream it was started with.
    EXPECT_EQ(probe.Output().find("Type a line"), std::string::npos) << probe.Output();
}

}  // namespace
}  // namespace corvid::testing
