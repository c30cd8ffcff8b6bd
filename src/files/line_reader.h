// Reading one text line from an EngineFile: shared by the channels' line commands and the
// line-file cache, so both split text the same way.
#pragma once

#include <cstddef>
#include <string>

#include "files/engine_file.h"

namespace corvid {

// The longest line read at once; a longer line comes back in pieces of this size.
constexpr size_t kMaxLineLength = 1024;

// Reads the line at the file's position into `line` (without its "\n" and a "\r" directly
// before it; the text ends at a zero byte, as a line of text does) and moves past it. The
// end of the data ends the last line. False when the position is already at or past the end,
// or the file cannot be read.
bool ReadTextLine(EngineFile& file, std::string& line);

}  // namespace corvid
