// A terminal window for a program started without one: a pseudo-terminal whose one end
// becomes the program's standard input and output and whose other end is shown by a
// terminal program in a window of its own.
#pragma once

namespace corvid::platform {

// Whether standard input and standard output both are terminals.
bool StandardStreamsAreTerminal();

// Opens a pseudo-terminal, starts a terminal window on it titled with the program's path
// (as a console window is elsewhere), and makes the terminal this process's standard input and output (standard error stays where it
// is). The terminal program is xterm, or x-terminal-emulator when that is an xterm: only
// xterm can be handed an existing pseudo-terminal. False, with the streams unchanged, when
// no terminal window could be started.
bool AttachTerminalWindow();

}  // namespace corvid::platform
