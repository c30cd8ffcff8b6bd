// The open and save dialogs against stand-in chooser programs put first on PATH: the
// arguments and environment they get, their answer or cancel, the fallback to kdialog, no
// chooser at all, and the window hidden while the chooser is up and restored after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "corvid/app.h"
#include "corvid/files.h"
#include "gfx2d/opengl_didovodi.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

// Returns nullopt when the variable is unset, which keeps an unset variable apart from an empty
// one so that Restore can unset it again.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// Splits on LF only. A missing file gives no lines, a final LF adds no empty line, and empty lines
// in the middle are kept.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(path).value_or("");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class FileDialogTest : public ::testing::Test {
protected:
    // One screen and one 320 by 240 window serve the whole suite. The settings are set to the same
    // size.
    static void SetUpTestSuite() {
        CreateScreenObject();
        ASSERT_TRUE(Screen()->CreateMainWindow(320, 240, 0, 60, 0));
        Settings().windowWidth = 320;
        Settings().windowHeight = 240;
    }
    static void TearDownTestSuite() { DestroyScreenObject(); }

    // PATH, TMPDIR and the current folder are saved because the tests change all three. TMPDIR
    // points at the logs folder, where RunLogLines later looks. EnterWindowed starts each test
    // windowed, whatever mode the previous test left behind.
    void SetUp() override {
        pathBefore = Environment("PATH");
        temporaryBefore = Environment("TMPDIR");
        folderBefore = fs::current_path();
        setenv("TMPDIR", logs.path().c_str(), 1);
        Screen()->EnterWindowed();
    }
    void TearDown() override {
        Restore("PATH", pathBefore);
        Restore("TMPDIR", temporaryBefore);
        fs::current_path(folderBefore);
    }

    // Writes an executable stand-in named `name` into the programs folder. It records its
    // arguments (one a line), two environment variables and its folder, runs `answer`, and
    // uses only shell built-ins, so it works whatever PATH holds.
    void WriteChooser(const std::string& name, const std::string& answer) {
        // The answer is the script's last command, so its exit status becomes the script's exit
        // status. ShowFileDialog treats that status as choice or cancel.
        const std::string script = "#!/bin/sh\n"
                                   "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" +
                                   programs / "arguments.txt" + "'\n" +
                                   "printf '%s %s\\n' \"$GSETTINGS_BACKEND\" \"$NO_AT_BRIDGE\" > '" +
                                   programs / "environment.txt" + "'\n" + answer + "\n";
        WriteWholeFile(programs / name, script);
        // The script must be executable for a PATH lookup to run it.
        chmod((programs / name).c_str(), 0755);
    }
    // When PATH was unset, the system folders are used after the programs folder.
    void PutProgramsFirstOnPath() { setenv("PATH", (programs.path() + ":" + pathBefore.value_or("/usr/bin:/bin")).c_str(), 1); }
    std::vector<std::string> Arguments() { return Lines(programs / "arguments.txt"); }
    std::string CurrentFolder() { return fs::current_path().string(); }

    ScratchFolder programs;
    ScratchFolder logs;
    std::optional<std::string> pathBefore;
    std::optional<std::string> temporaryBefore;
    fs::path folderBefore;
};

