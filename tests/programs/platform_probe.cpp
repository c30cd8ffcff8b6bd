// platform-probe: a program built on the runtime for the tests of the standard streams,
// the command line and the console window. CORVID_PROBE_SCENARIO picks what it does; it
// answers through the very commands under test, so the test reads them from outside.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "corvid.h"
#include "probe_output.h"

using namespace corvid;

namespace {

using corvid::testing::Report;

std::string Scenario() { return corvid::testing::ScenarioFrom("CORVID_PROBE_SCENARIO"); }

std::string TerminalName(int descriptor) {
    const char* name = ttyname(descriptor);
    return name != nullptr ? name : "none";
}

}  // namespace

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 160;
    settings.windowHeight = 120;
    settings.projectName = "Platform probe";
}

const RoutineEntry RoutineTable[] = {{nullptr, nullptr}};

void MainRoutine() {
    const std::string scenario = Scenario();
    // The runtime's own start-up texts come before this line.
    WriteStdOut("probe:\n");
    if (scenario == "streams") {
        // Two writes without line ends run together; then every line read is echoed in
        // brackets until the input runs dry (an empty read after the end).
        WriteStdOut("out-no-end");
        WriteStdOut("|second\n");
        WriteStdErr("err-no-end");
        WriteStdErr("|second\n");
        for (int lines = 0; lines < 8; ++lines) {
            VarString line = ReadStdIn();
            WriteStdOut("[" + line + "]\n");
            if (line.empty()) break;
        }
    } else if (scenario == "command-line") {
        WriteStdOut(ReadCommandLineText() + "\n");
    } else if (scenario == "console") {
        // Standard error stays with the test; input and output move to the console.
        const std::string before = TerminalName(0);
        OpenConsole();
        const std::string input = TerminalName(0);
        const std::string output = TerminalName(1);
        WriteStdErr(VarString(std::string_view("console " + input + " " + output + " " +
                                               (input == before ? "unchanged" : "changed") + "\n")));
        if (std::getenv("CORVID_PROBE_READ") != nullptr) {
            WriteStdOut("Type a line: ");
            VarString line = ReadStdIn();
            WriteStdErr("typed [" + line + "]\n");
        }
    }
}
