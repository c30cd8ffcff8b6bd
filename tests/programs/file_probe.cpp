// file-probe: a program built on the runtime for the file tests that need a whole process:
// a fatal read, the line file and the INI file written back at process end, and data read
// from the pack appended to the program itself. CORVID_FILE_PROBE_SCENARIO chooses what it
// does and CORVID_FILE_PROBE_PATH names its file; it reports on standard output, one line per
// fact.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corvid.h"
#include "probe_output.h"

using namespace corvid;

namespace {

using corvid::testing::Report;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Text(const VarString& text) { return std::string(text.view()); }

// Reads the file's bytes one by one, then one more: the last read ends the program.
void ReadPastTheEnd(const std::string& path) {
    if (OpenChannel(0, VarString(path.c_str()), 1) == 0) {
        Report("cannot open");
        return;
    }
    while (EndOfChannel(0) == 0) ReadChannelUByte(0);
    Report("at end " + std::to_string(ChannelPosition(0)));
    ReadChannelUByte(0);
    Report("read past the end");
}

// Leaves a changed line file behind for the end of the process to write back.
void ChangeLineFile(const std::string& path) {
    const VarString file(path.c_str());
    WriteLineFileText(file, 3, "three");
    Report("stored, error " + std::to_string(Errors().errorCode));
    WriteLineFileNumber(file, 1, 2.5);
}

// Reports the first line of a data file as the program finds it, packed or loose.
void ReportFirstLine(const char* name) {
    if (OpenChannel(1, name, 1) == 0) {
        Report(std::string(name) + ": missing, error " + std::to_string(Errors().errorCode));
        return;
    }
    Report(std::string(name) + ": " + Text(ReadChannelLine(1)));
    CloseChannel(1);
}

// Leaves a changed INI file behind for the end of the process to write back.
void ChangeIniFile(const std::string& path) {
    IniSelectFile(VarString(path.c_str()));
    Report("level was " + Text(IniReadValue("Game", "level", "?")));
    IniWriteValue("Game", "level", "2");
}

void ReadPackedData() {
    ReportFirstLine("GFX/Tiles.PNG");
    ReportFirstLine("greeting.txt");
    ReportFirstLine("absent.txt");
    VarString line;
    const int32_t result = ReadLineFileText("data\\notes.txt", 2, line);
    Report("notes line 2: " + Text(line) + " (" + std::to_string(result) + ")");
}

}  // namespace

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 160;
    settings.windowHeight = 120;
    settings.frameRate = 60;
    settings.debugMode = 1;  // the run log then records the code a fatal error ended with
    settings.projectName = "File probe";
}

const RoutineEntry RoutineTable[] = {
    {nullptr, nullptr},
};

void MainRoutine() {
    const std::string scenario = Environment("CORVID_FILE_PROBE_SCENARIO");
    const std::string path = Environment("CORVID_FILE_PROBE_PATH");
    if (scenario == "read-past-end") ReadPastTheEnd(path);
    if (scenario == "line-file") ChangeLineFile(path);
    if (scenario == "packed") ReadPackedData();
    if (scenario == "ini") ChangeIniFile(path);
    Report("done");
}
