// What the test programs share: the scenario a test asks for, and lines printed at once so
// the test reading the pipe sees each as soon as it happens.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvid::testing {

// The scenario named by the environment variable, or empty.
inline std::string ScenarioFrom(const char* variable) {
    const char* name = std::getenv(variable);
    return name != nullptr ? name : "";
}

inline void Report(const std::string& line) {
    std::puts(line.c_str());
    std::fflush(stdout);
}

}  // namespace corvid::testing