TEST_F(FileDialogTest, OpenDialogGetsTheFiltersInBothCasesAndGivesTheChosenPath) {
    // The answer holds a backslash, which ShowFileDialog must hand back as a slash.
    WriteChooser("zenity", "printf '%s\\n' '/home/player/pal\\PALETTE.DAT'");
    PutProgramsFirstOnPath();
    // The current folder becomes the starting --filename, with one trailing slash.
    ASSERT_EQ(ChangeCurrentFolder(VarString(std::string_view(logs.path()))), 1);

    const VarString chosen = ShowFileDialog(1, "Palette|*.DAT|Images|*.png;*.Bmp|All files|*.*");
    EXPECT_EQ(std::string(chosen.view()), "/home/player/pal/PALETTE.DAT") << "backslashes come back as slashes";
    // Each name and pattern pair becomes one --file-filter, with patterns separated by ';'. After
    // each pattern come its upper-case and lower-case forms, leaving out any form already given,
    // so *.Bmp yields *.Bmp *.BMP *.bmp, while *.* becomes a plain *.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{
                               "--file-selection",
                               "--filename=" + fs::canonical(logs.path()).string() + "/",
                               "--file-filter=Palette | *.DAT *.dat",
                               "--file-filter=Images | *.png *.PNG *.Bmp *.BMP *.bmp",
                               "--file-filter=All files | *",
                           }));
    // "memory 1" shows that the chooser ran with GSETTINGS_BACKEND set to memory and NO_AT_BRIDGE
    // set to 1.
    EXPECT_EQ(Lines(programs / "environment.txt"), std::vector<std::string>{"memory 1"});
    EXPECT_EQ(CurrentFolder(), fs::canonical(logs.path()).string());
    EXPECT_TRUE(Screen()->Window()->Visible()) << "the window is back after the dialog";
    EXPECT_FALSE(Screen()->FullScreen());
}

TEST_F(FileDialogTest, SaveDialogAsksBeforeOverwritingAndACancelGivesNoFile) {
    WriteChooser("zenity", "exit 1");
    PutProgramsFirstOnPath();
    // Exit status 1 means cancel, which returns NO_FILE. A save dialog adds --save and
    // --confirm-overwrite right after --filename.
    EXPECT_EQ(std::string(ShowFileDialog(0, "Palette|*.dat").view()), "NO_FILE");
    const std::vector<std::string> arguments = Arguments();
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[2], "--save");
    EXPECT_EQ(arguments[3], "--confirm-overwrite");
    EXPECT_EQ(arguments[4], "--file-filter=Palette | *.dat *.DAT");

    // A chooser that fails with an answer on its output is no choice either.
    WriteChooser("zenity", "printf '/tmp/x\\n'; exit 5");
    // A nonzero status discards whatever the chooser printed. An empty filter text adds no
    // --file-filter, leaving only two arguments.
    EXPECT_EQ(std::string(ShowFileDialog(1, "").view()), "NO_FILE");
    EXPECT_EQ(Arguments().size(), 2u) << "no filter text, no filter";
}

TEST_F(FileDialogTest, FilterTextReachesTheChooserAsPlainTextNeverAsACommand) {
    WriteChooser("zenity", "exit 1");
    PutProgramsFirstOnPath();
    ASSERT_EQ(ChangeCurrentFolder(VarString(std::string_view(logs.path()))), 1);
    // The filter holds $(...) substitution, backquotes and single quotes. Every part reaches the
    // chooser as literal argument text, so none of the touch commands runs.
    const std::string filter = "$(touch made-by-dollar)|`touch made-by-backquote`;*.x|'; touch made-by-quote; '|*.y";
    ShowFileDialog(1, VarString(std::string_view(filter)));
    // A name like `touch made-by-backquote` is treated as a pattern too and gains its upper-case
    // form.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{
                               "--file-selection",
                               "--filename=" + fs::canonical(logs.path()).string() + "/",
                               "--file-filter=$(touch made-by-dollar) | `touch made-by-backquote` `TOUCH "
                               "MADE-BY-BACKQUOTE` *.x *.X",
                               "--file-filter='; touch made-by-quote; ' | *.y *.Y",
                           }));
    for (const char* name : {"made-by-dollar", "made-by-backquote", "made-by-quote"}) {
        EXPECT_FALSE(fs::exists(logs / name)) << name;
    }
}

