// The line-file cache: one text file of up to 256 lines held in memory, with the commands
// that read and write it by line number. A changed file is written back when the program
// names another path and at the end of the process (the cache is a static object whose
// destructor writes back; every ending road leaves through exit, which runs it).
//
// Write-back replaces the file in one step: the lines go to a new file beside it, which is
// then renamed over the old one, so a write that fails (a full disk) leaves the old file whole.
#include "files/line_file_cache.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/engine_file.h"
#include "files/line_reader.h"
#include "files/path_resolver.h"

namespace corvid {
namespace {

constexpr int32_t kLineCount = 256;
constexpr int kWriteBackAttempts = 16;

class LineFileCache {
public:
    ~LineFileCache() { Select({}); }

    int32_t Select(std::string_view path);
    void Store(int32_t index, std::string_view text);
    const std::string& Line(int32_t index) const { return lines_[static_cast<size_t>(index)]; }

private:
    void WriteBack() const;
    void Clear();

    std::string path_;
    std::array<std::string, kLineCount> lines_;
    int32_t highestIndex_ = 0;
    bool modified_ = false;
};

LineFileCache g_lineFile;

// Writes the text to a new file beside `target`, then renames it over the target.
bool ReplaceFile(const std::string& target, const std::string& text) {
    for (int attempt = 0; attempt < kWriteBackAttempts; ++attempt) {
        const std::string temporary = target + ".save-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        EngineFile file;
        if (!file.CreateExclusive(temporary, 0666)) {
            if (errno == EEXIST) continue;  // left over by an earlier run that was killed
            return false;
        }
        const bool written = file.Write(text.data(), text.size());
        file.Close();
        if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
        unlink(temporary.c_str());
        return false;
    }
    return false;
}

void LineFileCache::WriteBack() const {
    std::string text;
    for (int32_t index = 0; index <= highestIndex_; ++index) {
        text += lines_[static_cast<size_t>(index)];
        text += "\r\n";
    }
    if (!ReplaceFile(SystemPath(path_), text)) {
        WriteRunLog(("Cannot write back the line file " + path_).c_str());
    }
}

void LineFileCache::Clear() {
    for (std::string& line : lines_) line.clear();
    path_.clear();
    highestIndex_ = 0;
    modified_ = false;
}

int32_t LineFileCache::Select(std::string_view path) {
    if (path == path_) return 0;
    if (!path_.empty() && modified_) WriteBack();
    Clear();
    if (path.empty()) return 0;

    path_ = path;
    std::string resolved;
    EngineFile file;
    if (Resolver(0).ResolvePath(path, resolved, true) == 0 || !file.OpenRead(resolved)) {
        SetErrorCode(3);
        return 3;
    }
    std::string line;
    int32_t index = 0;
    while (index < kLineCount && ReadTextLine(file, line)) {
        lines_[static_cast<size_t>(index)] = line;
        highestIndex_ = index;
        ++index;
    }
    return 0;
}

void LineFileCache::Store(int32_t index, std::string_view text) {
    // A line holds what a line read from a file can hold, as text up to its first zero byte.
    const size_t length = strnlen(text.data(), std::min(text.size(), kMaxLineLength));
    lines_[static_cast<size_t>(index)].assign(text.data(), length);
    if (index > highestIndex_) highestIndex_ = index;
    modified_ = true;
}

// Line numbers count from 0 to 255; a negative one is as far out of range as 300.
bool IsLineIndex(int32_t index) { return index >= 0 && index < kLineCount; }

// A line number given as a number, truncated toward zero; anything not a number, or too
// large for a line number of any kind, becomes -1 (out of range).
int32_t LineIndexFromNumber(double line) {
    if (!(line > -1.0 && line < static_cast<double>(kLineCount))) return -1;
    return static_cast<int32_t>(std::trunc(line));
}

bool IsBelowBlank(char c) { return static_cast<unsigned char>(c) < 32; }

}  // namespace

int32_t SelectLineFile(std::string_view path) { return g_lineFile.Select(path); }

int32_t WriteLineFileText(const VarString& path, int32_t line, const VarString& text) {
    if (!IsLineIndex(line)) {
        SetErrorCode(7);
        return 7;
    }
    SetErrorCode(0);
    g_lineFile.Select(path.view());
    g_lineFile.Store(line, text.view());
    return 0;
}

int32_t WriteLineFileText(const VarString& path, double line, const VarString& text) {
    return WriteLineFileText(path, LineIndexFromNumber(line), text);
}

int32_t WriteLineFileNumber(const VarString& path, int32_t line, double number) {
    return WriteLineFileText(path, line, NumberText(number));
}

int32_t WriteLineFileNumber(const VarString& path, double line, double number) {
    return WriteLineFileText(path, LineIndexFromNumber(line), NumberText(number));
}

int32_t ReadLineFileText(const VarString& path, int32_t line, VarString& text) {
    if (!IsLineIndex(line)) {
        text = "NO_DATA";
        SetErrorCode(7);
        return 7;
    }
    if (g_lineFile.Select(path.view()) != 0) {
        text = "NO_FILE";
        return 3;
    }
    std::string_view stored = g_lineFile.Line(line);
    while (!stored.empty() && IsBelowBlank(stored.back())) stored.remove_suffix(1);
    text = stored.empty() ? VarString("NO_DATA") : VarString(stored);
    return 0;
}

void ReadLineFileText(const VarString& path, double line, VarString& text) {
    ReadLineFileText(path, LineIndexFromNumber(line), text);
}

void ReadLineFileNumber(const VarString& path, double line, double& number) {
    VarString text;
    ReadLineFileText(path, LineIndexFromNumber(line), text);
    number = StringToDouble(text);
}

void ReadLineFileInteger(const VarString& path, double line, int32_t& number) {
    VarString text;
    ReadLineFileText(path, LineIndexFromNumber(line), text);
    number = StringToInt(text);
}

}  // namespace corvid
