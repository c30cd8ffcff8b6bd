// input-probe: a program built on the runtime for the tests of line input and the waits.
// CORVID_INPUT_SCENARIO chooses what it does; it reports on standard output, one line per
// event, so the test can follow it from outside.
//
// While a line is typed the program is blocked inside the input command, and the only code
// of its own that runs is its window-message hook. The hook reads the frame back before it
// is shown and reports what the input line shows ("shows 12_"): the glyphs are recognised
// by comparing each text cell with the font's glyphs, drawn and read back at start-up.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "corvid.h"
#include "probe_output.h"

using namespace corvid;

namespace {

using corvid::testing::Report;

constexpr int32_t kKeyF5 = 63;
constexpr int32_t kGrey = 0x404040;  // the program's picture
constexpr int32_t kRed = 0x0000FF;   // a marker only frames of the input carry
constexpr int32_t kLineX = 16, kLineY = 40;
constexpr int kMarkerSide = 4;
constexpr int kMostCells = 24;
// The hook runs once per window event; one reading per frame is plenty.
constexpr double kReadingIntervalMs = 4.0;

std::string Scenario() { return corvid::testing::ScenarioFrom("CORVID_INPUT_SCENARIO"); }

void OnQuit() { Report("CRV_ON_QUIT"); }

// The font cell and the glyph each pattern of text pixels shows.
int32_t g_cellWidth = 8, g_cellHeight = 8;
std::map<std::string, char> g_glyphs;

// A cell's pixels row by row: '.' for the background colour, the colour itself for any
// other pixel (the glyph, its outline, or whatever is there instead of the picture).
std::string CellPattern(int32_t left, int32_t top, int32_t background) {
    std::string pattern;
    for (int32_t y = 0; y < g_cellHeight; ++y) {
        for (int32_t x = 0; x < g_cellWidth; ++x) {
            const int32_t colour = ReadPixel(left + x, top + y);
            if (colour == background) {
                pattern += '.';
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "[%06x]", static_cast<unsigned>(colour));
                pattern += text;
            }
        }
    }
    return pattern;
}

// Draws every printable glyph on the cleared frame and keeps its pattern.
void LearnGlyphs() {
    QueryFontCellSize(g_cellWidth, g_cellHeight);
    constexpr int kPerRow = 32;
    for (int code = 33; code < 127; ++code) {
        const int32_t x = (code - 33) % kPerRow * g_cellWidth;
        const int32_t y = 100 + (code - 33) / kPerRow * g_cellHeight;
        const char text[2] = {static_cast<char>(code), '\0'};
        DrawTextAt(VarString(text), x, y, 0);
        g_glyphs.emplace(CellPattern(x, y, 0), static_cast<char>(code));
    }
    PresentFrame();
}

// What the input line shows: the recognised glyphs, ending at the first cell of bare
// picture. A cell that is neither (a glyph not known, or the picture missing around a
// glyph) reads as '?'.
std::string ShownLine() {
    std::string shown;
    for (int cell = 0; cell < kMostCells; ++cell) {
        const std::string pattern = CellPattern(kLineX + cell * g_cellWidth, kLineY, kGrey);
        if (pattern.find_first_not_of('.') == std::string::npos) return shown;
        const auto glyph = g_glyphs.find(pattern);
        shown += glyph != g_glyphs.end() ? glyph->second : '?';
    }
    return shown;
}

bool g_watchLine = false;
std::string g_lastShown = "(nothing yet)";
double g_lastReadingMs = -1e9;
int g_waitNumber = 0;
bool g_hookSeenInWait = false;

// Frames of the input carry the marker; a hook call after the buffer swap finds the next
// frame still blank and reads nothing.
void OnWindowMessage() {
    if (g_waitNumber > 0 && !g_hookSeenInWait) {
        g_hookSeenInWait = true;
        Report("hook in wait " + std::to_string(g_waitNumber));
    }
    if (!g_watchLine || ReadTimerMs() - g_lastReadingMs < kReadingIntervalMs) return;
    if (ReadPixel(1, 1) != kRed) return;
    g_lastReadingMs = ReadTimerMs();
    const std::string shown = ShownLine();
    if (shown != g_lastShown) {
        g_lastShown = shown;
        Report("shows " + shown);
    }
}