TEST_F(FileDialogTest, KdialogStandsInWhenZenityIsMissingAndNoChooserGivesNoFile) {
    WriteChooser("kdialog", "printf '%s\\n' '/data/out.dat'");
    // With only the programs folder on PATH, zenity cannot be found, so kdialog is tried.
    setenv("PATH", programs.path().c_str(), 1);  // nothing else: no zenity anywhere
    ASSERT_EQ(ChangeCurrentFolder("/"), 1);
    EXPECT_EQ(std::string(ShowFileDialog(0, "Palette|*.DAT|Text|*.txt").view()), "/data/out.dat");
    // kdialog gets a mode flag and the start folder, then each filter as "patterns|name", the
    // reverse of zenity's order.
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"--getsavefilename", "/", "*.DAT *.dat|Palette",
                                                     "*.txt *.TXT|Text"}));
    // A working kdialog leaves nothing in the run log.
    EXPECT_TRUE(RunLogLines(logs.path()).empty());

    fs::remove(programs / "kdialog");
    // With no chooser at all, the result is NO_FILE and one log line, and the window is shown
    // again.
    EXPECT_EQ(std::string(ShowFileDialog(1, "Palette|*.DAT").view()), "NO_FILE");
    EXPECT_EQ(RunLogLines(logs.path()),
              std::vector<std::string>{"No file dialog: neither zenity nor kdialog could be started"});
    EXPECT_TRUE(Screen()->Window()->Visible());
}

// The stand-in waits until the test has looked at the window from a second X connection,
// so what is seen is the window while the chooser is up.
TEST_F(FileDialogTest, TheWindowIsHiddenWhileTheChooserIsUpAndFullScreenComesBack) {
    // Adding the process id to the title lets FindWindow pick this test's window on a shared
    // display.
    const std::string title = "file dialog test " + std::to_string(getpid());
    Screen()->Window()->SetTitle(title.c_str());
    const std::string release = programs / "release";
    // The script waits for the release file for at most 400 polls of 0.05 s, then answers.
    WriteChooser("zenity", "for i in $(seq 400); do [ -e '" + release +
                               "' ] && break; sleep 0.05; done\nprintf '/tmp/a.dat\\n'");
    PutProgramsFirstOnPath();

    XDisplay display;
    const unsigned long window = display.FindWindow(title);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(display.IsMapped(window));
    bool mappedWhileUp = true;
    // Polls from its own X connection every 20 ms until the window is unmapped or 10 seconds pass.
    // It records what it saw and then always writes the release file, so the chooser returns even
    // when the window never hides.
    std::thread watcher([&] {
        XDisplay watching;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (watching.IsMapped(window) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        mappedWhileUp = watching.IsMapped(window);
        WriteWholeFile(release, "");
    });
    // ShowFileDialog blocks until the chooser exits, which is why the watcher runs on another
    // thread.
    EXPECT_EQ(std::string(ShowFileDialog(1, "").view()), "/tmp/a.dat");
    watcher.join();
    EXPECT_FALSE(mappedWhileUp);
    EXPECT_TRUE(display.IsMapped(window));

    // A program in full screen gets full screen back (the display's own size, which Xvfb
    // can switch to), after a cancel as after a choice.
    fs::remove(release);
    WriteChooser("zenity", "exit 1");
    Settings().fullScreen = 1;
    Settings().windowWidth = 1280;
    Settings().windowHeight = 1024;
    Screen()->ApplyScreenMode(1280, 1024, 0, true);
    ASSERT_TRUE(Screen()->FullScreen()) << "the test display has no 1280 x 1024 mode";
    EXPECT_EQ(std::string(ShowFileDialog(1, "").view()), "NO_FILE");
    EXPECT_TRUE(Screen()->FullScreen());
    EXPECT_EQ(Screen()->Width(), 1280);
    EXPECT_TRUE(display.IsMapped(window));

    // Puts back the windowed 320 by 240 mode and settings for the tests that follow in this suite.
    Settings().fullScreen = 0;
    Settings().windowWidth = 320;
    Settings().windowHeight = 240;
    Screen()->ApplyScreenMode(320, 240, 0, false);
}

}  // namespace
}  // namespace corvid::testing
