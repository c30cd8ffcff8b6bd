// The process environment and the command line as a program reads them. Setting a
// variable changes this process's environment, which the programs it starts inherit.
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "corvid/app.h"
#include "corvid/system.h"

namespace corvid {
namespace {

// A name that cannot be a variable's: empty, or holding "=" or a NUL byte, which would
// make the lookup match a different variable.
bool IsVariableName(std::string_view name) {
    return !name.empty() && name.find('=') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

VarString GetEnvironment(const VarString& name) {
    if (name.empty()) {
        std::string entries;
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            entries += *entry;
            entries += '\n';
        }
        return VarString(std::string_view(entries));
    }
    if (!IsVariableName(name.view())) return VarString();
    const char* value = getenv(name.c_str());
    return VarString(value != nullptr ? value : "");
}

void SetEnvironment(const VarString& name, const VarString& value) {
    if (!IsVariableName(name.view())) return;
    // An empty value removes the variable, as "name=" does for the runtime library's putenv
    // the programs were written against.
    if (value.empty()) {
        unsetenv(name.c_str());
    } else {
        setenv(name.c_str(), value.c_str(), 1);
    }
}

VarString ReadCommandLineText() { return ProcessCommandLine(); }

}  // namespace corvid
