// The program's own routines by name: exact, case-sensitive lookup in the table the program
// supplies, and the debug text for a name that is missing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "corvid/system.h"
#include "support/scratch_folder.h"
#include "system/scoped_environment.h"

namespace {

using corvid::CallRoutineByName;
using corvid::InstallRoutineTable;
using corvid::LookupRoutine;
using corvid::RoutineEntry;
using corvid::VarString;
using corvid::testing::ReadWholeFile;
using corvid::testing::ScopedEnvironment;
using corvid::testing::ScratchFolder;
using corvid::testing::WriteWholeFile;

// Jump counts its calls, so the test can see that CallRoutineByName actually ran the routine it
// found.
int jumps = 0;
void Jump() { ++jumps; }
void Walk() {}
void SecondJump() {}
void AfterTheEnd() {}

// The table ends at its first null entry, so AfterTheEnd is never found. "Jump" appears twice so
// the lookup's choice between the two entries can be checked.
const RoutineEntry kRoutines[] = {
    {Jump, "Jump"},
    {Walk, "Walk"},
    {SecondJump, "Jump"},
    {nullptr, nullptr},
    {AfterTheEnd, "AfterTheEnd"},
};

TEST(RoutinesByName, LookupIsExactAndCaseSensitive) {
    InstallRoutineTable(kRoutines);
    EXPECT_EQ(LookupRoutine("Jump"), &Jump) << "the first entry of a name wins";
    EXPECT_EQ(LookupRoutine("Walk"), &Walk);
    for (const char* name : {"jump", "JUMP", "Jum", "Jumps", " Jump", "", "AfterTheEnd"}) {
        EXPECT_EQ(LookupRoutine(name), nullptr) << '"' << name << '"';
    }
    // The name carries an embedded NUL. Lookup compares the whole six bytes, so "Jump\0x" does not
    // match "Jump".
    EXPECT_EQ(LookupRoutine(VarString(std::string_view("Jump\0x", 6))), nullptr);

    jumps = 0;
    // CallRoutineByName returns 1 when it found and ran a routine.
    EXPECT_EQ(CallRoutineByName("Jump"), 1);
    EXPECT_EQ(jumps, 1);
}

TEST(RoutinesByName, NothingIsFoundWithoutATable) {
    const RoutineEntry empty[] = {{nullptr, nullptr}};
    // A null table pointer and a table holding only the terminator both find nothing, and a call
    // then returns 0.
    for (const RoutineEntry* table : {static_cast<const RoutineEntry*>(nullptr), empty}) {
        InstallRoutineTable(table);
        EXPECT_EQ(LookupRoutine("Jump"), nullptr);
        EXPECT_EQ(CallRoutineByName("Jump"), 0);
    }
}

TEST(RoutinesByName, MissingNameIsReportedToTheDebuggerExceptForOptionalCallbacks) {
    ScratchFolder scratch;
    const std::string channel = scratch / "debugger.txt";
    WriteWholeFile(channel, "");
    // CORVID_DEBUGGER names the file that receives the debug text, here an emptied scratch file
    // that the test reads back.
    ScopedEnvironment debugger("CORVID_DEBUGGER", channel);
    InstallRoutineTable(kRoutines);

    EXPECT_EQ(CallRoutineByName("CRV_ON_QUIT"), 0);
    EXPECT_EQ(CallRoutineByName("CRV_WIN32_MSG"), 0);
    // Missing CRV_ON_QUIT and CRV_WIN32_MSG routines leave the channel empty. Only other names are
    // reported.
    EXPECT_EQ(ReadWholeFile(channel), "");

    EXPECT_EQ(CallRoutineByName("Missing"), 0);
    EXPECT_EQ(ReadWholeFile(channel), "TXCALLBYNAME \"Missing\" *** failed ***\n");
}

}  // namespace
