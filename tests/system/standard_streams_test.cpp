// The standard streams and the command line of a program built on the runtime, run as a
// child with its streams on pipes (or on a terminal): what it writes arrives unchanged,
// lines it reads lose their line end, and the command line holds the program path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_program.h"
#include "support/scratch_folder.h"
#include "system/piped_program.h"

namespace corvid::testing {
namespace {

// What the probe wrote after its first line (the runtime's start-up texts come before it).
std::string ProbeOutput(const PipedProgram& probe) {
    const std::string start = "probe:\n";
    const size_t at = probe.Output().find(start);
    return at == std::string::npos ? "(no start line) " + probe.Output() : probe.Output().substr(at + start.size());
}

// The lines of a text, each without its LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::map<std::string, std::string> ProbeEnvironment(const std::string& scenario, const ScratchFolder& temporary) {
    return {{"CORVID_PROBE_SCENARIO", scenario}, {"TMPDIR", temporary.path()}, {"CORVID_SHOW_MODE", "0"}};
}

TEST(StandardStreams, WritesArriveAsTheyAreAndReadsDropTheLineEnd) {
    ScratchFolder temporary;
    PipedProgram probe(TestProgramPath("platform-probe"), {}, ProbeEnvironment("streams", temporary));
    probe.Write("abc\nwith cr\r\n\r\nnot read: the probe stops at the empty line\n");
    ASSERT_EQ(probe.Finish(), 0) << probe.Errors();
    EXPECT_EQ(ProbeOutput(probe), "out-no-end|second\n"
                                  "[abc]\n"
                                  "[with cr]\n"
                                  "[]\n");
    EXPECT_NE(probe.Errors().find("err-no-end|second\n"), std::string::npos) << probe.Errors();
}

TEST(StandardStreams, LongLinesComeInPiecesOf4094BytesAndInputEndsWithAnEmptyRead) {
    ScratchFolder temporary;
    PipedProgram probe(TestProgramPath("platform-probe"), {}, ProbeEnvironment("streams", temporary));
    probe.Write(std::string(5000, 'x') + "\nlast line without end");
    ASSERT_EQ(probe.Finish(), 0) << probe.Errors();
    const std::vector<std::string> lines = Lines(ProbeOutput(probe));
    ASSERT_EQ(lines.size(), 5u) << ProbeOutput(probe).substr(0, 200);
    EXPECT_EQ(lines[1], "[" + std::string(4094, 'x') + "]");
    EXPECT_EQ(lines[2], "[" + std::string(906, 'x') + "]");
    EXPECT_EQ(lines[3], "[last line without end]");
    EXPECT_EQ(lines[4], "[]");
}

TEST(CommandLine, HoldsTheProgramPathAndItsArguments) {
    ScratchFolder temporary;
    const std::string path = TestProgramPath("platform-probe");
    PipedProgram probe(path, {"first", "two words"}, ProbeEnvironment("command-line", temporary));
    ASSERT_EQ(probe.Finish(), 0) << probe.Errors();
    EXPECT_EQ(ProbeOutput(probe), path + " first \"two words\"\n");
}

TEST(OpenConsole, LeavesStreamsThatAreATerminalAlone) {
    ScratchFolder temporary;
    PipedProgram probe(TestProgramPath("platform-probe"), {}, ProbeEnvironment("console", temporary),
                       PipedProgram::Streams::Terminal);
    ASSERT_TRUE(probe.WaitForError(" unchanged\n")) << probe.Errors();
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_NE(probe.Errors().find("console /dev/pts/"), std::string::npos) << probe.Errors();
}

}  // namespace
}  // namespace corvid::testing
