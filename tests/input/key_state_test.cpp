// The key state under real X key events: keys named by their DIK scan codes across the
// whole keyboard, a tap shorter than a frame, and keys held while the focus is elsewhere.
#include <string>
#include <thread>

#include "corvid/input.h"
#include "input/input_window.h"

namespace corvid::testing {
namespace {

using KeyState = InputWindowTest;

TEST_F(KeyState, EscapeHeldReadsAsKeyOne) {
    display_.KeyDown("Escape");
    EXPECT_TRUE(FramesUntil([] { return KeyDown(1) == 1; }));
    EXPECT_EQ(KeyDown(1 + 256), 1);  // only the low 8 bits name the key
    display_.KeyUp("Escape");
    EXPECT_TRUE(FramesUntil([] { return KeyDown(1) == 0; }));
}

TEST_F(KeyState, EveryKeyOfAPcKeyboardHasItsScanCode) {
    struct Case {
        const char* keysym;
        int scanCode;
    };
    const Case cases[] = {
        {"1", 2},          {"0", 11},         {"minus", 12},     {"BackSpace", 14}, {"Tab", 15},
        {"q", 16},         {"p", 25},         {"Return", 28},    {"Control_L", 29}, {"a", 30},
        {"l", 38},         {"grave", 41},     {"Shift_L", 42},   {"backslash", 43}, {"z", 44},
        {"m", 50},         {"slash", 53},     {"Shift_R", 54},   {"KP_Multiply", 55}, {"Alt_L", 56},
        {"space", 57},     {"Caps_Lock", 58}, {"F1", 59},        {"F10", 68},       {"Num_Lock", 69},
        {"Scroll_Lock", 70}, {"KP_Home", 71}, {"KP_Subtract", 74}, {"KP_Begin", 76}, {"KP_Add", 78},
        {"KP_Insert", 82}, {"KP_Delete", 83}, {"F11", 87},       {"F12", 88},       {"KP_Enter", 156},
        {"Control_R", 157}, {"KP_Divide", 181}, {"Print", 183},  {"Alt_R", 184},    {"Pause", 197},
        {"Home", 199},     {"Up", 200},       {"Prior", 201},    {"Left", 203},     {"Right", 205},
        {"End", 207},      {"Down", 208},     {"Next", 209},     {"Insert", 210},   {"Delete", 211},
        {"Super_L", 219},  {"Super_R", 220},  {"Menu", 221},
    };
    for (const Case& key : cases) {
        SCOPED_TRACE(key.keysym);
        display_.KeyDown(key.keysym);
        EXPECT_TRUE(FramesUntil([&] { return KeyDown(key.scanCode) == 1; }, std::chrono::seconds(3)));
        display_.KeyUp(key.keysym);
        EXPECT_TRUE(FramesUntil([&] { return KeyDown(key.scanCode) == 0; }, std::chrono::seconds(3)));
    }
}

TEST_F(KeyState, ATapInsideOneFrameIsSeenForThatFrameOnly) {
    Frames(1);
    display_.PressKeys({"x"});  // down and up before the runtime looks
    // Give both events time to arrive together, so that no reading can see the key held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(FramesUntil([] { return KeyDown(45) == 1; }, std::chrono::seconds(3)));
    EXPECT_EQ(KeyDown(45), 1) << "every reading within the frame agrees";
    PresentFrame();
    EXPECT_EQ(KeyDown(45), 0);
}

TEST_F(KeyState, ATapFirstSeenByAFrameEndLastsThroughTheNextFrame) {
    // The frame end's own reading (the quit keys) sees the tap, and so does the program
    // in the frame that follows.
    Frames(1);
    display_.PressKeys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    input().PollForNewFrame();
    EXPECT_TRUE(input().KeyIsDown(45));
    EXPECT_EQ(KeyDown(45), 1) << "a press first seen at a frame end lasts through the next frame";
    input().PollForNewFrame();
    EXPECT_EQ(KeyDown(45), 0);
}

TEST_F(KeyState, KeysHeldWhenTheFocusLeavesStayDownUntilItComesBack) {
    display_.KeyDown("b");
    ASSERT_TRUE(FramesUntil([] { return KeyDown(48) == 1; }));
    display_.FocusElsewhere();
    ASSERT_TRUE(FramesUntil([] { return !Screen()->Window()->HasKeyboardFocus(); }));
    display_.KeyUp("b");
    Frames(10);
    EXPECT_EQ(KeyDown(48), 1);
    display_.FocusWindow(window_);
    EXPECT_TRUE(FramesUntil([] { return KeyDown(48) == 0; }));
}

}  // namespace
}  // namespace corvid::testing
