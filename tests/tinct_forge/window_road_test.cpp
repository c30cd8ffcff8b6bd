// Tinct_Forge in its window, end to end: the real program on its own X display, driven with
// real key presses, picking its files through a stand-in chooser that answers the paths it
// is given in order. Covers both conversions and their round trip, the menu's other
// choices, palette files outside the format, cancelled saves, and that the window and the
// command line give the same bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/x_display.h"
#include "tinct_forge_fixtures.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One run of the program, from a folder of its own (start-up makes the program's folder
// current, so a stray file would land there).
class WindowRun {
public:
    // `answers` are the chooser's answers in order; an empty one cancels the dialog.
    WindowRun(XDisplay& display, const std::vector<std::string>& answers, bool withFonts = true) : display_(display) {
        fs::copy_file(TestProgramPath("tinct_forge"), program / "tinct_forge");
        if (withFonts) {
            for (const char* font : {"sysfont.png", "smalfont.png"}) fs::copy_file(TestProgramPath(font), program / font);
        }
        std::string answerLines;
        for (const std::string& answer : answers) answerLines += answer + "\n";
        WriteWholeFile(chooser / "answers", answerLines);
        // Answers line n on its n-th call and keeps a log of its calls; uses only shell
        // built-ins, so it works whatever PATH holds.
        WriteWholeFile(chooser / "zenity",
                       "#!/bin/sh\n"
                       "log='" + chooser / "calls" + "'\n"
                       "printf '%s\\n' \"$*\" >> \"$log\"\n"
                       "n=0; while IFS= read -r line; do n=$((n+1)); done < \"$log\"\n"
                       "i=0; while IFS= read -r answer; do i=$((i+1)); [ $i -eq $n ] && break; answer=''; done < '" +
                           chooser / "answers" + "'\n"
                       "[ -n \"$answer\" ] || exit 1\n"
                       "printf '%s\\n' \"$answer\"\n");
        chmod((chooser / "zenity").c_str(), 0755);
        const char* path = std::getenv("PATH");
        child_ = std::make_unique<ChildProgram>(
            program / "tinct_forge", std::vector<std::string>{},
            std::map<std::string, std::string>{{"TMPDIR", logs.path()},
                                               {"PATH", chooser.path() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}});
        window_ = display_.FindWindow("Tinct_Forge");
        // The menu on the screen means the line input is waiting for the choice; keys typed
        // before that are lost.
        started_ = window_ != 0 && display_.WaitForMapped(window_) && Until([&] { return MenuShown(); });
    }

    ~WindowRun() {
        if (pictures_ != nullptr) XCloseDisplay(pictures_);
    }

    bool Started() const { return started_; }

    // True when the window shows anything but black where the menu's first line goes.
    bool MenuShown() {
        if (pictures_ == nullptr || !display_.IsMapped(window_)) return false;
        XImage* image = XGetImage(pictures_, window_, 0, 0, 200, 16, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool lit = false;
        for (int y = 0; y < 16 && !lit; ++y) {
            for (int x = 0; x < 200 && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
        XDestroyImage(image);
        return lit;
    }

    // Types the menu choice and Enter, one key a few frames after the other: the line
    // input takes one character a frame.
    void Choose(const std::string& choice) {
        display_.FocusWindow(window_);
        std::vector<std::string> keys;
        for (const char c : choice) keys.emplace_back(1, c);
        keys.emplace_back("Return");
        for (const std::string& key : keys) {
            display_.PressKeys({key});
            std::this_thread::sleep_for(100ms);
        }
    }

    // Presses a key now and then, for the "press any key" prompts, until the condition
    // holds. A press that comes before the program waits is dropped by the wait, so one
    // press is not enough.
    bool PressKeysUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (display_.IsMapped(window_)) {
                display_.FocusWindow(window_);
                display_.PressKeys({"space"});
            }
            std::this_thread::sleep_for(150ms);
        }
        return true;
    }

    static bool Until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // How often the chooser has been asked.
    size_t DialogCalls() const {
        const std::string log = ReadWholeFile(chooser / "calls").value_or("");
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    }
    std::string DialogCall(size_t n) const {
        const std::string log = ReadWholeFile(chooser / "calls").value_or("");
        size_t start = 0;
        for (size_t i = 0; i < n && start != std::string::npos; ++i) start = log.find('\n', start) + 1;
        return log.substr(start, log.find('\n', start) - start);
    }
    bool Logged(const std::string& line) const {
        const std::vector<std::string> lines = RunLogLines(logs.path());
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Presses keys through the remaining prompts until the program has shut down.
    int EndByKeys() {
        PressKeysUntil([&] { return Logged("Shut down CRV"); });
        return child_->WaitForExit();
    }
    // The program's own folder holds nothing but what was put there.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(program.path())) {
            const std::string name = entry.path().filename();
            if (name != "tinct_forge" && name != "sysfont.png" && name != "smalfont.png") stray.push_back(name);
        }
        return stray;
    }

