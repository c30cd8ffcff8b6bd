// Starting other programs from a one-text command line: the result, the exit code with and
// without waiting, what the child inherits and what it must not.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "corvid/system.h"
#include "support/scratch_folder.h"
#include "system/scoped_environment.h"

namespace {

using corvid::RunProgram;
using corvid::VarString;
using corvid::testing::ScopedEnvironment;
using corvid::testing::ScratchFolder;

struct ExitCase {
    const char* commandLine;
    double exitCode;
};

TEST(RunProgram, WaitingGivesTheChildsExitCode) {
    const ExitCase cases[] = {
        {"sh -c \"exit 7\"", 7},
        {"sh -c \"exit 0\"", 0},
        {"sh -c \"exit 255\"", 255},
        {"  sh   -c  \"kill -9 $$\"  ", 128 + 9},  // ended by a signal: 128 + its number
    };
    for (const ExitCase& c : cases) {
        VarString commandLine(c.commandLine);
        double exitCode = -1;
        EXPECT_EQ(RunProgram(commandLine, 1, 1, exitCode), 1) << c.commandLine;
        EXPECT_EQ(exitCode, c.exitCode) << c.commandLine;
        EXPECT_EQ(commandLine.view(), c.commandLine) << "the command text comes back as it was";
    }
}

TEST(RunProgram, WithoutWaitingReturnsWhileTheChildStillRuns) {
    ScratchFolder scratch;
    const std::string gate = scratch / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);

    // The child cannot end before this test writes into the FIFO, so a RunProgram that
    // waited would never come back.
    VarString commandLine(("sh -c \"read line < '" + gate + "'; exit 7\"").c_str());
    double exitCode = -1;
    EXPECT_EQ(RunProgram(commandLine, 0, 1, exitCode), 1);
    EXPECT_EQ(exitCode, 0);

    int fd = open(gate.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "go\n", 3), 3);
    close(fd);
}

TEST(RunProgram, CommandsThatCannotStartReturnZero) {
    ScratchFolder scratch;
    const std::string commandLines[] = {
        "corvid-no-such-program-4711 --flag",
        "/nonexistent-folder/program",
        scratch.path(),  // a folder is no program
        "",
        " \t ",
        "\"\" argument",
        std::string(100000, 'a'),
    };
    for (const std::string& text : commandLines) {
        VarString commandLine(std::string_view{text});
        double exitCode = 5;
        EXPECT_EQ(RunProgram(commandLine, 1, 1, exitCode), 0) << text.substr(0, 60);
        EXPECT_EQ(exitCode, 0) << text.substr(0, 60);
        EXPECT_EQ(commandLine.view(), text) << text.substr(0, 60);
    }
}

struct ShowCase {
    double show;
    double exitCode;
};

TEST(RunProgram, ChildSeesTheShowModeAndOtherwiseOurEnvironment) {
    // A show mode this process was itself given must not leak through to the child.
    ScopedEnvironment inheritedShowMode("CORVID_SHOW_MODE", "7");
    ScopedEnvironment marker("CORVID_TEST_MARK", "5");
    const ShowCase cases[] = {{1, 15}, {0, 5}, {-2.5, 15}};
    for (const ShowCase& c : cases) {
        VarString commandLine("sh -c \"exit $((CORVID_SHOW_MODE * 10 + CORVID_TEST_MARK))\"");
        double exitCode = -1;
        EXPECT_EQ(RunProgram(commandLine, 1, c.show, exitCode), 1);
        EXPECT_EQ(exitCode, c.exitCode) << "show " << c.show;
    }
}

TEST(RunProgram, ChildGetsOnlyTheStandardDescriptors) {
    ScratchFolder scratch;
    // Deliberately inheritable: the runtime's own files must stay out of the child even so.
    int held = open((scratch / "held").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(held, 0);
    constexpr int kHeldDescriptor = 57;
    ASSERT_EQ(dup2(held, kHeldDescriptor), kHeldDescriptor);
    close(held);

    const ExitCase cases[] = {
        {"sh -c \"test -e /proc/self/fd/2\"", 0},
        {"sh -c \"test -e /proc/self/fd/57\"", 1},
    };
    for (const ExitCase& c : cases) {
        VarString commandLine(c.commandLine);
        double exitCode = -1;
        EXPECT_EQ(RunProgram(commandLine, 1, 1, exitCode), 1);
        EXPECT_EQ(exitCode, c.exitCode) << c.commandLine;
    }
    close(kHeldDescriptor);
}

}  // namespace
