// The standard streams as a program uses them: text written as it is, lines read without
// their line end, and a console window for a program that was started without a terminal.
#include <cstdio>
#include <string>

#include "corvid/app.h"
#include "corvid/system.h"
#include "platform/console_terminal.h"

namespace corvid {
namespace {

// The longest line one read hands back; the rest of a longer line comes with the next read.
constexpr size_t kLongestLine = 4094;

void WriteWhole(std::FILE* stream, const VarString& text) {
    if (text.length > 0) std::fwrite(text.buffer, 1, text.length, stream);
    // A prompt without a line end must show before the program waits for the answer.
    std::fflush(stream);
}

}  // namespace

void OpenConsole() {
    if (platform::StandardStreamsAreTerminal()) return;
    if (!platform::AttachTerminalWindow()) WriteRunLog("Cannot open a console window");
}

void WriteStdOut(const VarString& text) { WriteWhole(stdout, text); }

void WriteStdErr(const VarString& text) { WriteWhole(stderr, text); }

VarString ReadStdIn() {
    // A terminal can be read again after an end of input (Ctrl+D), so an earlier end is
    // not held against this read.
    std::clearerr(stdin);
    std::string line;
    bool ended = false;
    while (line.size() < kLongestLine) {
        const int c = std::getc(stdin);
        if (c == EOF) break;
        if (c == '\n') {
            ended = true;
            break;
        }
        line += static_cast<char>(c);
    }
    // Lines from files made on Windows end in CR LF; the CR belongs to the line end.
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    return VarString(std::string_view(line));
}

}  // namespace corvid
