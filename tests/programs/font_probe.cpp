// font-probe: a program built on the runtime that reports the fonts start-up left it:
// the current font's cell size, the free font slot and a fixed-width text width.
#include <cstdio>
#include <string>

#include "corvid.h"

using namespace corvid;

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 160;
    settings.windowHeight = 120;
    settings.frameRate = 60;
    settings.projectName = "Font probe";
}

const RoutineEntry RoutineTable[] = {
    {nullptr, nullptr},
};

void MainRoutine() {
    int32_t width = 0, height = 0;
    QueryFontCellSize(width, height);
    std::printf("cell %d %d\n", width, height);
    std::printf("free %d\n", GetFreeFontSlot());
    std::printf("width %d\n", GetTextWidth(VarString("abc"), 0));
    std::fflush(stdout);
}
