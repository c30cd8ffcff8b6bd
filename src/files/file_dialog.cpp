// The open and save dialogs: the desktop's own file chooser, run as a separate program
// (zenity's GTK chooser, or KDE's kdialog when zenity is missing) while the program's window
// is hidden. The program's filter text, "Description|*.EXT;*.OTHER|...", is turned into the
// chooser's filters. Everything reaches the chooser as separate arguments, never through a
// shell, so no filter text can run a command.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvid/app.h"
#include "corvid/files.h"
#include "corvid/gfx2d.h"
#include "gfx2d/opengl_didovodi.h"
#include "platform/dialog_program.h"

namespace corvid {
namespace {

constexpr const char* kNoFile = "NO_FILE";

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void AddPattern(std::vector<std::string>& patterns, std::string pattern) {
    for (const std::string& known : patterns) {
        if (known == pattern) return;
    }
    patterns.push_back(std::move(pattern));
}

// The patterns of one "*.png;*.bmp" list. Linux names are case-sensitive where the
// program's were not, so each pattern also comes in upper and lower case: "*.DAT" must still
// show palette.dat. "*.*" means every file, dot or not.
std::vector<std::string> ChooserPatterns(std::string_view list) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view pattern = list.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
        if (pattern == "*.*") pattern = "*";
        if (!pattern.empty()) {
            AddPattern(patterns, std::string(pattern));
            AddPattern(patterns, AsciiUpper(std::string(pattern)));
            AddPattern(patterns, AsciiLower(std::string(pattern)));
        }
        start = end + 1;
    }
    return patterns;
}

// Reads the filter text as pairs of description and pattern list. An empty description ends
// the list, as two terminators in a row end a filter list; a description without a pattern
// list after it is left out.
std::vector<FileFilter> ParseFilterText(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FileFilter filter{std::string(parts[i]), ChooserPatterns(parts[i + 1])};
        if (!filter.patterns.empty()) filters.push_back(std::move(filter));
    }
    return filters;
}

std::string JoinPatterns(const std::vector<std::string>& patterns) {
    std::string joined;
    for (const std::string& pattern : patterns) {
        if (!joined.empty()) joined += ' ';
        joined += pattern;
    }
    return joined;
}

std::vector<std::string> ZenityArguments(bool open, const std::string& folder, const std::vector<FileFilter>& filters) {
    std::vector<std::string> arguments = {"zenity", "--file-selection", "--filename=" + folder};
    if (!open) {
        arguments.emplace_back("--save");
        arguments.emplace_back("--confirm-overwrite");
    }
    for (const FileFilter& filter : filters) {
        arguments.push_back("--file-filter=" + filter.description + " | " + JoinPatterns(filter.patterns));
    }
    return arguments;
}

// kdialog takes its filters as one text, "patterns|description" per line.
std::vector<std::string> KdialogArguments(bool open, const std::string& folder, const std::vector<FileFilter>& filters) {
    std::string filterText;
    for (const FileFilter& filter : filters) {
        if (!filterText.empty()) filterText += '\n';
        filterText += JoinPatterns(filter.patterns) + "|" + filter.description;
    }
    std::vector<std::string> arguments = {"kdialog", open ? "--getopenfilename" : "--getsavefilename", folder};
    if (!filterText.empty()) arguments.push_back(filterText);
    return arguments;
}

// The chooser's answer: the chosen path, or empty when the user cancelled or no chooser ran.
std::string RunChooser(bool open, const std::string& folder, const std::vector<FileFilter>& filters) {
    // An in-memory settings store and no accessibility bus keep the chooser from filling
    // standard error with warnings on desktops that lack them.
    const std::vector<std::string> environment = {"GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"};
    platform::DialogProgramResult result = platform::RunDialogProgram(ZenityArguments(open, folder, filters), environment);
    if (!result.started) result = platform::RunDialogProgram(KdialogArguments(open, folder, filters), environment);
    if (!result.started) {
        WriteRunLog("No file dialog: neither zenity nor kdialog could be started");
        return {};
    }
    if (result.exitCode != 0) return {};  // 1 with no output is a cancel; anything else a failure
    std::string& path = result.output;
    if (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

std::string CurrentFolder() {
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder != nullptr ? std::string(folder.get()) : std::string();
}

// Brings the window back as it was before the dialog: full screen again (with input, sound
// and a few frames, as a mode change needs) or as a window.
void RestoreScreen(OpenGLDidovodi& screen) {
    const ProjectSettings& settings = Settings();
    if (settings.fullScreen != 0) {
        SetScreenMode(settings.windowWidth, settings.windowHeight, 1);
    } else {
        screen.EnterWindowed();
    }
}

}  // namespace

VarString ShowFileDialog(int32_t open, const VarString& filter) {
    const std::string folderBefore = CurrentFolder();
    // The filter text is read up to its first zero byte, as the program's text would be.
    const std::vector<FileFilter> filters = ParseFilterText(filter.c_str());
    const std::string startFolder = folderBefore.empty() || folderBefore.back() == '/' ? folderBefore : folderBefore + "/";

    // Without a window (start-up could not make one) there is nothing to hide or restore.
    OpenGLDidovodi* screen = Screen() != nullptr && Screen()->Window() != nullptr ? Screen() : nullptr;
    if (screen != nullptr) screen->HideScreen();
    const std::string chosen = RunChooser(open != 0, startFolder, filters);
    // The chooser runs as its own process, but a program must find the folder it left, so
    // it is set back whatever happened meanwhile.
    if (!folderBefore.empty() && chdir(folderBefore.c_str()) != 0) WriteRunLog("Cannot return to the current folder");
    if (screen != nullptr) RestoreScreen(*screen);

    if (chosen.empty()) return VarString(kNoFile);
    VarString path(chosen);
    ToForwardSlashes(path);
    return path;
}

}  // namespace corvid
