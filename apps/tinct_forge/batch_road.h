// Tinct_Forge on the command line: the two conversions of the window road without a window
// or a display, for scripts.
#pragma once

namespace tinct_forge {

// Runs the conversion the arguments ask for (argv[0] is the program). Returns the process
// exit code: 0 done, 1 a conversion that failed, 2 arguments that do not make sense.
int RunBatch(int argc, char** argv);

}  // namespace tinct_forge
