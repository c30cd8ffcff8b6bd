// The keyboard beyond its key events: the characters typed through the active keyboard
// layout arrive as typed-text events (see events.h) once they are switched on here.
#pragma once

namespace corvid::platform {

// Starts delivering typed text for the window that has the keyboard focus.
void StartTypedText();

}  // namespace corvid::platform
