// Fatal ends in a child process, for the tests of every subsystem that has fatal errors.
#include "support/fatal_end.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "corvid/app.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

namespace corvid::testing {

std::vector<std::string> RunLogAfterFatalEnd(const std::function<void()>& statement, int module, int line) {
    ScratchFolder temp;
    const char* savedTemp = std::getenv("TMPDIR");
    const std::string saved = savedTemp != nullptr ? savedTemp : "";
    setenv("TMPDIR", temp.path().c_str(), 1);
    Settings().debugMode = 1;
    SetCurrentLine(module, line);
    EXPECT_EXIT(
        {
            statement();
            std::exit(1);  // the statement was meant to end the program with code 0
        },
        ::testing::ExitedWithCode(0), "");
    Settings().debugMode = 0;
    if (savedTemp != nullptr) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    return RunLogLines(temp.path());
}

}  // namespace corvid::testing
