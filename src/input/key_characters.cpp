// The character of a new key press, as the line input and the key waits read it: one
// character per press, through the keyboard layout the desktop has active.
//
// Every key remembers the text its last press typed (the layout made it, with the
// modifiers and dead keys of that moment). The keys that are down are scanned in scan-code
// order, and the first one with a character wins. A held key gives its character once: the
// character is returned only when its case-folded form differs from the previous call's,
// and a call that finds no character clears that memory.
#include "input/input_devices.h"

namespace corvid {
namespace {

constexpr int kKeyBackspace = 14;
constexpr int kKeyEnter = 28;
constexpr int kKeyPadEnter = 156;
constexpr int kKeyLeftShift = 42;
constexpr int kKeyRightShift = 54;

// Ctrl, the Shifts, Alt, Caps Lock, Num Lock and the Apps key type nothing of their own.
bool TypesNothing(int scanCode) {
    switch (scanCode) {
        case 29: case 42: case 54: case 56: case 58: case 69: case 221: return true;
        default: return false;
    }
}

uint8_t FoldCase(uint8_t character) {
    return character >= 'A' && character <= 'Z' ? static_cast<uint8_t>(character - 'A' + 'a') : character;
}

uint8_t RaiseCase(uint8_t character) {
    return character >= 'a' && character <= 'z' ? static_cast<uint8_t>(character - 'a' + 'A') : character;
}

}  // namespace

uint8_t InputDevices::CharacterOfKey(int scanCode) const {
    if (scanCode == kKeyBackspace) return kBackspaceCharacter;
    if (scanCode == kKeyEnter || scanCode == kKeyPadEnter) return kNewlineCharacter;
    if (TypesNothing(scanCode)) return 0;
    const uint8_t character = keyCharacters_[static_cast<size_t>(scanCode)];
    // Control characters (Tab, Escape, Ctrl+letter) are not text, apart from the two above.
    if (character >= 1 && character <= 31 && character != kBackspaceCharacter && character != kNewlineCharacter) return 0;
    return character;
}

uint8_t InputDevices::ReadKeyChar() {
    PollKeyboard();
    uint8_t character = 0;
    uint8_t folded = 0;
    for (int scanCode = 0; scanCode < 255; ++scanCode) {
        if (!KeyIsDown(scanCode)) continue;
        character = CharacterOfKey(scanCode);
        folded = FoldCase(character);
        if (character == 0) continue;
        if (KeyIsDown(kKeyLeftShift) || KeyIsDown(kKeyRightShift)) character = RaiseCase(character);
        break;
    }
    if (folded == lastFoldedCharacter_) return 0;
    lastFoldedCharacter_ = folded;
    return character;
}

}  // namespace corvid
