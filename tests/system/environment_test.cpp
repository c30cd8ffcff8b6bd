// Reading and setting environment variables: values set here are read back, reach the
// programs this process starts, and the whole environment lists every entry once.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "corvid/system.h"
#include "system/scoped_environment.h"

namespace {

using corvid::GetEnvironment;
using corvid::SetEnvironment;
using corvid::VarString;
using corvid::testing::ScopedEnvironment;

// Whether a started program sees the variable (printenv ends with 1 when it is not set).
bool ChildSees(const char* name) {
    VarString commandLine = VarString("printenv ") + name;
    double exitCode = -1;
    EXPECT_EQ(corvid::RunProgram(commandLine, 1, 0, exitCode), 1);
    return exitCode == 0;
}

TEST(Environment, SetValueIsReadBackAndInheritedAndAnEmptyValueRemovesIt) {
    ScopedEnvironment restore("CORVID_ENV_PROBE", std::nullopt);
    EXPECT_STREQ(GetEnvironment("CORVID_ENV_PROBE").c_str(), "");
    EXPECT_FALSE(ChildSees("CORVID_ENV_PROBE"));

    SetEnvironment("CORVID_ENV_PROBE", "first value=with equals");
    EXPECT_STREQ(GetEnvironment("CORVID_ENV_PROBE").c_str(), "first value=with equals");
    EXPECT_TRUE(ChildSees("CORVID_ENV_PROBE"));
    SetEnvironment("CORVID_ENV_PROBE", "second");
    EXPECT_STREQ(GetEnvironment("CORVID_ENV_PROBE").c_str(), "second");

    SetEnvironment("CORVID_ENV_PROBE", "");
    EXPECT_EQ(getenv("CORVID_ENV_PROBE"), nullptr);
    EXPECT_FALSE(ChildSees("CORVID_ENV_PROBE"));
}

TEST(Environment, NamesThatCannotBeVariablesReadEmptyAndSetNothing) {
    ScopedEnvironment variable("CORVID_ENV_PROBE", "plain");
    // "CORVID_ENV_PROBE=p" must not find the variable by its value's first letters.
    EXPECT_STREQ(GetEnvironment("CORVID_ENV_PROBE=p").c_str(), "");
    SetEnvironment("CORVID_ENV_PROBE=x", "y");
    EXPECT_STREQ(GetEnvironment("CORVID_ENV_PROBE").c_str(), "plain");
    const std::string before = GetEnvironment("").c_str();
    SetEnvironment("", "nothing");
    EXPECT_EQ(GetEnvironment("").c_str(), before);
}

TEST(Environment, EmptyNameListsEveryEntryEachEndedByALineFeed) {
    ScopedEnvironment variable("CORVID_ENV_LISTED", "listed value");
    std::string expected;
    for (char** entry = environ; *entry != nullptr; ++entry) expected += std::string(*entry) + "\n";
    const std::string all = GetEnvironment("").c_str();
    EXPECT_EQ(all, expected);
    EXPECT_NE(all.find("\nCORVID_ENV_LISTED=listed value\n"), std::string::npos);
}

}  // namespace
