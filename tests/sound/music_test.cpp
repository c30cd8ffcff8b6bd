// Music on a real mixer that writes what it mixes to a file: a generated OGG piece plays,
// reports its length, ends, or restarts once per its length when looping; volume changes
// and the resume of a paused program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corvid/app.h"
#include "corvid/sound.h"
#include "corvid/system.h"
#include "sound/music_state.h"
#include "sound/sound_fixtures.h"

namespace corvid::testing {
namespace {

constexpr double kPieceSeconds = 0.6;

int g_resumeCalls = 0;
void CountResume() { ++g_resumeCalls; }
const RoutineEntry kRoutines[] = {{CountResume, "CRV_ON_RESUME"}, {nullptr, nullptr}};

class MusicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static ScratchFolder media;
        piecePath_ = new std::string(media / "piece.ogg");
        const std::string command =
            "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
            "sine=frequency=441:sample_rate=22050:duration=0.6 -ac 2 -c:a libvorbis " + *piecePath_;
        ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg (with libvorbis) is needed to make the test piece";
    }
    static void TearDownTestSuite() { delete piecePath_; }

    // Keeps the music loop going, as the frame ends of a program do, for a while.
    static void RunFrames(double milliseconds) {
        const double end = ReadTimerMs() + milliseconds;
        while (ReadTimerMs() < end) {
            MusicLoopStep();
            SleepMs(10);
        }
    }

    static std::string* piecePath_;
    ScratchFolder folder_;
};

std::string* MusicTest::piecePath_ = nullptr;

TEST_F(MusicTest, APiecePlaysOnceAndEnds) {
    DiskSoundDevice device(folder_);
    StartMusicTrack(VarString(*piecePath_), 0);
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_NEAR(Music().lengthMs, kPieceSeconds * 1000, 60);
    EXPECT_EQ(Music().loopEndTime, 0);
    EXPECT_EQ(MusicPlaying(), 1);
    RunFrames(1200);
    EXPECT_EQ(MusicPlaying(), 0);
    StopMusicTrack();

    // Sound while it played, silence for the last half second.
    const std::string mixed = device.Finish();
    const double seconds = static_cast<double>(mixed.size()) / 4 / platform::kMixerRate;
    EXPECT_GT(PeaksOf(mixed, 0, 0.5).left, 1000);
    EXPECT_EQ(PeaksOf(mixed, seconds - 0.5).left, 0);
}

TEST_F(MusicTest, ALoopingPieceRestartsOncePerItsLength) {
    DiskSoundDevice device(folder_);
    const double started = ReadTimerMs();
    StartMusicTrack(VarString(*piecePath_), 1);
    const double firstEnd = Music().loopEndTime;
    EXPECT_NEAR(firstEnd, started + Music().lengthMs, 50);
    RunFrames(1600);
    EXPECT_EQ(MusicPlaying(), 1);
    // Two restarts by now, each a length after the one before.
    EXPECT_GE(Music().loopEndTime, firstEnd + 2 * Music().lengthMs);
    StopMusicTrack();
    EXPECT_EQ(MusicPlaying(), 0);

    // Still sounding well after the piece's own end.
    const std::string mixed = device.Finish();
    EXPECT_GT(PeaksOf(mixed, 1.0, 1.4).left, 1000);
}

TEST_F(MusicTest, MissingAndUnplayableFiles) {
    DiskSoundDevice device(folder_);
    StartMusicTrack(VarString(folder_ / "missing.ogg"), 0);
    EXPECT_EQ(Errors().errorCode, 3);
    EXPECT_EQ(MusicPlaying(), 0);

    // A file that exists but cannot be played still counts as started; it reports not
    // playing, or playing while looping.
    const std::string garbage = folder_ / "garbage.ogg";
    WriteWholeFile(garbage, "this is no music");
    StartMusicTrack(VarString(garbage), 0);
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(MusicPlaying(), 0);
    StartMusicTrack(VarString(garbage), 1);
    EXPECT_EQ(MusicPlaying(), 1);
    RunFrames(600);  // restarting nothing does no harm
    StopMusicTrack();
    EXPECT_EQ(MusicPlaying(), 0);
}

TEST_F(MusicTest, SetMusicLevelSendsOnlyChanges) {
    DiskSoundDevice device(folder_);
    StartMusicTrack(VarString(*piecePath_), 1);
    EXPECT_EQ(platform::MusicVolume(), 1000);
    SetMusicLevel(0.5);
    EXPECT_EQ(platform::MusicVolume(), 500);
    // The same level again is not sent: a volume changed behind its back stays.
    platform::SetMusicVolume(1000);
    SetMusicLevel(0.5);
    EXPECT_EQ(platform::MusicVolume(), 1000);
    SetMusicLevel(0.25);
    EXPECT_NEAR(platform::MusicVolume(), 250, 8);
    // A new start is back at normal volume.
    StartMusicTrack(VarString(*piecePath_), 0);
    EXPECT_EQ(platform::MusicVolume(), 1000);
    StopMusicTrack();
}

TEST_F(MusicTest, StartingMusicResumesAPausedProgram) {
    DiskSoundDevice device(folder_);
    InstallRoutineTable(kRoutines);
    SetPaused(1);
    g_resumeCalls = 0;
    StartMusicTrack(VarString(*piecePath_), 0);
    EXPECT_EQ(IsPaused(), 0);
    EXPECT_EQ(g_resumeCalls, 1);
    StartMusicTrack(VarString(*piecePath_), 0);  // not paused: no second call
    EXPECT_EQ(g_resumeCalls, 1);
    StopMusicTrack();
    InstallRoutineTable(nullptr);
}

}  // namespace
}  // namespace corvid::testing
