// array-fault-probe: a program built on the runtime, in debug mode, that breaks one array
// rule chosen by CORVID_ARRAY_FAULT. The test reads how it ended from the run log's end
// record; the quit routine reports the size of an array the fault touched, which must still
// be whole on the way out.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corvid.h"
#include "probe_output.h"

using namespace corvid;

namespace {

using corvid::testing::Report;

VarArray<double> g_scores;

void OnQuit() { Report("quit with " + std::to_string(ArrayBounds(g_scores, 0)) + " scores"); }

}  // namespace

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 160;
    settings.windowHeight = 120;
    settings.debugMode = 1;
    settings.projectName = "Array probe";
}

const RoutineEntry RoutineTable[] = {
    {OnQuit, "CRV_ON_QUIT"},
    {nullptr, nullptr},
};

void MainRoutine() {
    const char* chosen = std::getenv("CORVID_ARRAY_FAULT");
    const std::string fault = chosen != nullptr ? chosen : "";
    ArrayDim(g_scores, 10);
    SetCurrentLine(2, 40);
    if (fault == "index") {
        ArrayAt(g_scores, -11) = 1;  // one before the first element
    } else if (fault == "storage") {
        ArrayDim(g_scores, 65536, 65536);  // 2^32 elements: more than an array can count
    } else if (fault == "push") {
        VarArray<VarString> table;
        ArrayDim(table, 2, 2);
        ArrayPushText(table, "row");
    }
    Report("survived");
}
