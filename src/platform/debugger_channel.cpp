// The debugger channel on Linux: a file or FIFO named by CORVID_DEBUGGER, else standard
// error while a tracer (gdb, strace) is attached.
#include "platform/debugger_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace corvid::platform {
namespace {

const char* DebuggerPath() {
    const char* path = std::getenv("CORVID_DEBUGGER");
    if (path == nullptr || path[0] == '\0') return nullptr;
    struct stat info {};
    if (stat(path, &info) != 0) return nullptr;
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) return nullptr;
    return path;
}

bool TracerAttached() {
    int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[4096];
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return false;
    text[got] = '\0';
    const char* field = std::strstr(text, "TracerPid:");
    if (field == nullptr) return false;
    return std::atoi(field + std::strlen("TracerPid:")) != 0;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return;
        done += static_cast<size_t>(wrote);
    }
}

}  // namespace

bool DebuggerAttached() { return DebuggerPath() != nullptr || TracerAttached(); }

void SendToDebugger(std::string_view text) {
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    if (const char* path = DebuggerPath()) {
        // O_NONBLOCK keeps a FIFO nobody reads from hanging the program.
        int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            WriteAll(fd, line);
            close(fd);
        }
        return;
    }
    if (TracerAttached()) WriteAll(STDERR_FILENO, line);
}

}  // namespace corvid::platform
