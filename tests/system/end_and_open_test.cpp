// Ending the program while the desktop opens a document. The opener is a script of the
// test's own, first on PATH in the ending child, so nothing real is opened. The death tests
// fork (the default style), so the child shares the fixture's scratch folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "corvid/system.h"
#include "support/scratch_folder.h"

namespace {

using corvid::testing::ReadWholeFile;
using corvid::testing::ScratchFolder;
using corvid::testing::WriteWholeFile;

// Set before each ending: the program's quit callback leaves this mark, so the opener can
// tell whether the runtime had already shut down when it was started.
std::string quitMark;
void LeaveQuitMark() { WriteWholeFile(quitMark, "quit"); }
const corvid::RoutineEntry kRoutines[] = {{LeaveQuitMark, "CRV_ON_QUIT"}, {nullptr, nullptr}};

// The opener outlives the program that started it, so its record appears some time after
// the exit; the deadline only keeps a broken run from hanging.
std::optional<std::string> WaitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto text = ReadWholeFile(path)) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

class EndAndOpen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir((scratch / "bin").c_str(), 0700), 0);
        quitMark = scratch / "quit-mark";
        // Writes its argument, the show mode and whether the runtime had shut down, renaming
        // so a half-written record is never seen.
        const std::string record = scratch / "opened";
        WriteWholeFile(scratch / "bin/xdg-open",
                       "#!/bin/sh\n"
                       "if [ -e '" + quitMark + "' ]; then state=after-shut-down; else state=before-shut-down; fi\n"
                       "printf '%s\\n%s\\n%s\\n' \"$1\" \"$CORVID_SHOW_MODE\" \"$state\" > '" + record + ".part'\n"
                       "mv '" + record + ".part' '" + record + "'\n");
        ASSERT_EQ(chmod((scratch / "bin/xdg-open").c_str(), 0700), 0);
    }

    // Runs in the child: our opener first on PATH, then the end.
    [[noreturn]] void EndWithOpenerOnPath(const char* path) {
        const char* oldPath = std::getenv("PATH");
        std::string searchPath = scratch / "bin";
        if (oldPath != nullptr) searchPath += std::string(":") + oldPath;
        setenv("PATH", searchPath.c_str(), 1);
        corvid::InstallRoutineTable(kRoutines);
        corvid::EndAndOpen(path);
    }

    ScratchFolder scratch;
};

struct OpenCase {
    const char* given;
    const char* opened;
};

TEST_F(EndAndOpen, HandsThePathToTheOpenerAndExitsWithZero) {
    const OpenCase cases[] = {
        {"docs\\read me $(id).txt", "docs/read me $(id).txt"},
        {"-notes.txt", "./-notes.txt"},  // not an option of the opener
        {"https://example.org/a\\b", "https://example.org/a\\b"},
    };
    for (const OpenCase& c : cases) {
        std::remove((scratch / "opened").c_str());
        std::remove(quitMark.c_str());
        EXPECT_EXIT(EndWithOpenerOnPath(c.given), ::testing::ExitedWithCode(0), "") << c.given;
        EXPECT_EQ(WaitForFile(scratch / "opened"), std::string(c.opened) + "\n1\nafter-shut-down\n") << c.given;
    }
}

TEST_F(EndAndOpen, ExitsWithZeroWhenNoOpenerCanBeStarted) {
    EXPECT_EXIT(
        {
            setenv("PATH", (scratch / "nothing-here").c_str(), 1);
            corvid::EndAndOpen("notes.txt");
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