    ScratchFolder program;
    ScratchFolder chooser;
    ScratchFolder logs;

private:
    XDisplay& display_;
    std::unique_ptr<ChildProgram> child_;
    Display* pictures_ = XOpenDisplay(nullptr);  // reads the window's pixels
    unsigned long window_ = 0;
    bool started_ = false;
};

// Where two files first differ, as text, or empty when they are the same.
std::string FirstDifferentByte(const std::string& actual, const std::string& expected) {
    const auto [left, right] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (left == actual.end() && right == expected.end()) return {};
    const auto offset = left - actual.begin();
    return "byte " + std::to_string(offset) + (offset < kPaletteBytes ? " (colour " + std::to_string(offset / 3) + ")" : "") +
           ": " + (left != actual.end() ? std::to_string(static_cast<uint8_t>(*left)) : "end") + ", expected " +
           (right != expected.end() ? std::to_string(static_cast<uint8_t>(*right)) : "end") + "; sizes " +
           std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

class WindowRoad : public ::testing::Test {
protected:
    // Picture to palette: menu choice 1, the prompt, the old palette, "Done.", the picture,
    // 256 frames of sampling, the swatches, the save. The exit code.
    int PictureToPalette(const std::string& tables, const std::string& picture, const std::string& output) {
        WindowRun run(display, {tables, picture, output});
        if (!run.Started()) return -1;
        run.Choose("1");
        EXPECT_TRUE(run.PressKeysUntil([&] { return run.DialogCalls() == 3; }));
        EXPECT_NE(run.DialogCall(1).find("--file-filter=Image | *.PNG"), std::string::npos) << run.DialogCall(1);
        EXPECT_NE(run.DialogCall(2).find("--save"), std::string::npos) << run.DialogCall(2);
        EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{});
        return run.EndByKeys();
    }
    // Palette to picture: menu choice 2, the palette, the swatches, the save, "All done.".
    int PaletteToPicture(const std::string& palette, const std::string& output) {
        WindowRun run(display, {palette, output});
        if (!run.Started()) return -1;
        run.Choose("2");
        EXPECT_TRUE(run.PressKeysUntil([&] { return run.DialogCalls() == 2; }));
        EXPECT_NE(run.DialogCall(0).find("--file-filter=Palette | *.DAT"), std::string::npos) << run.DialogCall(0);
        EXPECT_NE(run.DialogCall(1).find("--save"), std::string::npos) << run.DialogCall(1);
        return run.EndByKeys();
    }

    XDisplay display;
    ScratchFolder files;
};

TEST_F(WindowRoad, APaletteBecomesItsSwatchPictureAndThePictureGivesTheSameFileBack) {
    for (const int shadeCount : {32, 0}) {
        SCOPED_TRACE("shade count " + std::to_string(shadeCount));
        const std::string palette = MakePaletteFile(shadeCount, 11);
        ASSERT_EQ(palette.size(), PaletteFileSize(shadeCount));
        const std::string name = "PALETTE" + std::to_string(shadeCount);
        WriteWholeFile(files / (name + ".DAT"), palette);

        ASSERT_EQ(PaletteToPicture(files / (name + ".DAT"), files / (name + ".png")), 0);
        EXPECT_EQ(FirstDifference(ReadPicture(files / (name + ".png")), SwatchPictureOf(palette)), "");

        ASSERT_EQ(PictureToPalette(files / (name + ".DAT"), files / (name + ".png"), files / (name + "-back.dat")), 0);
        EXPECT_EQ(FirstDifferentByte(ReadWholeFile(files / (name + "-back.dat")).value_or(""), palette), "")
            << "tables with bytes of 128 and up kept";
    }
}

