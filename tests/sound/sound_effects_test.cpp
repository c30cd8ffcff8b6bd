// Effects on a real mixer that writes what it mixes to a file: what a played sound sounds
// like on each side for a pan and volume, how copies take turns, and the slot errors.
#include <gtest/gtest.h>

#include "corvid/app.h"
#include "corvid/sound.h"
#include "sound/channel_gains.h"
#include "sound/sound_fixtures.h"

namespace corvid::testing {
namespace {

constexpr int kTonePeak = 16000;

class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tonePath_ = folder_ / "tone.wav";
        WriteWholeFile(tonePath_, ToneWav(0.2, kTonePeak));
        longTonePath_ = folder_ / "long.wav";
        WriteWholeFile(longTonePath_, ToneWav(2.0));
    }

    ScratchFolder folder_;
    std::string tonePath_;
    std::string longTonePath_;
};

struct PanVolumeCase {
    double pan;
    double volume;
    double leftGain;  // expected peak over the tone's own peak
    double rightGain;
};

TEST_F(SoundEffectsTest, PanAndVolumeShapeWhatIsMixed) {
    const PanVolumeCase cases[] = {
        {0.0, 1.0, 1.0, 1.0},
        {-1.0, 1.0, 1.0, 0.0},      // fully left: the right side is silent
        {1.0, 1.0, 0.0, 1.0},
        {-3.0, 2.0, 1.0, 0.0},      // clamped to fully left at full volume
        {0.0, 0.0, 0.0, 0.0},       // volume 0 is silence
        {0.0, 0.5, 0.00316, 0.00316},  // -50 dB
        {0.5, 1.0, 0.00316, 1.0},   // half right: the left side 50 dB down
    };
    for (const PanVolumeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pan " << c.pan << " volume " << c.volume);
        DiskSoundDevice device(folder_);
        ASSERT_TRUE(Sound()->Available());
        LoadSoundFile(VarString(tonePath_), 3, 1);
        ASSERT_EQ(Errors().errorCode, 0);
        const int32_t channel = PlaySoundSlot(3, c.pan, c.volume);
        ASSERT_EQ(channel, 3 * 256);
        ASSERT_TRUE(WaitFor([&] { return IsSoundSlotPlaying(channel) == 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the last block reach the file
        const Peaks peaks = PeaksOf(device.Finish());
        EXPECT_NEAR(peaks.left, c.leftGain * kTonePeak, 2.0 + c.leftGain * kTonePeak * 0.02);
        EXPECT_NEAR(peaks.right, c.rightGain * kTonePeak, 2.0 + c.rightGain * kTonePeak * 0.02);
    }
}

TEST_F(SoundEffectsTest, GainsFollowTheDecibelScale) {
    EXPECT_EQ(GainsFor(0, 1).volume, 0);
    EXPECT_EQ(GainsFor(0, 0.5).volume, -5000);
    EXPECT_EQ(GainsFor(0, 0).volume, -10000);
    EXPECT_EQ(GainsFor(0, 0).left, 0.0f);
    EXPECT_EQ(GainsFor(-1, 1).right, 0.0f);
    EXPECT_EQ(GainsFor(-1, 1).left, 1.0f);
    EXPECT_EQ(GainsFor(0.25, 1).pan, 2500);
    EXPECT_NEAR(GainsFor(0.25, 1).left, 0.0562, 0.0005);  // 25 dB down
    EXPECT_EQ(GainsFor(NAN, NAN).volume, -10000);
}

TEST_F(SoundEffectsTest, CopiesAreClampedAndTakeTurns) {
    DiskSoundDevice device(folder_);
    LoadSoundFile(VarString(longTonePath_), 20, 0);
    EXPECT_EQ(SoundSlots()[20].bufferCount, 1);
    LoadSoundFile(VarString(longTonePath_), 21, 9);
    EXPECT_EQ(SoundSlots()[21].bufferCount, 4);

    // One copy: the second play while the first sounds is refused.
    EXPECT_EQ(PlaySoundSlot(20, 0, 1), 20 * 256);
    EXPECT_EQ(PlaySoundSlot(20, 0, 1), -1);
    EXPECT_EQ(IsSoundSlotPlaying(20 * 256), 1);

    // Two copies played three times: the first copy is cut short and restarted.
    LoadSoundFile(VarString(longTonePath_), 22, 2);
    EXPECT_EQ(PlaySoundSlot(22, 0, 1), 22 * 256 + 0);
    EXPECT_EQ(PlaySoundSlot(22, 0, 1), 22 * 256 + 1);
    EXPECT_EQ(PlaySoundSlot(22, 0, 1), 22 * 256 + 0);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 0), 1);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 1), 1);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 2), 0);  // no such copy

    // Copy number 255 is past every slot's count: all copies stop.
    StopSoundChannel(22 * 256 + 255);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 0), 0);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 1), 0);
    EXPECT_EQ(IsSoundSlotPlaying(20 * 256), 1);

    // One copy stops alone; a negative channel does nothing.
    EXPECT_EQ(PlaySoundSlot(22, 0, 1), 22 * 256 + 0);
    StopSoundChannel(-1);
    StopSoundChannel(22 * 256 + 0);
    EXPECT_EQ(IsSoundSlotPlaying(22 * 256 + 0), 0);
    EXPECT_EQ(IsSoundSlotPlaying(20 * 256), 1);

    StopAllSounds();
    EXPECT_EQ(IsSoundSlotPlaying(20 * 256), 0);
    EXPECT_EQ(PlaySoundSlot(20, 0, 1), 20 * 256);  // stopped copies play again
}

