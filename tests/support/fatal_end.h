// Running a statement that should end the program through a fatal error: in a child
// process, in debug mode, with a scratch run log, so the test can read the end record.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvid::testing {

// Runs the statement in a child process at line `line` of module `module` with debug mode
// on; expects the child to end with exit code 0 and returns the run log's lines.
std::vector<std::string> RunLogAfterFatalEnd(const std::function<void()>& statement, int module, int line);

}  // namespace corvid::testing