// Centre pixels whose channels show the rounding (255 -> 63, 4 -> 1, 3 -> 0) on decoy
// cells, transparent and keyed cells, and a picture smaller than the grid: the window's
// reading of the screen and the command line's reading of the file must agree on every
// byte, and so must the pictures both draw.
TEST_F(WindowRoad, TheWindowAndTheCommandLineGiveTheSameBytes) {
    Picture picture = SwatchPicture([](int i) { return Rgba{static_cast<uint8_t>(i), 7, 200, 255}; });
    const uint8_t values[] = {255, 4, 3, 0, 252, 128, 1, 2, 5, 251};
    for (int i = 0; i < 256; ++i) {
        picture.at(16 * (i % 16) + 8, 16 * (i / 16) + 8) = {values[i % 10], values[(i + 3) % 10], values[(i + 7) % 10], 255};
    }
    Picture withAlpha = picture;
    for (int i = 0; i < 8; ++i) withAlpha.at(16 * i + 8, 8).a = static_cast<uint8_t>(10 + i);  // 13 fails, 14 passes
    Picture keyed = picture;
    keyed.at(16 * 3 + 8, 8) = {255, 0, 128, 255};
    Picture small = Filled(120, 50, Rgba{60, 61, 62, 255});
    WriteWholeFile(files / "centres.png", MakePng(picture));
    WriteWholeFile(files / "alpha.png", MakePng(withAlpha, {PNG_COLOR_TYPE_RGB_ALPHA}));
    WriteWholeFile(files / "keyed.bmp", MakeBmp(keyed));
    WriteWholeFile(files / "small.png", MakePng(small));
    const std::string tables = MakePaletteFile(32, 5);
    WriteWholeFile(files / "old.dat", tables);

    for (const std::string name : {"centres.png", "alpha.png", "keyed.bmp", "small.png"}) {
        SCOPED_TRACE(name);
        const auto windowStart = std::chrono::steady_clock::now();
        ASSERT_EQ(PictureToPalette(files / "old.dat", files / name, files / (name + ".window.dat")), 0);
        const auto windowTime = std::chrono::steady_clock::now() - windowStart;
        const auto batchStart = std::chrono::steady_clock::now();
        const BatchRun batch = RunTinctForge({"--to-dat", files / name, "--tables", files / "old.dat", "-o", files / (name + ".batch.dat")});
        const auto batchTime = std::chrono::steady_clock::now() - batchStart;
        ASSERT_EQ(batch.exitCode, 0) << batch.errors;
        const std::optional<std::string> fromWindow = ReadWholeFile(files / (name + ".window.dat"));
        ASSERT_TRUE(fromWindow.has_value());
        EXPECT_EQ(FirstDifferentByte(*fromWindow, ReadWholeFile(files / (name + ".batch.dat")).value_or("")), "");
        EXPECT_TRUE(fromWindow->substr(kPaletteBytes) == tables.substr(kPaletteBytes)) << "the tables of old.dat";
        // How long one conversion takes on each road, for the record (not a test target).
        RecordProperty(name + "_window_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(windowTime).count()));
        RecordProperty(name + "_batch_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(batchTime).count()));
        if (name == "centres.png") {
            for (int i = 0; i < 256; ++i) {
                ASSERT_EQ(static_cast<uint8_t>((*fromWindow)[3 * i]), values[i % 10] / 4) << "colour " << i;
            }
        }
    }

    const auto windowStart = std::chrono::steady_clock::now();
    ASSERT_EQ(PaletteToPicture(files / "old.dat", files / "window.png"), 0);
    const auto windowTime = std::chrono::steady_clock::now() - windowStart;
    const auto batchStart = std::chrono::steady_clock::now();
    const BatchRun batch = RunTinctForge({"--to-png", files / "old.dat", "-o", files / "batch.png"});
    const auto batchTime = std::chrono::steady_clock::now() - batchStart;
    ASSERT_EQ(batch.exitCode, 0) << batch.errors;
    EXPECT_EQ(FirstDifferentByte(ReadWholeFile(files / "window.png").value_or("-"), ReadWholeFile(files / "batch.png").value_or("")), "");
    RecordProperty("to_png_window_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(windowTime).count()));
    RecordProperty("to_png_batch_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(batchTime).count()));
}

TEST_F(WindowRoad, AnyOtherChoiceEndsAtOnceWithOrWithoutTheFontFiles) {
    for (const bool withFonts : {true, false}) {
        SCOPED_TRACE(withFonts ? "with fonts" : "built-in font");
        for (const std::string choice : {"3", "0", "12"}) {
            WindowRun run(display, {}, withFonts);
            ASSERT_TRUE(run.Started());
            run.Choose(choice);
            EXPECT_TRUE(WindowRun::Until([&] { return run.Logged("Shut down CRV"); })) << "choice " << choice;
            EXPECT_EQ(run.EndByKeys(), 0);
            EXPECT_EQ(run.DialogCalls(), 0u);
        }
    }
}

// Files outside the format end the program (exit code 0, as every end of a program on the
// runtime) before anything is written: no second dialog, no picture.
TEST_F(WindowRoad, APaletteFileOutsideTheFormatEndsTheProgramAndWritesNothing) {
    std::string truncated = MakePaletteFile(32);
    truncated.pop_back();
    std::string shades100 = MakePaletteFile(0), shades200 = shades100;
    shades100[kPaletteBytes] = static_cast<char>(100);
    shades200[kPaletteBytes] = static_cast<char>(200);
    WriteWholeFile(files / "truncated.dat", truncated);
    WriteWholeFile(files / "shades100.dat", shades100);
    WriteWholeFile(files / "shades200.dat", shades200);
    for (const std::string name : {"truncated.dat", "shades100.dat", "shades200.dat", "missing.dat"}) {
        SCOPED_TRACE(name);
        WindowRun run(display, {files / name, files / "out.png"});
        ASSERT_TRUE(run.Started());
        run.Choose("2");
        // A missing file shows "File not found!!!" and waits for a key; the others end at once.
        if (name != "missing.dat") {
            EXPECT_TRUE(WindowRun::Until([&] { return run.Logged("Shut down CRV"); }));
        }
        EXPECT_EQ(run.EndByKeys(), 0);
        EXPECT_EQ(run.DialogCalls(), 1u);
        EXPECT_FALSE(fs::exists(files / "out.png"));
        EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{});
    }
}

TEST_F(WindowRoad, ACancelledSaveWritesNothing) {
    const std::string palette = MakePaletteFile(4);
    WriteWholeFile(files / "PALETTE.DAT", palette);
    WriteWholeFile(files / "swatch.png", MakePng(SwatchPictureOf(palette)));
    {
        WindowRun run(display, {files / "PALETTE.DAT", ""});
        ASSERT_TRUE(run.Started());
        run.Choose("2");
        EXPECT_EQ(run.EndByKeys(), 0);
        EXPECT_EQ(run.DialogCalls(), 2u);
        EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{}) << "no NO_FILE picture";
    }
    {
        WindowRun run(display, {files / "PALETTE.DAT", files / "swatch.png", ""});
        ASSERT_TRUE(run.Started());
        run.Choose("1");
        EXPECT_EQ(run.EndByKeys(), 0);
        EXPECT_EQ(run.DialogCalls(), 3u);
        EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{}) << "no NO_FILE palette";
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(files.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PALETTE.DAT", "swatch.png"}));
}

}  // namespace
}  // namespace corvid::testing
