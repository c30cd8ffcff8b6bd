// The main of every test binary. A fatal error of the runtime ends the process with exit
// code 0, which CTest would count as a pass: here an end of the process in the middle of a
// test becomes a failure instead. Death tests are unaffected: their child processes have
// other process ids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool g_testRunning = false;
pid_t g_testProcess = 0;

class ProgramEndGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_testRunning = true; }
    void OnTestEnd(const ::testing::TestInfo&) override { g_testRunning = false; }
};

void FailIfATestWasCutShort() {
    if (g_testRunning && getpid() == g_testProcess) {
        std::fputs("the process ended inside a test (a fatal error of the runtime?)\n", stderr);
        std::_Exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    g_testProcess = getpid();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEndGuard);
    std::atexit(FailIfATestWasCutShort);
    return RUN_ALL_TESTS();
}
