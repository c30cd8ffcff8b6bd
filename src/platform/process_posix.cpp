// Processes and shared libraries on Linux: posix_spawnp without a shell, waitpid, xdg-open
// for documents, and dlopen/dlsym/dlclose.
#include "platform/process.h"

#include "platform/child_spawn.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace corvid::platform {
namespace {

constexpr std::string_view kShowModeVariable = "CORVID_SHOW_MODE";

// Children nobody waits for; each is reaped once it has ended.
std::vector<pid_t>& ReleasedChildren() {
    static std::vector<pid_t> children;
    return children;
}

void ReapEndedChildren() {
    std::vector<pid_t>& children = ReleasedChildren();
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        pid_t result = waitpid(child, &status, WNOHANG);
        // 0: still running. -1 with ECHILD: already reaped elsewhere, nothing left to do.
        return result == child || (result < 0 && errno != EINTR);
    });
}

bool IsCommandSpace(char c) { return c == ' ' || c == '\t'; }

// This process's environment with the show mode replaced by the one asked for.
std::vector<std::string> ChildEnvironment(bool shown) {
    return EnvironmentWith({std::string(kShowModeVariable) + (shown ? "=1" : "=0")});
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < commandLine.size()) {
        while (at < commandLine.size() && IsCommandSpace(commandLine[at])) ++at;
        if (at == commandLine.size()) break;
        std::string word;
        bool quoted = false;
        for (; at < commandLine.size(); ++at) {
            char c = commandLine[at];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && IsCommandSpace(c)) {
                break;
            } else {
                word += c;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

int StartProgram(const std::vector<std::string>& words, bool shown) {
    ReapEndedChildren();
    if (words.empty() || words.front().empty()) return -1;

    std::vector<std::string> arguments = words;
    std::vector<char*> argumentPointers = PointerList(arguments);
    std::vector<std::string> environment = ChildEnvironment(shown);
    std::vector<char*> environmentPointers = PointerList(environment);

    SpawnSettings settings;
    if (!settings.ready()) return -1;
    pid_t child = -1;
    // glibc reports a failed exec (no such program, not executable) as the result here.
    int result = posix_spawnp(&child, argumentPointers.front(), settings.actions(), settings.attributes(),
                              argumentPointers.data(), environmentPointers.data());
    if (result != 0) return -1;
    return child;
}

int WaitForExitCode(int processId) {
    if (processId <= 0) return 0;
    for (;;) {
        int status = 0;
        pid_t result = waitpid(processId, &status, 0);
        if (result < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        // Stopped or continued: it has not ended yet, so keep waiting.
    }
}

void ReleaseProgram(int processId) {
    if (processId > 0) ReleasedChildren().push_back(processId);
    ReapEndedChildren();
}

bool OpenWithDesktop(std::string_view path) {
    if (path.empty()) return false;
    std::string target(path);
    // xdg-open reads a leading '-' as an option; "./" keeps such a name a file name.
    if (!target.empty() && target.front() == '-') target.insert(0, "./");
    int child = StartProgram({"xdg-open", target}, true);
    if (child < 0) return false;
    ReleaseProgram(child);
    return true;
}

void* OpenLibrary(const char* name) {
    // An empty name would give back the program itself, which is no library.
    if (name == nullptr || name[0] == '\0') return nullptr;
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* FindLibraryFunction(void* library, const char* functionName) {
    if (library == nullptr || functionName == nullptr || functionName[0] == '\0') return nullptr;
    return dlsym(library, functionName);
}

void CloseLibrary(void* library) {
    if (library != nullptr) dlclose(library);
}

}  // namespace corvid::platform
