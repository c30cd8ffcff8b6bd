// Processes and shared libraries: starting other programs, waiting for them, handing a
// document to the desktop, and loading libraries to look functions up in them.
//
// Programs written for this runtime give a whole command line as one text, the way a
// Windows program does. Here it is split into words and the first word is started with the
// rest as its arguments; the text never passes through a shell, so nothing in it can run a
// second command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvid::platform {

// Splits a command line into words: spaces and tabs separate words, a double quote starts
// or ends a quoted stretch in which they do not (the quotes themselves are dropped), and
// backslashes are ordinary characters, so Windows-style paths survive. A quoted empty
// stretch ("") is an empty word.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts words[0], searched on PATH when it has no slash, with the other words as its
// arguments. The child inherits the environment and current folder, but no descriptor
// beyond standard input, output and error. CORVID_SHOW_MODE tells a child built on this
// runtime whether to show its window ("1") or keep it hidden ("0").
// Returns the child's process id, or -1 when it cannot be started.
int StartProgram(const std::vector<std::string>& words, bool shown);

// Waits for a started child to end. Its exit status, or 128 + the signal number when a
// signal ended it; 0 when the child cannot be waited for.
int WaitForExitCode(int processId);

// Lets a started child run on without anyone waiting for it. It is reaped once it has
// ended, so children started one after another do not pile up as zombies.
void ReleaseProgram(int processId);

// Hands a file or address to the desktop's opener (xdg-open), shown normally, without
// waiting for it. False when the opener cannot be started.
bool OpenWithDesktop(std::string_view path);

// Shared libraries: null when the library cannot be loaded or has no such function.
void* OpenLibrary(const char* name);
void* FindLibraryFunction(void* library, const char* functionName);
void CloseLibrary(void* library);

}  // namespace corvid::platform
