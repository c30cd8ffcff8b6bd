// Texts for an attached debugger: "TX" marks a text for its output window, "BP" a
// breakpoint with its number. Nothing is sent, and nothing costs, without a debugger.
#include <cstdio>
#include <string>

#include "app/runtime_state.h"
#include "corvid/app.h"
#include "platform/debugger_channel.h"

namespace corvid {

void DebugOutput(const VarString& text) {
    if (!platform::DebuggerAttached()) return;
    platform::SendToDebugger(std::string("TX") + std::string(text.view()));
}

void AssertTrue(int32_t value) {
    if (value != 0) return;
    if (platform::DebuggerAttached()) platform::SendToDebugger("TXAssertion: Value = 0\n");
    RaiseFatalError(21);
}

// Stops in the debugger's view; on return the window is brought back to the front.
void Breakpoint(int32_t number) {
    if (!platform::DebuggerAttached()) return;
    char text[16];
    std::snprintf(text, sizeof text, "BP%x", static_cast<uint32_t>(number));
    platform::SendToDebugger(text);
    Runtime().paused = 0;
    PollKeyboardForNewFrame();
    Runtime().activateRequest = 1;
}

void ReportMissingRoutine(const VarString& name) {
    if (name == "CRV_ON_QUIT" || name == "CRV_WIN32_MSG") return;
    if (!platform::DebuggerAttached()) return;
    platform::SendToDebugger(std::string("TXCALLBYNAME \"") + std::string(name.view()) + "\" *** failed ***\n");
}

}  // namespace corvid
