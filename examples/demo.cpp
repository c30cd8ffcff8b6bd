// corvid-demo: the smallest program that shows the runtime working. It opens the 640 x 480
// window, fades the screen through the colours at 60 frames per second, and ends when
// Escape is pressed or the window is closed.
#include <cmath>

#include "corvid.h"

using namespace corvid;

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 640;
    settings.windowHeight = 480;
    settings.frameRate = 60;
    settings.projectName = "Corvid demo";
}

const RoutineEntry RoutineTable[] = {{nullptr, nullptr}};

namespace {

int32_t Channel(double phase) { return static_cast<int32_t>(127.5 + 127.5 * std::sin(phase)); }

}  // namespace

void MainRoutine() {
    for (int frame = 0;; ++frame) {
        const double t = frame / 60.0;
        const int32_t colour = Channel(t) | Channel(t + 2.1) << 8 | Channel(t + 4.2) << 16;
        SetClearColour(colour);
        PresentFrame();
    }
}
