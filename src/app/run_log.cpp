// Writing the run log. Each line opens the file, takes an exclusive lock (standing in for
// the no-sharing open), appends, and closes, so a crash never leaves a line half-buffered.
// A file another process holds is retried 5 times, 10 ms apart, then the line is dropped.
#include "app/run_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "corvid/app.h"

namespace corvid {
namespace {

constexpr int kOpenAttempts = 5;
constexpr int kRetryDelayMs = 10;

}  // namespace

std::string RunLogPath() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = (folder != nullptr && folder[0] != '\0') ? folder : "/tmp";
    if (path.back() != '/') path += '/';
    return path + "ErrorLog.txt";
}

void DeleteRunLog() { unlink(RunLogPath().c_str()); }

void WriteRunLog(const char* line) {
    std::string text = line != nullptr ? line : "";
    text += "\r\n";
    const std::string path = RunLogPath();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 0) SleepMs(kRetryDelayMs);
        // O_NOFOLLOW: the shared temporary folder must not let a planted link redirect the log.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        size_t done = 0;
        while (done < text.size()) {
            ssize_t wrote = write(fd, text.data() + done, text.size() - done);
            if (wrote <= 0) break;
            done += static_cast<size_t>(wrote);
        }
        close(fd);
        return;
    }
}

}  // namespace corvid
