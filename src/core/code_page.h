// Text is bytes in the Windows-1252 code page, the one programs and their 256-glyph fonts
// were made for; the desktop speaks UTF-8. These convert between the two.
#pragma once

#include <string>
#include <string_view>

namespace corvid {

bool IsValidUtf8(std::string_view text);
std::string Windows1252ToUtf8(std::string_view text);
// UTF-8 from the desktop as Windows-1252 bytes; a character the code page lacks, or a byte
// that is not UTF-8, becomes `unmappable`.
std::string Utf8ToWindows1252(std::string_view text, char unmappable);
// Text shown by the desktop: UTF-8 kept as it is, anything else read as Windows-1252.
std::string DisplayText(std::string_view text);

}  // namespace corvid
