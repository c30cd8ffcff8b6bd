// Typed text on SDL2: the display's keyboard layout (and input method, when one runs)
// turns key presses into text, which SDL queues right after the key press that made it.
#include <SDL.h>

#include "platform/keyboard.h"

namespace corvid::platform {

void StartTypedText() {
    if (SDL_IsTextInputActive() != SDL_TRUE) SDL_StartTextInput();
}

}  // namespace corvid::platform
