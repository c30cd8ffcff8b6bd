// The terminal window on Linux: posix_openpt for the pseudo-terminal and xterm's slave mode
// (-S), in which xterm shows a terminal it is handed instead of starting a shell. The
// program is started from an argument vector, never through a shell.
#include "platform/console_terminal.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"

namespace corvid::platform {
namespace {

// xterm gets the pseudo-terminal's controlling end as this descriptor.
constexpr int kTerminalDescriptor = 3;
// How long a starting terminal has to show its window.
constexpr int kStartTimeoutMs = 10000;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The full path of an executable found on PATH, or empty text.
std::string FindOnPath(const std::string& name) {
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// The desktop's chosen terminal when it is an xterm (xterm, uxterm, lxterm, ...), else
// xterm itself.
std::string TerminalProgram() {
    std::string chosen = FindOnPath("x-terminal-emulator");
    if (!chosen.empty()) {
        char resolved[PATH_MAX];
        if (realpath(chosen.c_str(), resolved) != nullptr) {
            std::string target = resolved;
            std::string leaf = target.substr(target.find_last_of('/') + 1);
            if (leaf.find("xterm") != std::string::npos) return target;
        }
    }
    return FindOnPath("xterm");
}

// Starts the terminal program on the pseudo-terminal's controlling end. Its process id,
// or -1.
int StartTerminal(const std::string& program, const std::string& title, const std::string& slaveName,
                  int masterDescriptor) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // The terminal reads nothing from our streams, gets the controlling end as descriptor
    // 3, and none of our other descriptors. A session of its own keeps it out of the reach
    // of keyboard signals meant for this program.
    bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                 posix_spawn_file_actions_adddup2(&actions, masterDescriptor, kTerminalDescriptor) == 0 &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, kTerminalDescriptor + 1) == 0 &&
                 posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                 posix_spawnattr_setflags(&attributes,
                                          POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID) == 0;
    pid_t child = -1;
    if (ready) {
        std::vector<std::string> words = {program, "-T", title,
                                          "-S" + slaveName + "/" + std::to_string(kTerminalDescriptor)};
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        if (posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environ) != 0) child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// xterm announces its window by writing the window id and a line end into the terminal;
// that line is read and dropped so the program never sees it. False when the terminal
// ends or stays silent instead.
bool SkipWindowAnnouncement(int slave) {
    std::string line;
    while (line.empty() || line.back() != '\n') {
        pollfd watch {slave, POLLIN, 0};
        int ready = poll(&watch, 1, kStartTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[64];
        ssize_t count = read(slave, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;  // the terminal is gone (EIO on a hung-up terminal)
        line.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

}  // namespace

bool StandardStreamsAreTerminal() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

bool AttachTerminalWindow() {
    const std::string program = TerminalProgram();
    if (program.empty()) return false;
    char programPath[PATH_MAX];
    const ssize_t pathLength = readlink("/proc/self/exe", programPath, sizeof programPath - 1);
    const std::string title = pathLength > 0 ? std::string(programPath, static_cast<size_t>(pathLength)) : "Console";

    // The controlling end is kept above descriptor 3 so moving it there in the child is a
    // real move (which also drops its close-on-exec flag).
    Descriptor opened(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (opened.get() < 0) return false;
    Descriptor master(fcntl(opened.get(), F_DUPFD_CLOEXEC, kTerminalDescriptor + 1));
    opened.Reset();
    if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) return false;
    char slaveName[PATH_MAX];
    if (ptsname_r(master.get(), slaveName, sizeof slaveName) != 0) return false;
    // Not our controlling terminal: closing the window must not hang the program up.
    Descriptor slave(open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave.get() < 0) return false;

    // Echo stays off until the window's announcement has been read, so it is never shown.
    termios settings {};
    if (tcgetattr(slave.get(), &settings) != 0) return false;
    termios quiet = settings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(slave.get(), TCSANOW, &quiet);

    const int child = StartTerminal(program, title, slaveName, master.get());
    master.Reset();  // the terminal holds it now; once it ends, reads here fail
    if (child < 0) return false;
    ReleaseProgram(child);
    const bool shown = SkipWindowAnnouncement(slave.get());
    tcsetattr(slave.get(), TCSANOW, &settings);
    if (!shown) {
        kill(child, SIGTERM);  // a window that shows up later would be connected to nothing
        return false;
    }

    // Buffered output goes to the old stream before the switch; input read ahead from
    // the old stream is dropped.
    std::fflush(stdout);
    __fpurge(stdin);
    if (dup2(slave.get(), STDIN_FILENO) < 0 || dup2(slave.get(), STDOUT_FILENO) < 0) return false;
    clearerr(stdin);
    clearerr(stdout);
    return true;
}

}  // namespace corvid::platform
