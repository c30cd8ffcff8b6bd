// Runs a program with its standard input, output and error on pipes of the test's own (or
// input and output on a pseudo-terminal), so the test can feed it input and read both
// output streams separately, byte for byte.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include "support/child_program.h"

namespace corvid::testing {

class PipedProgram {
public:
    enum class Streams { Pipes, Terminal };

    PipedProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment, Streams streams = Streams::Pipes) {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        int errors[2] = {-1, -1};
        int terminal = -1;
        if (pipe2(errors, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        if (streams == Streams::Pipes) {
            if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        } else {
            int controller = -1;
            if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
            fcntl(controller, F_SETFD, FD_CLOEXEC);
            fcntl(terminal, F_SETFD, FD_CLOEXEC);
            input[1] = output[0] = controller;
            input[0] = output[1] = terminal;
        }
        ChildExecLists lists(path, arguments, environment);

        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test killed on a timeout
            if (getppid() != parent) _exit(127);
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            dup2(errors[1], STDERR_FILENO);
            execve(path.c_str(), lists.Arguments(), lists.Environment());
            _exit(127);
        }
        close(errors[1]);
        errors_ = errors[0];
        if (streams == Streams::Pipes) {
            close(input[0]);
            close(output[1]);
            input_ = input[1];
            output_ = output[0];
        } else {
            close(terminal);
            input_ = dup(input[1]);
            output_ = output[0];
        }
        if (pid_ < 0) throw std::runtime_error("fork");
    }

    ~PipedProgram() {
        CloseInput();
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
        if (errors_ >= 0) close(errors_);
    }
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    void Write(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t count = write(input_, text.data() + done, text.size() - done);
            if (count <= 0) break;
            done += static_cast<size_t>(count);
        }
    }
    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // Reads until standard error holds the text; false on timeout or when both streams end.
    bool WaitForError(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (errorText_.find(text) == std::string::npos) {
            if (!ReadSome(deadline)) return errorText_.find(text) != std::string::npos;
        }
        return true;
    }

    // Reads both streams to their end and waits for the program. Its exit code, or -1 when
    // it did not end in time or ended by a signal.
    int Finish(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        CloseInput();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (ReadSome(deadline)) {
        }
        for (;;) {
            int status = 0;
            pid_t result = waitpid(pid_, &status, WNOHANG);
            if (result == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            usleep(10000);
        }
    }

    const std::string& Output() const { return outputText_; }
    const std::string& Errors() const { return errorText_; }

private:
    // One round of reading; false once both streams have ended or the deadline passed.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        pollfd watch[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
        if (output_ < 0 && errors_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (poll(watch, 2, static_cast<int>(left.count())) <= 0) return false;
        ReadFrom(watch[0], output_, outputText_);
        ReadFrom(watch[1], errors_, errorText_);
        return true;
    }
    static void ReadFrom(const pollfd& watch, int& fd, std::string& text) {
        if (fd < 0 || watch.revents == 0) return;
        char buffer[4096];
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else {
            close(fd);  // end of stream (EIO on a pseudo-terminal whose other end is gone)
            fd = -1;
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string outputText_;
    std::string errorText_;
    bool ended_ = false;
};

}  // namespace corvid::testing
