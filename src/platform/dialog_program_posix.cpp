// Helper programs with captured output on Linux: posix_spawnp with a pipe on standard output,
// read to its end, then waitpid. The spawn resets the signal mask and dispositions, as every
// program this runtime starts gets a fresh start.
#include "platform/dialog_program.h"

#include "platform/child_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace corvid::platform {
namespace {

// A dialog answers with one path; anything beyond this is read and dropped, so a program
// that floods its output cannot exhaust memory.
constexpr size_t kMaxKeptOutput = 1 << 20;

void ReadToEnd(int descriptor, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        const size_t room = kMaxKeptOutput - std::min(kMaxKeptOutput, output.size());
        output.append(buffer, std::min(room, static_cast<size_t>(got)));
    }
}

int WaitForChild(pid_t child) {
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(child, &status, 0);
        if (result < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    }
}

}  // namespace

DialogProgramResult RunDialogProgram(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment) {
    DialogProgramResult result;
    if (arguments.empty() || arguments.front().empty()) return result;

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    std::vector<std::string> argumentTexts = arguments;
    std::vector<char*> argumentPointers = PointerList(argumentTexts);
    std::vector<std::string> environmentTexts = EnvironmentWith(environment);
    std::vector<char*> environmentPointers = PointerList(environmentTexts);

    pid_t child = -1;
    int spawnResult = -1;
    {
        SpawnSettings spawn(pipeEnds[1]);
        // glibc reports a failed exec (no such program, not executable) as the result here.
        if (spawn.ready()) {
            spawnResult = posix_spawnp(&child, argumentPointers.front(), spawn.actions(), spawn.attributes(),
                                       argumentPointers.data(), environmentPointers.data());
        }
    }
    close(pipeEnds[1]);  // the child holds its own copy; EOF comes when it lets go of it
    if (spawnResult != 0) {
        close(pipeEnds[0]);
        return result;
    }
    result.started = true;
    ReadToEnd(pipeEnds[0], result.output);
    close(pipeEnds[0]);
    result.exitCode = WaitForChild(child);
    return result;
}

}  // namespace corvid::platform
