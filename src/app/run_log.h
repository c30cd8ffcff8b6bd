// The run log: ErrorLog.txt in the temporary folder, deleted at start-up and then only
// appended to, one CR LF line at a time.
#pragma once

#include <string>

namespace corvid {

// $TMPDIR/ErrorLog.txt, or /tmp/ErrorLog.txt when TMPDIR is unset.
std::string RunLogPath();
void DeleteRunLog();

}  // namespace corvid
