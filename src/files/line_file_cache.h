// The line file: one text file held in memory as up to 256 lines, read and written by line
// number. The commands are declared in corvid/files.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvid {

// Makes `path` the held file: nothing happens when it already is. Otherwise the held file is
// written back when it was changed, the lines are cleared, and the new file (looked up like
// every data file) is loaded. 3 with error 3 when it cannot be read (it stays the held path,
// so lines written to it create it on write-back), else 0. An empty path only writes back.
int32_t SelectLineFile(std::string_view path);

}  // namespace corvid