// The picture the input is typed over.
void DrawPicture() {
    double width = 0, height = 0;
    QueryScreenSize(width, height);
    FillRectangle(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), kGrey);
    FillRectangle(0, 0, kMarkerSide, kMarkerSide, kRed);
}

// After the input the frame being drawn holds nothing of it (no marker, no text) and its
// background slot is empty.
bool FrameAfterInputIsClean() {
    for (int32_t y = 0; y < g_cellHeight; ++y) {
        for (int32_t x = 0; x < kMostCells * g_cellWidth; ++x) {
            if (ReadPixel(kLineX + x, kLineY + y) != 0) return false;
        }
    }
    if (ReadPixel(1, 1) != 0) return false;
    DrawBackground(3);
    return ReadPixel(1, 1) == 0 && ReadPixel(kLineX, kLineY) == 0;
}

// Presents frames until the test has shown, by holding F5 (a key that types nothing), that
// its keys reach the window, and has let go of it again.
void AwaitTheTester() {
    PresentFrame();
    Report("ready");
    while (KeyDown(kKeyF5) == 0) PresentFrame();
    Report("focused");
    while (KeyDown(kKeyF5) != 0) PresentFrame();
}

// Reads lines with the command of the scenario, round after round, until the test closes
// the window.
[[noreturn]] void TypeLines(const std::string& scenario) {
    LearnGlyphs();
    AwaitTheTester();
    const char* prefill = std::getenv("CORVID_INPUT_PREFILL");
    char result[512];
    for (;;) {
        DrawPicture();
        g_lastShown = "(nothing yet)";
        g_watchLine = true;
        Report("input");
        if (scenario == "number") {
            double value = -1;
            InputNumber(value, kLineX, kLineY);
            std::snprintf(result, sizeof result, "result %g", value);
        } else if (scenario == "integer") {
            int32_t value = -1;
            InputInteger(value, kLineX, kLineY);
            std::snprintf(result, sizeof result, "result %d", value);
        } else {
            VarString text(prefill != nullptr ? prefill : "");
            InputText(text, kLineX, kLineY);
            std::snprintf(result, sizeof result, "result [%.400s]", text.c_str());
        }
        g_watchLine = false;
        Report(result);
        Report(FrameAfterInputIsClean() ? "after clean" : "after dirty");
    }
}

// Waits for keys, round after round; the first wait begins with a key still held.
[[noreturn]] void WaitForKeys() {
    AwaitTheTester();
    Report("hold a key");
    for (;;) {
        const VarString typed = KeyCharacter();
        if (!typed.empty()) {
            Report("held " + std::string(typed.c_str()));
            break;
        }
        PresentFrame();
    }
    for (int round = 1;; ++round) {
        g_waitNumber = round;
        g_hookSeenInWait = false;
        Report("waiting " + std::to_string(round));
        WaitForKey();
        Report("returned " + std::to_string(round));
    }
}

// Waits for clicks, round after round; the first wait begins with a button still held.
[[noreturn]] void WaitForClicks() {
    AwaitTheTester();
    Report("hold a button");
    while (ReadMouseAxis(3) == 0) PresentFrame();
    Report("button held");
    for (int round = 1;; ++round) {
        g_waitNumber = round;
        g_hookSeenInWait = false;
        Report("waiting " + std::to_string(round));
        WaitForMouseButton();
        Report("returned " + std::to_string(round));
    }
}

}  // namespace

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 320;
    settings.windowHeight = 240;
    settings.frameRate = 60;
    settings.projectName = "Input probe";
}

const RoutineEntry RoutineTable[] = {
    {OnQuit, "CRV_ON_QUIT"},
    {OnWindowMessage, "CRV_WIN32_MSG"},
    {nullptr, nullptr},
};

void MainRoutine() {
    // A window taking the focus for a moment would otherwise leave the probe paused.
    SetPauseOnFocusLoss(0);
    const std::string scenario = Scenario();
    if (scenario == "number" || scenario == "integer" || scenario == "text") TypeLines(scenario);
    SetEscapeAllowed(std::getenv("CORVID_INPUT_ESCAPE") != nullptr ? 1 : 0);
    if (scenario == "wait-key") WaitForKeys();
    if (scenario == "wait-mouse") WaitForClicks();
    Report("unknown scenario");
}
