// Starting the runtime probe (tests/programs/runtime_probe.cpp) for the shell's tests.
#pragma once

#include <map>
#include <string>

#include "support/child_program.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"

namespace corvid::testing {

// The probe running `scenario`, with its run log in `temp`.
inline ChildProgram StartProbe(const ScratchFolder& temp, const std::string& scenario,
                               std::map<std::string, std::string> environment = {},
                               const std::string& workingFolder = "") {
    environment["TMPDIR"] = temp.path();
    environment["CORVID_PROBE_SCENARIO"] = scenario;
    return ChildProgram(TestProgramPath("runtime-probe"), {}, environment, workingFolder);
}

// The probe's window once it has presented its first frame; 0 when it never got there.
inline unsigned long ProbeWindow(ChildProgram& probe, XDisplay& display) {
    if (!probe.WaitForLine("ready")) return 0;
    return display.FindWindow("Probe");
}

}  // namespace corvid::testing
