// How a one-text command line becomes the program and its arguments: quotes group words,
// backslashes are plain characters, nothing is read the way a shell would read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"

namespace {

struct SplitCase {
    const char* commandLine;
    std::vector<std::string> words;
};

TEST(CommandLineWords, SplitLikeAWindowsCommandLine) {
    const SplitCase cases[] = {
        {"", {}},
        {" \t  ", {}},
        {"prog", {"prog"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"sh -c \"exit 7\"", {"sh", "-c", "exit 7"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog \"unclosed quote", {"prog", "unclosed quote"}},
        {"C:\\Games\\tool.exe \"dir\\\" x", {"C:\\Games\\tool.exe", "dir\\", "x"}},
        {"echo $HOME;rm `x` | y > z", {"echo", "$HOME;rm", "`x`", "|", "y", ">", "z"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(corvid::platform::SplitCommandLine(c.commandLine), c.words) << "command line: " << c.commandLine;
    }
}

}  // namespace
