// Functions of other libraries by name: one load per library whatever the case of its
// name, null for what is missing, and a missing library reported on every attempt.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "corvid/system.h"
#include "support/scratch_folder.h"
#include "system/scoped_environment.h"

namespace {

using corvid::ResolveLibraryFunction;
using corvid::VarString;
using corvid::testing::ReadWholeFile;
using corvid::testing::ScopedEnvironment;
using corvid::testing::ScratchFolder;
using corvid::testing::WriteWholeFile;

using Cosine = double (*)(double);

void* const kStale = reinterpret_cast<void*>(0x1);

TEST(LibraryFunctions, NamesDifferingOnlyInCaseShareOneLoad) {
    void* first = kStale;
    ResolveLibraryFunction("libm.so.6", "cos", first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<Cosine>(first)(0.0), 1.0);

    // No file of these names exists, so only the entry loaded above can answer.
    for (const char* spelling : {"LIBM.so.6", "LibM.SO.6"}) {
        void* again = kStale;
        ResolveLibraryFunction(spelling, "cos", again);
        EXPECT_EQ(again, first) << spelling;
    }
}

TEST(LibraryFunctions, MissingFunctionGivesNull) {
    for (const char* name : {"corvid_no_such_function", "COS", ""}) {
        void* function = kStale;
        ResolveLibraryFunction("libm.so.6", name, function);
        EXPECT_EQ(function, nullptr) << name;
    }
    void* function = kStale;
    ResolveLibraryFunction("libm.so.6", nullptr, function);
    EXPECT_EQ(function, nullptr);
}

class MissingLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWholeFile(scratch / "debugger.txt", "");
    }

    std::string RunLog() { return ReadWholeFile(scratch / "ErrorLog.txt").value_or(""); }
    std::string DebuggerText() { return ReadWholeFile(scratch / "debugger.txt").value_or(""); }

    ScratchFolder scratch;
    ScopedEnvironment runLogFolder{"TMPDIR", scratch.path()};
    ScopedEnvironment debugger{"CORVID_DEBUGGER", scratch / "debugger.txt"};
};

TEST_F(MissingLibrary, GivesNullAndIsReportedOnEveryAttempt) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        void* function = kStale;
        ResolveLibraryFunction("libCorvid-Missing-4711.so", "cos", function);
        EXPECT_EQ(function, nullptr);
    }
    void* function = kStale;
    ResolveLibraryFunction("", "cos", function);  // would otherwise name the program itself
    EXPECT_EQ(function, nullptr);

    EXPECT_EQ(RunLog(),
              "DECLARE module not found: libcorvid-missing-4711.so\r\n"
              "DECLARE module not found: libcorvid-missing-4711.so\r\n"
              "DECLARE module not found: \r\n");
    EXPECT_EQ(DebuggerText(),
              "TXDECLARE module not found: libcorvid-missing-4711.so\n"
              "TXDECLARE module not found: libcorvid-missing-4711.so\n"
              "TXDECLARE module not found: \n");
}

TEST_F(MissingLibrary, IsTriedAgainOnceItExists) {
    // The name has capitals and its file exists only in that spelling: the load must use
    // the name as given, not the lower-cased key.
    const std::string library = scratch / "LibLate.so";
    void* function = kStale;
    ResolveLibraryFunction(library.c_str(), "cos", function);
    EXPECT_EQ(function, nullptr);

    Dl_info mathLibrary{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<Cosine>(&std::cos)), &mathLibrary), 0);
    ASSERT_EQ(symlink(mathLibrary.dli_fname, library.c_str()), 0);

    ResolveLibraryFunction(library.c_str(), "cos", function);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(reinterpret_cast<Cosine>(function)(0.0), 1.0);
    std::string lowerCased = library;
    for (char& c : lowerCased) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(RunLog(), "DECLARE module not found: " + lowerCased + "\r\n") << "only the first attempt is logged";
}

}  // namespace
