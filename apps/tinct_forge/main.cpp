// Tinct_Forge's process entry. With arguments it converts on the command line and never
// starts the runtime, so no window opens and no display is needed; without them the runtime
// starts, opens the window and runs the menu.
#include "batch_road.h"
#include "corvid/app.h"

int main(int argc, char** argv) {
    if (argc > 1) return tinct_forge::RunBatch(argc, argv);
    corvid::RuntimeMain(argc, argv, ProjectSetup, MainRoutine, RoutineTable);
}
