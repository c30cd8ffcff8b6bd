// The keyboard commands a program calls.
#include "corvid/input.h"
#include "input/input_devices.h"

namespace corvid {

// Polls first, so the answer reflects events up to this call. Only the low byte of the code is
// used, so 257 reads key 1, and the result is 1 or 0.
int32_t KeyDown(int32_t scanCode) {
    InputDevices* input = Input();
    if (input == nullptr) return 0;
    input->PollKeyboard();
    return input->KeyIsDown(scanCode & 0xFF) ? 1 : 0;
}

// Reading the character consumes it, so a second call during the same held press gets character 0.
VarString KeyCharacter() {
    InputDevices* input = Input();
    if (input == nullptr) return VarString();
    const char character[2] = {static_cast<char>(input->ReadKeyChar()), '\0'};
    return VarString(character);
}

}  // namespace corvid