TEST_F(SoundEffectsTest, SlotNumbersOutsideTheTableAreErrorSeven) {
    DiskSoundDevice device(folder_);
    SetErrorCode(0);
    EXPECT_EQ(PlaySoundSlot(4096, 0, 1), 0);
    EXPECT_EQ(Errors().errorCode, 7);
    SetErrorCode(0);
    EXPECT_EQ(PlaySoundSlot(-1, 0, 1), 0);
    EXPECT_EQ(Errors().errorCode, 7);
    SetErrorCode(0);
    EXPECT_EQ(IsSoundSlotPlaying(4096 * 256), 0);
    EXPECT_EQ(Errors().errorCode, 7);
    LoadSoundFile(VarString(tonePath_), 4096, 1);
    EXPECT_EQ(Errors().errorCode, 7);
    // An empty slot plays nothing, without an error.
    SetErrorCode(0);
    EXPECT_EQ(PlaySoundSlot(4095, 0, 1), -1);
    EXPECT_EQ(Errors().errorCode, 0);
}

TEST_F(SoundEffectsTest, FindFreeSoundGivesTheLowestEmptySlot) {
    DiskSoundDevice device(folder_);
    EXPECT_EQ(FindFreeSound(), 0);
    LoadSoundFile(VarString(tonePath_), 0, 1);
    LoadSoundFile(VarString(tonePath_), 1, 1);
    EXPECT_EQ(FindFreeSound(), 2);
    LoadSoundFile(VarString(folder_ / "missing.wav"), 0, 1);  // a failed load empties the slot
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(FindFreeSound(), 0);
    EXPECT_EQ(Errors().errorCode, 0);
}

TEST_F(SoundEffectsTest, WithoutADeviceLoadsFailAndNothingPlays) {
    CreateSoundObject();
    SoundSlots().assign(kSoundSlotCount, SoundSlot{});
    LoadSoundFile(VarString(tonePath_), 5, 1);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(SoundSlots()[5].bufferCount, 0);
    EXPECT_EQ(PlaySoundSlot(5, 0, 1), -1);
    DestroySoundObject();
    SoundSlots().clear();
}

}  // namespace
}  // namespace corvid::testing
