// Runs a program built on the runtime as a child process, the way a user starts it, and
// watches what it prints, its run log and how it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace corvid::testing {

// The folder the test programs were built into (CORVID_BIN_DIR, set by CTest).
std::string TestProgramPath(const std::string& name);

// The lists execve takes for a test's child: the program and its arguments, and this
// process's environment with the test's variables laid over it. The pointers point into
// the strings held here, so the lists are neither copied nor moved.
class ChildExecLists {
public:
    ChildExecLists(const std::string& path, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment);
    ChildExecLists(const ChildExecLists&) = delete;
    ChildExecLists& operator=(const ChildExecLists&) = delete;

    char* const* Arguments() { return arguments_.data(); }
    char* const* Environment() { return environment_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> environmentTexts_;
    std::vector<char*> arguments_;
    std::vector<char*> environment_;
};

class ChildProgram {
public:
    // Starts the program with extra environment variables; TMPDIR should point at a
    // scratch folder so the run log is the test's own.
    ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment, const std::string& workingFolder = "");
    ~ChildProgram();  // kills the child if it still runs
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Waits until the child has printed a line equal to `line`; false on timeout or exit.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Waits for the child to end. Its exit code, or -1 when it did not end in time (it is
    // then killed) or ended by a signal.
    int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Every line printed so far.
    const std::vector<std::string>& Lines() const { return lines_; }
    // How many printed lines equal `line`.
    int CountLines(const std::string& line) const;
    pid_t Pid() const { return pid_; }

private:
    bool ReadMore(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
    bool ended_ = false;
    int exitCode_ = -1;
};

// The run log's lines (CR LF ends stripped) in a folder used as TMPDIR.
std::vector<std::string> RunLogLines(const std::string& folder);

}  // namespace corvid::testing
