// Corvid system services: other programs, functions of other libraries, and the program's
// own routines called by name.
#pragma once

#include <cstdint>

#include "corvid/app.h"
#include "corvid/core.h"

namespace corvid {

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
