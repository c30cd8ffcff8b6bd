// Characters typed through the keyboard layout the display has active, under real X key
// events: one character per press, Shift, the keys that type nothing, and a German layout.
#include <cstdlib>
#include <string>
#include <thread>

#include "corvid/input.h"
#include "input/input_window.h"

namespace corvid::testing {
namespace {

using KeyCharacters = InputWindowTest;

// The first character that arrives within a few seconds, or empty.
std::string NextCharacter() {
    std::string typed;
    FramesUntil([&] {
        typed = KeyCharacter().c_str();
        return !typed.empty();
    }, std::chrono::seconds(3));
    return typed;
}

// What KeyCharacter gives over several frames, run together.
std::string CharactersOverFrames(int frames) {
    std::string typed;
    for (int frame = 0; frame < frames; ++frame) {
        typed += KeyCharacter().c_str();
        PresentFrame();
    }
    return typed;
}

// Releases every key and lets the runtime see that, so the next test starts afresh.
void ReleaseAndSettle() {
    FramesUntil([] {
        for (int code = 0; code < 256; ++code) {
            if (KeyDown(code) != 0) return false;
        }
        return true;
    });
    KeyCharacter();
}

TEST_F(KeyCharacters, AHeldKeyGivesItsCharacterOnceAndShiftRaisesIt) {
    ReleaseAndSettle();
    display_.KeyDown("a");
    EXPECT_EQ(NextCharacter(), "a");
    // Held for half a second, long enough for the display's auto-repeat to start.
    EXPECT_EQ(CharactersOverFrames(30), "");
    display_.KeyUp("a");
    ReleaseAndSettle();

    display_.KeyDown("Shift_L");
    EXPECT_EQ(CharactersOverFrames(10), "") << "Shift alone types nothing";
    display_.KeyDown("a");
    EXPECT_EQ(NextCharacter(), "A");
    EXPECT_EQ(CharactersOverFrames(10), "");
    display_.KeyUp("a");
    display_.KeyUp("Shift_L");
    ReleaseAndSettle();
}

TEST_F(KeyCharacters, ShiftHeldAfterTheLetterGivesNothingNew) {
    ReleaseAndSettle();
    display_.KeyDown("s");
    EXPECT_EQ(NextCharacter(), "s");
    display_.KeyDown("Shift_R");
    EXPECT_EQ(CharactersOverFrames(10), "");
    display_.KeyUp("Shift_R");
    display_.KeyUp("s");
    ReleaseAndSettle();
}

TEST_F(KeyCharacters, EachTapGivesOneCharacterEvenInsideOneFrame) {
    ReleaseAndSettle();
    for (const char* expected : {"q", "q", "w"}) {
        display_.PressKeys({expected});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // down and up arrive together
        EXPECT_EQ(NextCharacter(), expected);
        ReleaseAndSettle();
    }
}

TEST_F(KeyCharacters, TheUsLayoutAndTheSpecialKeys) {
    struct Case {
        std::vector<std::string> keys;
        std::string typed;
    };
    const Case cases[] = {
        {{"Shift_L", "1"}, "!"},  {{"Shift_R", "slash"}, "?"}, {{"7"}, "7"},        {{"space"}, " "},
        {{"BackSpace"}, "\b"},   {{"Return"}, "\n"},         {{"KP_Enter"}, "\n"}, {{"bracketleft"}, "["},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        ReleaseAndSettle();
        for (const std::string& key : entry.keys) display_.KeyDown(key);
        EXPECT_EQ(NextCharacter(), entry.typed);
        for (auto key = entry.keys.rbegin(); key != entry.keys.rend(); ++key) display_.KeyUp(*key);
    }
    ReleaseAndSettle();
}

TEST_F(KeyCharacters, KeysThatTypeNoTextGiveNothing) {
    // Escape and Tab are control characters; the arrows, Ctrl and Caps Lock type nothing.
    for (const char* key : {"Escape", "Tab", "Left", "F5", "Control_L", "Alt_L", "Menu"}) {
        SCOPED_TRACE(key);
        ReleaseAndSettle();
        display_.KeyDown(key);
        EXPECT_EQ(CharactersOverFrames(8), "");
        display_.KeyUp(key);
    }
    ReleaseAndSettle();
}

// Switches the display's keyboard layout and back again.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& layout) {
        active_ = std::system(("setxkbmap " + layout + " 2>/dev/null").c_str()) == 0;
    }
    ~KeyboardLayout() {
        if (active_ && std::system("setxkbmap us 2>/dev/null") != 0) ADD_FAILURE() << "cannot restore the US layout";
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

TEST_F(KeyCharacters, AGermanLayoutSwapsYAndZAndTypesItsOwnLetters) {
    if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0) GTEST_SKIP() << "setxkbmap is not installed";
    ReleaseAndSettle();
    KeyboardLayout german("de");
    ASSERT_TRUE(german.active());
    XDisplay display;  // a new connection knows the new layout's key names
    Frames(5);

    // The key where a US keyboard has Y (scan code 21) types z, and Z's key (44) types y.
    struct Case {
        std::vector<std::string> keys;
        int scanCode;
        std::string typed;
    };
    const Case cases[] = {
        {{"z"}, 21, "z"},
        {{"y"}, 44, "y"},
        {{"adiaeresis"}, 40, "\xE4"},
        {{"Shift_L", "odiaeresis"}, 39, "\xD6"},
        {{"ISO_Level3_Shift", "e"}, 18, "\x80"},  // AltGr+E: the euro sign, 0x80 in Windows-1252
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        ReleaseAndSettle();
        for (const std::string& key : entry.keys) display.KeyDown(key);
        EXPECT_TRUE(FramesUntil([&] { return KeyDown(entry.scanCode) == 1; }, std::chrono::seconds(3)));
        EXPECT_EQ(NextCharacter(), entry.typed);
        for (auto key = entry.keys.rbegin(); key != entry.keys.rend(); ++key) display.KeyUp(*key);
    }
    ReleaseAndSettle();
}

}  // namespace
}  // namespace corvid::testing
