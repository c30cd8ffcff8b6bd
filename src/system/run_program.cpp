// Starting other programs: RunProgram starts a child from a command line and can wait for
// its exit code; EndAndOpen ends this program and leaves a document to the desktop's opener.
#include <string>
#include <string_view>

#include "corvid/app.h"
#include "corvid/core.h"
#include "corvid/system.h"
#include "platform/process.h"

namespace corvid {
namespace {

// Programs may go on using the command text as a buffer of this size after the call.
constexpr uint32_t kCommandTextRoom = 1024;

// A path written with Windows separators still names the same file here. An address such
// as "https://…" is no path and goes to the opener untouched.
std::string DesktopTarget(const VarString& path) {
    std::string target(path.c_str());
    if (target.find("://") != std::string::npos) return target;
    for (char& c : target) {
        if (c == '\\') c = '/';
    }
    return target;
}

}  // namespace

double RunProgram(VarString& commandLine, double wait, double show, double& exitCode) {
    exitCode = 0;
    if (commandLine.capacity < kCommandTextRoom + 1) StringReserve(commandLine, kCommandTextRoom, true);

    // The text ends at its terminator, as any command line handed to the system does.
    int child = platform::StartProgram(platform::SplitCommandLine(commandLine.c_str()), show != 0);
    if (child < 0) return 0;
    StringRecount(commandLine);

    if (wait != 0) {
        exitCode = platform::WaitForExitCode(child);
    } else {
        platform::ReleaseProgram(child);
    }
    return 1;
}

void EndAndOpen(const VarString& path) {
    // The runtime goes first (callbacks, devices, window), so whatever opens the document
    // does not start while this program still holds the screen and the sound device.
    std::string target = DesktopTarget(path);
    ShutDownRuntime();
    // The program ends the same way whether or not the opener could be started.
    platform::OpenWithDesktop(target);
    TerminateProgram();
}

}  // namespace corvid
