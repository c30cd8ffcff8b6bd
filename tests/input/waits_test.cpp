// The key and click waits under real X key and mouse events, in a program of its own that
// waits round after round and says when each wait returns. Events that must not end a
// wait are sent first; the one that must comes last, so a wait ended too early shows as
// one return too many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_probe.h"

namespace corvid::testing {
namespace {

TEST(WaitForKey, EnteredWithAKeyHeldWaitsForANewPressAndIgnoresKeysWithoutCharacters) {
    InputProbe probe("wait-key");
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("hold a key", false));
    probe.display().KeyDown("k");
    ASSERT_TRUE(probe.AwaitLine("held k", false));
    ASSERT_TRUE(probe.AwaitLine("waiting 1", false));
    InputProbe::Settle(std::chrono::milliseconds(800));  // held on, into the key repeat
    probe.display().KeyUp("k");
    InputProbe::Settle();
    // Keys that type nothing, each held a moment; Escape too, since the probe does not
    // allow it to end the program.
    for (const char* key : {"Shift_L", "Shift_R", "Control_L", "Left", "F2", "Escape"}) {
        probe.display().KeyDown(key);
        InputProbe::Settle(std::chrono::milliseconds(150));
        probe.display().KeyUp(key);
        InputProbe::Settle(std::chrono::milliseconds(150));
    }
    EXPECT_TRUE(probe.AwaitLine("hook in wait 1")) << "the wait handles window events meanwhile";
    EXPECT_EQ(probe.program().CountLines("returned 1"), 0);

    probe.Tap("j");
    EXPECT_TRUE(probe.AwaitLine("returned 1", false));
    ASSERT_TRUE(probe.AwaitLine("waiting 2", false));
    // The close box ends the program from inside a wait.
    EXPECT_EQ(probe.Close(), 0);
    EXPECT_EQ(probe.program().CountLines("returned 2"), 0) << "the wait ended before the new key";
    EXPECT_EQ(probe.program().CountLines("CRV_ON_QUIT"), 1);
}

TEST(WaitForKey, EscapeEndsTheProgramWhileAllowed) {
    InputProbe probe("wait-key", {{"CORVID_INPUT_ESCAPE", "1"}});
    ASSERT_TRUE(probe.Connect());
    probe.display().KeyDown("k");
    ASSERT_TRUE(probe.AwaitLine("waiting 1", false));
    probe.display().KeyUp("k");
    ASSERT_TRUE(probe.AwaitLine("hook in wait 1"));
    probe.Tap("Escape");
    EXPECT_EQ(probe.program().WaitForExit(), 0);
    EXPECT_EQ(probe.program().CountLines("CRV_ON_QUIT"), 1);
    EXPECT_EQ(probe.program().CountLines("returned 1"), 0);
}

TEST(WaitForMouseButton, EnteredWithAButtonHeldWaitsForItsReleaseThenAWholeClick) {
    InputProbe probe("wait-mouse");
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("hold a button", false));
    probe.display().ButtonDown(1);
    ASSERT_TRUE(probe.AwaitLine("button held", false));
    ASSERT_TRUE(probe.AwaitLine("waiting 1", false));
    InputProbe::Settle();
    probe.display().ButtonUp(1);
    InputProbe::Settle();
    EXPECT_TRUE(probe.AwaitLine("hook in wait 1")) << "the wait handles window events meanwhile";
    probe.display().ButtonDown(3);
    InputProbe::Settle();
    EXPECT_EQ(probe.program().CountLines("returned 1"), 0) << "neither the release nor a new press ends it";
    probe.display().ButtonUp(3);
    EXPECT_TRUE(probe.AwaitLine("returned 1", false)) << "the release of the new press does";

    // A click too quick for any frame to see the button held: left, then middle.
    for (int round = 2; round <= 3; ++round) {
        ASSERT_TRUE(probe.AwaitLine("waiting " + std::to_string(round), false));
        probe.display().Click(round == 2 ? 1 : 2);
        EXPECT_TRUE(probe.AwaitLine("returned " + std::to_string(round), false)) << "round " << round;
    }
    ASSERT_TRUE(probe.AwaitLine("waiting 4", false));
    EXPECT_EQ(probe.Close(), 0);
    EXPECT_EQ(probe.program().CountLines("returned 4"), 0);
}

TEST(WaitForMouseButton, KeepsTheWindowAliveWhileAButtonIsHeld) {
    InputProbe probe("wait-mouse");
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.AwaitLine("hold a button", false));
    probe.display().ButtonDown(1);
    ASSERT_TRUE(probe.AwaitLine("waiting 1", false));
    EXPECT_TRUE(probe.AwaitLine("hook in wait 1"));
    EXPECT_EQ(probe.Close(), 0) << "the close box is handled with the button still down";
    probe.display().ButtonUp(1);
    EXPECT_EQ(probe.program().CountLines("CRV_ON_QUIT"), 1);
}

}  // namespace
}  // namespace corvid::testing
