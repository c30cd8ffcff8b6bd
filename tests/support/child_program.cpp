// Child programs for the tests: started with posix_spawn, standard output read through a
// pipe line by line, ended with a deadline so a hung child fails its test instead of
// hanging the suite.
#include "support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "platform/child_spawn.h"
#include "support/scratch_folder.h"


namespace corvid::testing {
namespace {

// A child that misses its deadline fails the test; where it was stuck is what the
// failure needs to say, so print every thread's stack when a debugger is at hand.
void PrintStacksOfHungChild(pid_t pid) {
    // Without gdb nothing is printed; the caller still reports the missed deadline by returning
    // -1.
    if (access("/usr/bin/gdb", X_OK) != 0) return;
    // gdb's output goes to the test's stderr (1>&2), its own errors are discarded, and stdin is
    // /dev/null so it cannot wait for input.
    const std::string command = "/usr/bin/gdb -p " + std::to_string(pid) +
                                " -batch -nx -ex 'thread apply all bt' </dev/null 1>&2 2>/dev/null";
    std::fprintf(stderr, "child %d missed its deadline; its threads:\n", static_cast<int>(pid));
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "(no stacks: the debugger could not attach)\n");
}

}  // namespace

// With CORVID_BIN_DIR unset the current folder is used: name "app" gives "./app".
std::string TestProgramPath(const std::string& name) {
    const char* folder = std::getenv("CORVID_BIN_DIR");
    return std::string(folder != nullptr ? folder : ".") + "/" + name;
}

// The path goes first, so it becomes argv[0]. The pointer lists are built only after both string
// vectors are complete, because adding strings afterwards could reallocate and leave the pointers
// dangling.
ChildExecLists::ChildExecLists(const std::string& path, const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment) {
    words_ = {path};
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    std::vector<std::string> overrides;
    for (const auto& [name, value] : environment) overrides.push_back(name + "=" + value);
    environmentTexts_ = platform::EnvironmentWith(overrides);
    arguments_ = platform::PointerList(words_);
    environment_ = platform::PointerList(environmentTexts_);
}

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment, const std::string& workingFolder) {
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program; the copy made by dup2 onto
    // stdout does not carry the flag, so only that one survives execve.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The lists are built before fork, so the child does no allocation between fork and execve.
    ChildExecLists lists(path, arguments, environment);

    // fork and exec rather than posix_spawn: the child must die with the test, even when
    // the test itself is killed on a timeout and never runs its destructors.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect the death signal would never come, so the
        // child leaves at once.
        if (getppid() != parent) _exit(127);
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        execve(path.c_str(), lists.Arguments(), lists.Environment());
        // execve returns only on failure; this shows up as exit code 127 from WaitForExit, the
        // same code as a failed chdir.
        _exit(127);
    }
    const bool started = pid_ > 0;
    // The parent must drop its write end, or the read end would never reach end of file after the
    // child exits.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (!started) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + path);
    }
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

// Waits up to timeout for output; false on timeout, error or end of file. Complete lines move to
// lines_ and any tail stays in pending_: "ab\ncd" gives line "ab", pending "cd". Carriage returns
// are kept.
bool ChildProgram::ReadMore(std::chrono::milliseconds timeout) {
    pollfd watch{output_, POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(got));
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return true;
}

// scanned_ persists between calls, so each printed line satisfies at most one call: waiting twice
// for "ready" needs two such lines.
bool ChildProgram::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (; scanned_ < lines_.size(); ++scanned_) {
            if (lines_[scanned_] == line) {
                ++scanned_;
                return true;
            }
        }
        // The remaining time is recomputed on each round, so repeated reads never run past the
        // overall deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadMore(left)) return false;
    }
}

int ChildProgram::WaitForExit(std::chrono::milliseconds timeout) {
    if (ended_) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG polling alternates with reads, so the pipe keeps draining and a child blocked on
        // a full pipe can still finish.
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Drains whatever is already buffered, then keeps an unterminated last line as a line
            // of its own.
            while (ReadMore(std::chrono::milliseconds(0))) {
            }
            if (!pending_.empty()) lines_.push_back(pending_), pending_.clear();
            return exitCode_;
        }
        // exitCode_ stays -1 here, so later calls return -1 through the ended_ check.
        if (std::chrono::steady_clock::now() >= deadline) {
            PrintStacksOfHungChild(pid_);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            ended_ = true;
            return -1;
        }
        ReadMore(std::chrono::milliseconds(20));
    }
}

// Counts over every line printed, whether or not WaitForLine has already passed it.
int ChildProgram::CountLines(const std::string& line) const {
    int count = 0;
    for (const std::string& printed : lines_) count += printed == line ? 1 : 0;
    return count;
}

std::vector<std::string> RunLogLines(const std::string& folder) {
    std::vector<std::string> lines;
    const auto text = ReadWholeFile(folder + "/ErrorLog.txt");
    // A missing log gives an empty list rather than an error.
    if (!text) return lines;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace corvid::testing
