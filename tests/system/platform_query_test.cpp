// The keyed platform query without a GL context: key matching, the machine identifier, the
// clock, the build stamp, the language code, the documents and temporary folders and the
// battery, each read from the real environment and real files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <regex>
#include <string>

#include "corvid/system.h"
#include "support/scratch_folder.h"
#include "system/platform_facts.h"
#include "system/scoped_environment.h"

namespace {

using corvid::QueryPlatform;
using corvid::VarString;
using corvid::testing::ScopedEnvironment;
using corvid::testing::ScratchFolder;
using corvid::testing::WriteWholeFile;

// Builds a std::string from the answer before the temporary VarString is destroyed at the end of
// the statement, so callers can store the text and compare it with ==.
std::string Query(const char* key) { return QueryPlatform(key).c_str(); }

// std::regex_match must match the whole text, so each pattern below fixes the exact form and
// allows no extra characters before or after it.
bool Matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

TEST(QueryPlatform, KeysMatchInAnyCaseAndUnknownKeysGiveNoData) {
    // Keys whose answer cannot change between two calls.
    for (const char* key : {"DEVICE", "HOSTID", "COMPILED", "ID", "TEMP", "LOCALE"}) {
        // Each stable key is asked in three spellings: as written, all lower case, and lower case
        // with the first letter restored. For example "HOSTID" also becomes "hostid" and "Hostid",
        // and all three answers must be equal.
        std::string lower = key;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string mixed = lower;
        mixed[0] = key[0];
        // The char is cast to unsigned char before std::tolower, so a negative char value cannot
        // reach it.
        EXPECT_EQ(Query(lower.c_str()), Query(key)) << key;
        EXPECT_EQ(Query(mixed.c_str()), Query(key)) << key;
        EXPECT_NE(Query(key), "NO_DATA") << key;
    }
    // The key is kept in a named VarString rather than a literal, so the check after the query can
    // see whether QueryPlatform altered the caller's text, for example by folding its case.
    VarString key = "time";
    EXPECT_TRUE(Matches(QueryPlatform(key).c_str(), R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"));
    EXPECT_STREQ(key.c_str(), "time");  // the caller's key is left as it was

    // The empty key is a valid query and answers with the platform name, not NO_DATA.
    EXPECT_EQ(Query(""), "LINUX");
    EXPECT_EQ(Query("DEVICE"), "DESKTOP");
    // Each unknown key is a near miss of a real one: longer (BATTERIES), extended (IDX), a prefix
    // without the colon (GLEX), or padded with a space (" ID", "TIME "). This shows that keys must
    // match whole and are not trimmed.
    for (const char* unknown : {"BATTERIES", "IDX", " ID", "GLEX", "WIN32", "TIME "}) {
        EXPECT_EQ(Query(unknown), "NO_DATA") << unknown;
    }
}

TEST(QueryPlatform, IdentifierIsEightUpperCaseHexDigitsTheSameOnEveryCall) {
    const std::string id = Query("id");
    // The pattern allows upper-case hex digits only, and exactly eight of them.
    EXPECT_TRUE(Matches(id, "[0-9A-F]{8}")) << id;
    EXPECT_EQ(Query("ID"), id);
    // The keyed query and the direct call must give the same text, so the identifier comes from
    // one source.
    EXPECT_EQ(corvid::MachineIdentifierText(), id);
    // Bytes in memory order, least significant first.
    EXPECT_EQ(corvid::LittleEndianHexText(0x12AB34CDu), "CD34AB12");
    // Every byte gives two zero-padded digits, so 0x0000000F keeps its leading zero as "0F" and is
    // followed by three "00" bytes.
    EXPECT_EQ(corvid::LittleEndianHexText(0x0000000Fu), "0F000000");
}

TEST(QueryPlatform, TimeIsTheLocalClockWithTwoDigitFields) {
    // std::tm counts years from 1900 and months from 0, so tm_year 107 and tm_mon 2 must print as
    // 2007 and 03. Fields below ten, such as 4, 5, 6 and 9, must gain a leading zero.
    std::tm sample {};
    sample.tm_year = 2007 - 1900;
    sample.tm_mon = 2;
    sample.tm_mday = 4;
    sample.tm_hour = 5;
    sample.tm_min = 6;
    sample.tm_sec = 9;
    EXPECT_EQ(corvid::DateTimeText(sample), "2007-03-04 05:06:09");

    // Read the clock on both sides of the query; the answer is one of the two.
    auto localText = [] {
        std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        return corvid::DateTimeText(local);
    };
    const std::string before = localText();
    const std::string answer = Query("TIME");
    const std::string after = localText();
    // If the clock crosses a second boundary during the query, the answer matches the later
    // reading. If it does not, the answer matches the earlier one, so the test does not depend on
    // timing.
    EXPECT_TRUE(answer == before || answer == after) << answer;
}

TEST(QueryPlatform, CompiledAndHostIdHaveTheirFixedForms) {
    // The day field starts with a space or a digit 1 to 3, so days 1 to 9 are padded with a space
    // ("Mar  4"). A hyphen, not a space, joins the year to the time.
    EXPECT_TRUE(Matches(Query("COMPILED"), R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d \d{4}-\d\d:\d\d:\d\d)"))
        << Query("COMPILED");
    EXPECT_TRUE(Matches(Query("HOSTID"), "[0-9A-F]{8}")) << Query("HOSTID");
}

TEST(QueryPlatform, TempFallsBackFromTempToTmpdirToTmp) {
    struct Case {
        std::optional<std::string> temp;
        std::optional<std::string> tmpdir;
        const char* expected;
    };
    // An empty variable counts as unset. With TEMP="" and TMPDIR set, the answer is TMPDIR; with
    // both empty, it is /tmp.
    const Case cases[] = {
        {"/data/temp", "/data/tmpdir", "/data/temp"},
        {std::nullopt, "/data/tmpdir", "/data/tmpdir"},
        {"", "/data/tmpdir", "/data/tmpdir"},
        {std::nullopt, std::nullopt, "/tmp"},
        {"", "", "/tmp"},
    };
    for (const Case& c : cases) {
        // Both variables are set for this case only and restored when the iteration ends, so one
        // case never sees the previous case's values.
        ScopedEnvironment temp("TEMP", c.temp);
        ScopedEnvironment tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(Query("TEMP"), c.expected) << c.temp.value_or("(unset)") << " " << c.tmpdir.value_or("(unset)");
    }
}

TEST(QueryPlatform, LocaleGivesTheLanguageCodeOfTheUsersLanguage) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The encoding suffix and the @modifier are ignored (sr_RS@latin gives sr). Unknown languages,
    // C, POSIX and C.UTF-8 give "us". The same language can map to different codes by territory,
    // as zh_HK against zh_TW, or es_US against es_MX.
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"},      {"en_US.UTF-8", "uk"}, {"en_GB.UTF-8", "us"},
        {"en_AU", "us"},       {"uk_UA.UTF-8", "uk"}, {"fr_CA.UTF-8", "fr"}, {"fr_FR", "fr"},
        {"zh_TW.UTF-8", "ch"}, {"zh_CN", "ch"},       {"zh_HK", "zh"},       {"pt_BR.UTF-8", "pt"},
        {"pt_PT", "pt"},       {"ja_JP.UTF-8", "jp"}, {"es_MX", "es"},       {"es_US", "us"},
        {"ar_QA", "ar"},       {"sr_RS", "sr"},       {"sr_RS@latin", "sr"}, {"hr_HR", "hr"},
        {"nb_NO", "no"},       {"nn_NO", "no"},       {"bn_IN", "be"},       {"id_ID", "in"},
        {"kok_IN", "kn"},      {"xx_YY.UTF-8", "us"}, {"C", "us"},           {"POSIX", "us"},
        {"C.UTF-8", "us"},
    };
    // LC_MESSAGES and LANG are cleared for the whole test, so only the LC_ALL value of each case
    // decides the answer.
    ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    ScopedEnvironment lang("LANG", std::nullopt);
    for (const Case& c : cases) {
        ScopedEnvironment all("LC_ALL", c.locale);
        EXPECT_EQ(Query("LOCALE"), c.code) << c.locale;
    }
}

TEST(QueryPlatform, LocaleTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        std::optional<std::string> all, messages, lang;
        const char* code;
    };
    // The third case sets LC_ALL and LC_MESSAGES to "" and expects LANG's "it", so empty variables
    // are skipped like unset ones. With nothing set, the answer is "us".
    const Case cases[] = {
        {"fr_FR", "de_DE", "it_IT", "fr"},
        {std::nullopt, "de_DE", "it_IT", "de"},
        {"", "", "it_IT", "it"},
        {std::nullopt, std::nullopt, std::nullopt, "us"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment all("LC_ALL", c.all);
        ScopedEnvironment messages("LC_MESSAGES", c.messages);
        ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(Query("LOCALE"), c.code) << c.code;
    }
}

TEST(LanguageCode, IdentifierTableFollowsItsRangesAndSingleEntries) {
    struct Case {
        uint16_t identifier;
        const char* code;
    };
    // Paired entries such as 0x0401 and 0x4001 (both "ar") check both ends of a range. 0x4401,
    // just past it, falls back to "us", as do 0x0000 and 0x0417.
    const Case cases[] = {
        {0x0401, "ar"}, {0x4001, "ar"}, {0x4401, "us"}, {0x0402, "bg"}, {0x040A, "es"}, {0x500A, "es"},
        {0x0409, "uk"}, {0x0422, "uk"}, {0x0809, "us"}, {0x3409, "us"}, {0x0C04, "zh"}, {0x0404, "ch"},
        {0x0804, "ch"}, {0x0407, "de"}, {0x1407, "de"}, {0x1807, "us"}, {0x180C, "fr"}, {0x1C0C, "us"},
        {0x0445, "be"}, {0x044B, "ka"}, {0x044E, "ma"}, {0x0C1A, "sr"}, {0x0465, "di"}, {0x0000, "us"},
        {0x0417, "us"},
    };
    // std::hex makes a failure print the identifier in the same hex form as the table.
    for (const Case& c : cases) EXPECT_EQ(corvid::LanguageCodeForIdentifier(c.identifier), c.code) << std::hex << c.identifier;
}

TEST(QueryPlatform, DocumentsComesFromUserDirsThenTheDocumentsFolderElseNoData) {
    ScratchFolder home;
    ScratchFolder config;
    // HOME and XDG_CONFIG_HOME point into scratch folders, so the test never reads the real user's
    // configuration or Documents folder.
    ScopedEnvironment homeVariable("HOME", home.path());
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", config.path());

    EXPECT_EQ(Query("DOCUMENTS"), "NO_DATA");  // nothing configured, no ~/Documents

    ASSERT_EQ(mkdir((home / "Documents").c_str(), 0700), 0);
    EXPECT_EQ(Query("DOCUMENTS"), home / "Documents");

    // Comment lines and other keys are skipped, $HOME is replaced with HOME's value, and the space
    // inside the quoted value is kept.
    WriteWholeFile(config / "user-dirs.dirs",
                   "# written by the desktop\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Meine Dokumente\"\n");
    EXPECT_EQ(Query("DOCUMENTS"), home / "Meine Dokumente");

    // Backslash-escaped quotes inside the value are unescaped, and the trailing slash is dropped:
    // /srv/shared \"docs\"/ becomes /srv/shared "docs".
    WriteWholeFile(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/shared \\\"docs\\\"/\"\n");
    EXPECT_EQ(Query("DOCUMENTS"), "/srv/shared \"docs\"");

    // An entry that is neither absolute nor under $HOME is not valid: the fallback applies.
    WriteWholeFile(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n");
    // The Documents folder made earlier still exists, so the fallback answers with it rather than
    // NO_DATA.
    EXPECT_EQ(Query("DOCUMENTS"), home / "Documents");
}

TEST(BatteryPercent, MeanOfPresentBatteriesCappedAtOneHundredElseFull) {
    ScratchFolder supplies;
    auto addSupply = [&](const std::string& name, const std::string& type, const std::string& capacity,
                         const std::string& present) {
        ASSERT_EQ(mkdir((supplies / name).c_str(), 0700), 0);
        WriteWholeFile(supplies / name + "/type", type + "\n");
        if (!capacity.empty()) WriteWholeFile(supplies / name + "/capacity", capacity + "\n");
        if (!present.empty()) WriteWholeFile(supplies / name + "/present", present + "\n");
    };
    // A supply folder that does not exist counts as having no battery and reads as full.
    EXPECT_EQ(corvid::BatteryPercent(supplies / "missing"), 100);
    addSupply("AC", "Mains", "", "");
    EXPECT_EQ(corvid::BatteryPercent(supplies.path()), 100);  // mains only: no battery
    addSupply("BAT0", "Battery", "40", "1");
    EXPECT_EQ(corvid::BatteryPercent(supplies.path()), 40);
    addSupply("BAT1", "Battery", "81", "");
    // BAT1 has no present file and still counts. The mean of 40 and 81 is 60.5 and becomes 60, so
    // the result is rounded down.
    EXPECT_EQ(corvid::BatteryPercent(supplies.path()), 60);
    addSupply("BAT2", "Battery", "99", "0");  // an empty bay
    // BAT2 is skipped because present is 0, and BAT3 is skipped because its capacity is not a
    // number, so the mean stays 60.
    addSupply("BAT3", "Battery", "unknown", "1");
    EXPECT_EQ(corvid::BatteryPercent(supplies.path()), 60);

    ScratchFolder overcharged;
    ASSERT_EQ(mkdir((overcharged / "BAT0").c_str(), 0700), 0);
    WriteWholeFile(overcharged / "BAT0/type", "Battery\n");
    WriteWholeFile(overcharged / "BAT0/capacity", "104\n");
    // A capacity of 104 is capped to 100.
    EXPECT_EQ(corvid::BatteryPercent(overcharged.path()), 100);

    // The real machine may or may not have a battery, so only the form and the range of its answer
    // are checked.
    const std::string real = Query("BATTERY");
    ASSERT_TRUE(Matches(real, R"(\d{1,3})")) << real;
    EXPECT_LE(std::stoi(real), 100);
}

TEST(QueryPlatform, GLEntryPointsAreUnavailableBeforeTheGLContextExists) {
    // Before a GL context exists, every GLEXT query answers "0", even with an empty entry-point
    // name.
    EXPECT_EQ(Query("GLEXT:glActiveTextureARB"), "0");
    EXPECT_EQ(Query("GLEXT:"), "0");
    EXPECT_EQ(corvid::EntryPointOwners("glActiveTextureARB"), "GL_ARB_multitexture");
    // An entry point that no extension owns gives an empty text.
    EXPECT_EQ(corvid::EntryPointOwners("glMadeUpEntryPoint"), "");
}

}  // namespace
