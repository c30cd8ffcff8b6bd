// The process entry of every Corvid program: the runtime owns main, the program supplies
// its settings, its main routine and its table of routines by name.
#include "corvid/app.h"

int main(int argc, char** argv) { corvid::RuntimeMain(argc, argv, ProjectSetup, MainRoutine, RoutineTable); }
