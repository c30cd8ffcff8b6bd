// The two-letter language code a program gets for the user's language. Programs of this
// runtime were written against numeric language identifiers (primary language in the low
// ten bits, sublanguage above), so the user's locale is first turned into the identifier
// of the same language and country, and the identifier into the code the programs expect.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/platform_facts.h"

namespace corvid {
namespace {

// A locale's language (with its script modifier, when it picks another identifier) and
// territory; an empty territory is the language's entry when no listed territory matches.
struct LocaleIdentifier {
    // Lower-case language code, or language plus "@" and a script modifier such as "sr@latin"; it
    // is compared with the lower-cased language that LanguageIdentifierForLocale builds.
    std::string_view language;
    // Upper-case territory, compared with the upper-cased territory of the locale; an empty value
    // marks the language's fallback row.
    std::string_view territory;
    uint16_t identifier;
};

// For a plain language, the first row whose language and territory both match is returned at once,
// so with no territory the fallback row answers. Scripted rows are found only by a separate search
// on the "language@modifier" key.
constexpr LocaleIdentifier kLocaleIdentifiers[] = {
    {"ar", "", 0x0401},   {"ar", "SA", 0x0401}, {"ar", "IQ", 0x0801}, {"ar", "EG", 0x0C01},
    {"ar", "LY", 0x1001}, {"ar", "DZ", 0x1401}, {"ar", "MA", 0x1801}, {"ar", "TN", 0x1C01},
    {"ar", "OM", 0x2001}, {"ar", "YE", 0x2401}, {"ar", "SY", 0x2801}, {"ar", "JO", 0x2C01},
    {"ar", "LB", 0x3001}, {"ar", "KW", 0x3401}, {"ar", "AE", 0x3801}, {"ar", "BH", 0x3C01},
    {"ar", "QA", 0x4001},
    {"bg", "", 0x0402},
    {"ca", "", 0x0403},
    {"zh", "", 0x0804},   {"zh", "TW", 0x0404}, {"zh", "CN", 0x0804}, {"zh", "HK", 0x0C04},
    {"zh", "SG", 0x1004}, {"zh", "MO", 0x1404},
    {"cs", "", 0x0405},
    {"da", "", 0x0406},
    {"de", "", 0x0407},   {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},
    {"el", "", 0x0408},
    {"en", "", 0x0409},   {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "JM", 0x2009},
    {"en", "BZ", 0x2809}, {"en", "TT", 0x2C09}, {"en", "ZW", 0x3009}, {"en", "PH", 0x3409},
    {"en", "IN", 0x4009}, {"en", "MY", 0x4409}, {"en", "SG", 0x4809},
    {"es", "", 0x0C0A},   {"es", "MX", 0x080A}, {"es", "GT", 0x100A}, {"es", "CR", 0x140A},
    {"es", "PA", 0x180A}, {"es", "DO", 0x1C0A}, {"es", "VE", 0x200A}, {"es", "CO", 0x240A},
    {"es", "PE", 0x280A}, {"es", "AR", 0x2C0A}, {"es", "EC", 0x300A}, {"es", "CL", 0x340A},
    {"es", "UY", 0x380A}, {"es", "PY", 0x3C0A}, {"es", "BO", 0x400A}, {"es", "SV", 0x440A},
    {"es", "HN", 0x480A}, {"es", "NI", 0x4C0A}, {"es", "PR", 0x500A}, {"es", "US", 0x540A},
    {"fi", "", 0x040B},
    {"fr", "", 0x040C},   {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C}, {"fr", "MC", 0x180C},
    {"he", "", 0x040D},   {"iw", "", 0x040D},
    {"hu", "", 0x040E},
    {"is", "", 0x040F},
    {"it", "", 0x0410},   {"it", "CH", 0x0810},
    {"ja", "", 0x0411},
    {"ko", "", 0x0412},
    {"nl", "", 0x0413},   {"nl", "BE", 0x0813},
    {"nb", "", 0x0414},   {"no", "", 0x0414},   {"nn", "", 0x0814},
    {"pl", "", 0x0415},
    {"pt", "", 0x0416},   {"pt", "PT", 0x0816},
    {"ro", "", 0x0418},   {"ro", "MD", 0x0818},
    {"ru", "", 0x0419},   {"ru", "MD", 0x0819},
    {"hr", "", 0x041A},   {"hr", "BA", 0x101A},
    {"sr", "", 0x0C1A},   {"sr@latin", "", 0x081A},
    {"sk", "", 0x041B},
    {"sq", "", 0x041C},
    {"sv", "", 0x041D},   {"sv", "FI", 0x081D},
    {"th", "", 0x041E},
    {"tr", "", 0x041F},
    {"ur", "", 0x0420},   {"ur", "IN", 0x0820},
    {"id", "", 0x0421},   {"in", "", 0x0421},
    {"uk", "", 0x0422},
    {"be", "", 0x0423},
    {"sl", "", 0x0424},
    {"et", "", 0x0425},
    {"lv", "", 0x0426},
    {"lt", "", 0x0427},
    {"fa", "", 0x0429},
    {"vi", "", 0x042A},
    {"hy", "", 0x042B},
    {"az", "", 0x042C},   {"az@cyrillic", "", 0x082C},
    {"eu", "", 0x042D},
    {"mk", "", 0x042F},
    {"af", "", 0x0436},
    {"ka", "", 0x0437},
    {"fo", "", 0x0438},
    {"hi", "", 0x0439},
    {"ms", "", 0x043E},   {"ms", "BN", 0x083E},
    {"kk", "", 0x043F},
    {"ky", "", 0x0440},
    {"sw", "", 0x0441},
    {"uz", "", 0x0443},   {"uz@cyrillic", "", 0x0843},
    {"tt", "", 0x0444},
    {"bn", "", 0x0445},   {"bn", "BD", 0x0845},
    {"pa", "", 0x0446},
    {"gu", "", 0x0447},
    {"or", "", 0x0448},
    {"ta", "", 0x0449},
    {"te", "", 0x044A},
    {"kn", "", 0x044B},
    {"ml", "", 0x044C},
    {"as", "", 0x044D},
    {"mr", "", 0x044E},
    {"sa", "", 0x044F},
    {"mn", "", 0x0450},
    {"gl", "", 0x0456},
    {"kok", "", 0x0457},
    {"syr", "", 0x045A},
    {"dv", "", 0x0465},
};

// Identifiers that share one code. Ranges run in steps of 0x400, one step per sublanguage.
struct IdentifierRange {
    // The range holds an identifier only if it lies between first and last and is a whole number
    // of 0x400 steps from first.
    uint16_t first;
    uint16_t last;
    const char* code;
};

// Checked in order before kIdentifierCodes; the first range that holds the identifier decides the
// code.
constexpr IdentifierRange kIdentifierRanges[] = {
    {0x0401, 0x4001, "AR"}, {0x040A, 0x500A, "ES"}, {0x0809, 0x3409, "EN"},
    {0x040C, 0x180C, "FR"}, {0x0407, 0x1407, "DE"},
};

// One identifier with its own upper-case code.
struct IdentifierCode {
    uint16_t identifier;
    const char* code;
};

// Searched only when no range matched; the first row with an equal identifier gives the code.
constexpr IdentifierCode kIdentifierCodes[] = {
    {0x0C04, "ZH"}, {0x1004, "ZH"}, {0x1404, "ZH"}, {0x0404, "CH"}, {0x0804, "CH"},
    {0x0409, "UK"}, {0x0422, "UK"},
    {0x0410, "IT"}, {0x0810, "IT"}, {0x0413, "NL"}, {0x0813, "NL"}, {0x0414, "NO"}, {0x0814, "NO"},
    {0x0416, "PT"}, {0x0816, "PT"}, {0x041D, "SV"}, {0x081D, "SV"}, {0x0420, "UR"}, {0x0820, "UR"},
    {0x0427, "LT"}, {0x0827, "LT"}, {0x042C, "AZ"}, {0x082C, "AZ"}, {0x0423, "BE"}, {0x0445, "BE"},
    {0x0437, "KA"}, {0x044B, "KA"}, {0x043E, "MS"}, {0x083E, "MS"}, {0x0443, "UZ"}, {0x0843, "UZ"},
    {0x044C, "MA"}, {0x044E, "MA"}, {0x081A, "SR"}, {0x0C1A, "SR"},
    {0x0402, "BG"}, {0x0403, "CA"}, {0x0405, "CS"}, {0x0406, "DA"}, {0x0408, "EL"}, {0x040B, "FI"},
    {0x040D, "HE"}, {0x040E, "HU"}, {0x040F, "IS"}, {0x0411, "JP"}, {0x0412, "KO"}, {0x0415, "PL"},
    {0x0418, "RO"}, {0x0419, "RU"}, {0x041A, "HR"}, {0x041B, "SK"}, {0x041C, "SQ"}, {0x041E, "TH"},
    {0x041F, "TR"}, {0x0421, "IN"}, {0x0424, "SL"}, {0x0425, "ET"}, {0x0426, "LV"}, {0x0429, "FA"},
    {0x042A, "VI"}, {0x042B, "HY"}, {0x042D, "EU"}, {0x042F, "MK"}, {0x0436, "AF"}, {0x0438, "FO"},
    {0x0439, "HI"}, {0x043F, "KK"}, {0x0440, "KY"}, {0x0441, "SW"}, {0x0444, "TT"}, {0x0446, "PA"},
    {0x0447, "GU"}, {0x0448, "OR"}, {0x0449, "TA"}, {0x044A, "TE"}, {0x044D, "AS"}, {0x044F, "SA"},
    {0x0450, "MO"}, {0x0456, "GL"}, {0x0457, "KN"}, {0x045A, "SY"}, {0x0465, "DI"},
};

// The modifiers that choose a script, and with it another identifier.
bool IsScriptModifier(std::string_view modifier) { return modifier == "latin" || modifier == "cyrillic"; }

}  // namespace

// Takes the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty. An empty string comes
// back when none is, and it later yields identifier 0.
std::string UserLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

// Parses the locale from the right: the "@modifier", then the ".codeset", then the territory after
// "_". Returns 0 when the language is in no row, for example "C" or "POSIX". For example,
// "de_AT.UTF-8" drops ".UTF-8", splits into "de" and "AT", and matches the row giving 0x0C07.
uint16_t LanguageIdentifierForLocale(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    std::string_view modifier;
    if (size_t at = localeName.find('@'); at != std::string_view::npos) {
        modifier = localeName.substr(at + 1);
        localeName = localeName.substr(0, at);
    }
    // Only "." is looked for, after "@" is gone, so a codeset never ends up in the territory.
    if (size_t dot = localeName.find('.'); dot != std::string_view::npos) localeName = localeName.substr(0, dot);
    std::string language;
    std::string territory;
    const size_t underscore = localeName.find('_');
    // With no underscore, substr(0, npos) takes the whole name as the language and the territory
    // stays empty.
    for (char c : localeName.substr(0, underscore)) {
        // The cast to unsigned char keeps tolower defined for bytes above 0x7F.
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (underscore != std::string_view::npos) {
        for (char c : localeName.substr(underscore + 1)) {
            territory += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    // Only "latin" and "cyrillic" change the lookup, so "sr_RS@latin" gives 0x081A. Any other
    // modifier, or a script with no row, falls through to the plain-language search.
    if (IsScriptModifier(modifier)) {
        const std::string scripted = language + "@" + std::string(modifier);
        for (const LocaleIdentifier& entry : kLocaleIdentifiers) {
            if (entry.language == scripted) return entry.identifier;
        }
    }
    uint16_t languageDefault = 0;
    for (const LocaleIdentifier& entry : kLocaleIdentifiers) {
        if (entry.language != language) continue;
        // An exact territory match wins over the fallback even when the fallback row comes first,
        // as "ar" before "ar","IQ" does.
        if (entry.territory == territory) return entry.identifier;
        // An unknown territory such as "de_XX" keeps the fallback, 0x0407.
        if (entry.territory.empty()) languageDefault = entry.identifier;
    }
    // Still 0 when no row has this language at all.
    return languageDefault;
}

// For an identifier that neither table holds, 0 included, the result is "us". For example, 0x080A
// is 0x400 above 0x040A and within the ES range, so "ES" is found and returned as "es".
std::string LanguageCodeForIdentifier(uint16_t identifier) {
    const char* code = nullptr;
    for (const IdentifierRange& range : kIdentifierRanges) {
        // The modulo keeps out identifiers inside a range's span but of another primary language.
        // For example, 0x0402 lies between 0x0401 and 0x4001, yet is 1 above 0x0401, so it misses
        // "AR" and reaches the single codes as "BG".
        if (identifier >= range.first && identifier <= range.last && (identifier - range.first) % 0x400 == 0) {
            code = range.code;
            break;
        }
    }
    // The break at the top of each pass stops the search after the first match. It also skips the
    // whole table when a range already set the code.
    for (const IdentifierCode& entry : kIdentifierCodes) {
        if (code != nullptr) break;
        if (entry.identifier == identifier) code = entry.code;
    }
    if (code == nullptr) return "us";
    std::string lower;
    // Codes are stored upper-case and handed back lower-cased, e.g. "JP" becomes "jp".
    for (const char* c = code; *c != '\0'; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // English outside the list of single identifiers reads as "us".
    return lower == "en" ? "us" : lower;
}

}  // namespace corvid
