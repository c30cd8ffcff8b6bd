// Helper programs with captured output on Linux: posix_spawnp with a pipe on standard output,
// read to its end, then waitpid. The spawn resets the signal mask and dispositions, as every
// program this runtime starts gets a fresh start.
#include "platform/dialog_program.h"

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

constexpr int kFirstPrivateDescriptor = 3;
// A dialog answers with one path; anything beyond this is read and dropped, so a program
// that floods its output cannot exhaust memory.
constexpr size_t kMaxKeptOutput = 1 << 20;

std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the given entries replacing any of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const std::string& override : overrides) replaced = replaced || VariableName(override) == VariableName(text);
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Owns the spawn attributes and file actions so every return path destroys them.
class CapturingSpawn {
public:
    explicit CapturingSpawn(int outputDescriptor) {
        if (posix_spawnattr_init(&attributes_) != 0) return;
        attributesReady_ = true;
        if (posix_spawn_file_actions_init(&actions_) != 0) return;
        actionsReady_ = true;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // Standard output goes into the pipe; every other private descriptor stays here.
        ready_ = posix_spawn_file_actions_adddup2(&actions_, outputDescriptor, STDOUT_FILENO) == 0 &&
                 posix_spawn_file_actions_addclosefrom_np(&actions_, kFirstPrivateDescriptor) == 0 &&
                 posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
                 posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~CapturingSpawn() {
        if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
        if (attributesReady_) posix_spawnattr_destroy(&attributes_);
    }
    CapturingSpawn(const CapturingSpawn&) = delete;
    CapturingSpawn& operator=(const CapturingSpawn&) = delete;

    bool ready() const { return ready_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributesReady_ = false;
    bool actionsReady_ = false;
    bool ready_ = false;
};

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
    std::vector<std::string> environmentTexts = ChildEnvironment(environment);
    std::vector<char*> environmentPointers = PointerList(environmentTexts);

    pid_t child = -1;
    int spawnResult = -1;
    {
        CapturingSpawn spawn(pipeEnds[1]);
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
