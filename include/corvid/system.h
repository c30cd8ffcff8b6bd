// Corvid system services: platform facts, the environment, the command line and the
// standard streams; other programs, functions of other libraries, and the program's own
// routines called by name.
#pragma once

#include <cstdint>

#include "corvid/app.h"
#include "corvid/core.h"

namespace corvid {

// ---------------------------------------------------------------------------------------
// Platform facts, environment, command line and standard streams.
// ---------------------------------------------------------------------------------------

// The fact named by the key (case-insensitive): "" (the platform's name), "GLEXT:" + an
// entry point name, "ID", "DEVICE", "TIME", "BATTERY", "COMPILED", "HOSTID", "LOCALE",
// "DOCUMENTS", "TEMP"; "NO_DATA" for any other key.
VarString QueryPlatform(const VarString& key);
// The variable's value, or empty text when it is not set. An empty name gives every
// entry of the environment as name=value, each followed by a LF.
VarString GetEnvironment(const VarString& name);
// Sets the variable for this process and the programs it starts; an empty value removes it.
void SetEnvironment(const VarString& name, const VarString& value);
// The whole command line as stored at start-up, program path included.
VarString ReadCommandLineText();
// Connects standard input and output to a terminal window of their own, unless both are
// a terminal already.
void OpenConsole();
// Write the text as it is, with no line end added.
void WriteStdOut(const VarString& text);
void WriteStdErr(const VarString& text);
// One line of at most 4094 bytes from standard input, without its line end.
VarString ReadStdIn();
// The main window's X11 window id, for programs that call the window system themselves;
// 0 when there is no window.
uintptr_t GetWindowHandle();

// ---------------------------------------------------------------------------------------
// Other programs, libraries and routines by name.
// ---------------------------------------------------------------------------------------

// Starts a process from a command line (the first word is the program, found on PATH).
// Waits for it and stores its exit code when wait is non-zero. 1 when it started, else 0.
double RunProgram(VarString& commandLine, double wait, double show, double& exitCode);
// Shuts the runtime down, hands the document or program to the desktop, exits with code 0.
[[noreturn]] void EndAndOpen(const VarString& path);
// Loads the library once per process (cached by its lower-cased name) and looks the
// function up; the out pointer is null when either is missing.
void ResolveLibraryFunction(const VarString& libraryName, const char* functionName, void*& function);

// The program's routines by name: the table the program supplies, ended by a null routine.
void InstallRoutineTable(const RoutineEntry* table);
using Routine = void (*)();
Routine LookupRoutine(const VarString& name);
double CallRoutineByName(const VarString& name);

}  // namespace corvid
