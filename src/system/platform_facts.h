// The facts behind the platform query, one helper per fact, kept apart from the query's key
// dispatch so each can be checked on its own.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace corvid {

// Whether the current GL context really offers the entry point: the extension it belongs
// to is in the driver's extension string (or the context's version includes it) and its
// address resolves. False while there is no GL context.
bool GLEntryPointAvailable(std::string_view name);

// The extensions or GL versions ("GL_VERSION_1_3") that declare the entry point; empty for
// a name GL does not know.
std::string EntryPointOwners(std::string_view name);

// The machine's identifier as eight upper-case hex digits, the same in every run.
std::string MachineIdentifierText();
// Four bytes in memory order (least significant first), two upper-case hex digits each.
std::string LittleEndianHexText(uint32_t value);

// "YYYY-MM-DD hh:mm:ss".
std::string DateTimeText(const std::tm& time);

// The charge in percent over the batteries listed under a power-supply folder laid out as
// /sys/class/power_supply is; 100 when there is no battery or its charge is unknown.
int BatteryPercent(const std::string& powerSupplyFolder);

// The user's locale name: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty; empty text when none is.
std::string UserLocaleName();
// The language identifier of a locale name such as "de_DE.UTF-8" or "sr_RS@latin" (primary
// language in the low ten bits, sublanguage above); 0 for a language not known here.
uint16_t LanguageIdentifierForLocale(std::string_view localeName);
// The two-letter lower-case code for a language identifier, "us" for an unknown one.
std::string LanguageCodeForIdentifier(uint16_t identifier);

// The user's documents folder, or empty text when there is none.
std::string DocumentsFolder();
// The documents folder a user-dirs file names (XDG_DOCUMENTS_DIR, a quoted path that is
// absolute or starts with $HOME); empty text when the file names none.
std::string DocumentsFolderFromUserDirs(std::string_view fileText, const std::string& home);

}  // namespace corvid
