// Line input: a line of text typed at a screen position, drawn over a still picture of
// what the program showed, with a blinking cursor; and the integer and number forms that
// read the typed line. The program is blocked meanwhile, so every pass of the edit loop is
// a whole frame ended by PresentFrame, which keeps the window alive and honours Escape.
#include <cstdint>

#include "corvid/app.h"
#include "corvid/core.h"
#include "corvid/gfx2d.h"
#include "corvid/input.h"
#include "gfx2d/opengl_didovodi.h"
#include "gfx2d/screen_grabbing.h"
#include "input/input_devices.h"

namespace corvid {
namespace {

// The background slot that holds the screen as it was when the input began.
constexpr int32_t kInputBackgroundSlot = 3;
// The cursor switches when more than this many frames without a typed character have
// passed since it last switched: 21 frames off, 21 frames on, whatever the frame rate.
constexpr int kCursorBlinkFrames = 20;
constexpr const char* kCursor = "_";

// One frame of the input: the still picture, the text so far and, while it is on, the
// cursor after it. `shown` is the text as drawn, kept across frames to reuse its storage.
void PresentInputLine(const VarString& text, VarString& shown, int32_t x, int32_t y, bool cursorOn) {
    DrawBackground(kInputBackgroundSlot);
    StringAssign(shown, text);
    if (cursorOn) StringAppendText(shown, kCursor);
    DrawTextAt(shown, x, y, 0);
    PresentFrame();
}

}  // namespace

void InputText(VarString& text, int32_t x, int32_t y) {
    InputDevices* input = Input();
    if (input == nullptr || Screen() == nullptr) return;

    GrabScreenTiles(kInputBackgroundSlot);
    VarString shown;
    PresentInputLine(text, shown, x, y, false);

    bool cursorOn = false;
    int idleFrames = 0;
    for (;;) {
        const uint8_t character = input->ReadKeyChar();
        if (character == InputDevices::kNewlineCharacter) break;
        if (character == InputDevices::kBackspaceCharacter) {
            if (text.length > 0) StringTruncate(text, static_cast<int64_t>(text.length) - 1);
        } else if (character != 0) {
            StringAppendChar(text, static_cast<char>(character));
        } else if (++idleFrames > kCursorBlinkFrames) {
            cursorOn = !cursorOn;
            idleFrames = 0;
        }
        PresentInputLine(text, shown, x, y, cursorOn);
    }
    // Nothing is drawn for the Enter itself: the last frame shown is the line as typed.
    DeleteBackground(kInputBackgroundSlot);
}

void InputInteger(int32_t& value, int32_t x, int32_t y) {
    VarString typed;
    InputText(typed, x, y);
    value = StringToInt(typed);
}

void InputNumber(double& value, int32_t x, int32_t y) {
    VarString typed;
    InputText(typed, x, y);
    value = StringToDouble(typed);
}

}  // namespace corvid
