// The debugger channel: where debug texts go when a debugging front end is attached.
//
// A debugger counts as attached when CORVID_DEBUGGER names a file or FIFO (texts are
// appended there, one per line) or when a tracer is attached to the process (texts go to
// standard error). Attachment is tested at every send, so a normal run pays nothing.
#pragma once

#include <string_view>

namespace corvid::platform {

bool DebuggerAttached();
// Sends one text; a line end is added unless the text already ends with one.
void SendToDebugger(std::string_view text);

}  // namespace corvid::platform
