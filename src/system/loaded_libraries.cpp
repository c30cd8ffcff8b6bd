// Functions of other libraries, found by library and function name. Each library is loaded
// once per process and kept until the process ends, because the program may hold the
// function pointers it was given for as long as it runs.
#include <string>
#include <vector>

#include "corvid/app.h"
#include "corvid/core.h"
#include "corvid/system.h"
#include "platform/debugger_channel.h"
#include "platform/process.h"

namespace corvid {
namespace {

// The libraries loaded so far, in load order, each with the lower-cased name it was asked
// for by. Programs name a library in whatever case they like, so the lower-cased name is
// the key; the load itself uses the name as given, as Linux file names are case-sensitive.
// The handles are closed in the process's static clean-up at exit.
class LoadedLibraries {
public:
    LoadedLibraries() = default;
    LoadedLibraries(const LoadedLibraries&) = delete;
    LoadedLibraries& operator=(const LoadedLibraries&) = delete;
    ~LoadedLibraries() {
        for (void* handle : handles_) platform::CloseLibrary(handle);
    }

    // The handle loaded under this lower-cased name, or null.
    void* Find(const VarString& lowerName) const {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i].view() == lowerName.view()) return handles_[i];
        }
        return nullptr;
    }

    void Add(void* handle, const VarString& lowerName) {
        handles_.push_back(handle);
        names_.push_back(lowerName);
    }

private:
    std::vector<void*> handles_;
    std::vector<VarString> names_;
};

LoadedLibraries& Libraries() {
    static LoadedLibraries libraries;
    return libraries;
}

// Library names fold ASCII letters only; other bytes are kept as they are.
VarString LowerCased(const char* text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return VarString(std::string_view(lower));
}

void ReportMissingLibrary(const VarString& lowerName) {
    std::string message = "DECLARE module not found: ";
    message += lowerName.c_str();
    if (platform::DebuggerAttached()) platform::SendToDebugger("TX" + message + "\n");
    WriteRunLog(message.c_str());
}

}  // namespace

void ResolveLibraryFunction(const VarString& libraryName, const char* functionName, void*& function) {
    function = nullptr;
    // The name ends at its terminator both for the key and for the load, so the two agree.
    VarString lowerName = LowerCased(libraryName.c_str());
    LoadedLibraries& libraries = Libraries();
    void* library = libraries.Find(lowerName);
    if (library == nullptr) {
        library = platform::OpenLibrary(libraryName.c_str());
        if (library == nullptr) {
            // Nothing is remembered: the library may be installed by the time of the next call.
            ReportMissingLibrary(lowerName);
            return;
        }
        libraries.Add(library, lowerName);
    }
    function = platform::FindLibraryFunction(library, functionName);
}

}  // namespace corvid
