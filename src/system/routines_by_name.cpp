// The program's own routines called by name. The compiled program hands the runtime a table
// of (routine, name) pairs ended by a null routine; the runtime's callbacks ("CRV_ON_QUIT"
// and the others) and the program's call-by-name commands both go through it.
#include "corvid/app.h"
#include "corvid/system.h"

namespace corvid {
namespace {

// Fixed for the whole run once installed; null until then, which finds nothing.
const RoutineEntry* installedRoutines = nullptr;

}  // namespace

void InstallRoutineTable(const RoutineEntry* table) { installedRoutines = table; }

// The first entry whose name is exactly the given one, case included.
Routine LookupRoutine(const VarString& name) {
    if (installedRoutines == nullptr) return nullptr;
    for (const RoutineEntry* entry = installedRoutines; entry->routine != nullptr; ++entry) {
        if (entry->name != nullptr && name.view() == entry->name) return entry->routine;
    }
    return nullptr;
}

double CallRoutineByName(const VarString& name) {
    Routine routine = LookupRoutine(name);
    if (routine == nullptr) {
        ReportMissingRoutine(name);
        return 0;
    }
    routine();
    return 1;
}

}  // namespace corvid
