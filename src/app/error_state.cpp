// The process-wide error state: the last error code with the line it was set on, the line
// and module the program reports as it runs, and the short texts for the codes.
#include <cstdio>

#include "corvid/app.h"

namespace corvid {
namespace {

ErrorState g_errors;

const char* ErrorCodeText(int32_t code) {
    switch (code) {
        case 0: return "success";
        case 3: return "no such file";
        case 7: return "out of memory";
        case 9: return "out of bounds";
        case 20: return "out of data";
        default: return "unknown error";
    }
}

}  // namespace

ErrorState& Errors() { return g_errors; }

void SetErrorCode(int32_t code) {
    g_errors.errorLine = g_errors.currentLine;
    g_errors.errorCode = code;
}

void ClearErrorCode() { g_errors.errorCode = 0; }

void SetCurrentLine(int32_t module, int32_t line) {
    g_errors.currentModule = module;
    g_errors.currentLine = line;
}

// "0003 no such file": the code with at least four digits, a blank, its text.
VarString GetLastErrorText() {
    char text[1024];
    std::snprintf(text, sizeof text, "%.4d %s", g_errors.errorCode, ErrorCodeText(g_errors.errorCode));
    return VarString(text);
}

void RaiseFatalError(int32_t code) {
    SetErrorCode(code);
    TerminateProgram();
}

}  // namespace corvid
