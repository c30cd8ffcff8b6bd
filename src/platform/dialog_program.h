// Running a helper program that answers on its standard output, such as the desktop's file
// dialog: started without a shell from an argument vector, so no text handed to it (a
// filter, a folder name) is ever read as a command.
#pragma once

#include <string>
#include <vector>

namespace corvid::platform {

struct DialogProgramResult {
    bool started = false;  // false when the program could not be started (not on PATH)
    int exitCode = 0;      // the exit status, or 128 + the signal number that ended it
    std::string output;    // everything it wrote to standard output
};

// Runs arguments[0], searched on PATH when it has no slash, with the other words as its
// arguments, and waits for it to end. Its environment is this process's with the entries of
// `environment` ("NAME=value") set over it. Standard output is captured; standard input and
// error are shared with this process, and no other descriptor is passed on.
DialogProgramResult RunDialogProgram(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment);

}  // namespace corvid::platform
