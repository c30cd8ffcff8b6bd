// Playing generated videos over a real window: where the picture lands (scaled to fit,
// centred, the old frame around it), that a bad name gives 3, and that a looping video
// plays past its end, keeps the music looping, and stops on a real key press.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/runtime_state.h"
#include "corvid/app.h"
#include "corvid/gfx2d.h"
#include "corvid/sound.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"
#include "sound/music_state.h"
#include "sound/sound_fixtures.h"
#include "support/x_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace corvid::testing {
namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
    int red, green, blue;
};

// A pixel of what the window shows, counted from its top left, read from the X server.
Rgb ShownPixel(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {-1, -1, -1};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const unsigned long window =
        SDL_GetWindowWMInfo(static_cast<SDL_Window*>(Screen()->Window()->Native()), &info) ? info.info.x11.window : 0;
    Rgb rgb{-1, -1, -1};
    if (XImage* image = window != 0 ? XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap) : nullptr) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        rgb = {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
               static_cast<int>(pixel & 0xFF)};
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return rgb;
}

bool MakeMedia(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    return std::system(command.c_str()) == 0;
}

class VideoPlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        media_ = new ScratchFolder();
        // One second of solid red, twice as wide as high.
        ASSERT_TRUE(MakeMedia("-f lavfi -i color=c=red:s=64x32:r=25:d=1 -c:v mpeg4 -q:v 2 " + *media_ / "red.mkv"))
            << "ffmpeg is needed to make the test videos";
        ASSERT_TRUE(MakeMedia("-f lavfi -i sine=frequency=441:sample_rate=22050:duration=0.6 -c:a libvorbis " +
                              *media_ / "piece.ogg"));
        SetWindowProcedure(HandleWindowEvent);
        CreateScreenObject();
        ASSERT_TRUE(Screen()->CreateMainWindow(kWidth, kHeight, 0, 60, 0));
        Screen()->EnterWindowed();
        CreateInputObject();
        Input()->InitInputDevices(false);
    }
    static void TearDownTestSuite() {
        DestroyInputObject();
        DestroyScreenObject();
        delete media_;
    }

    // Shows a blue frame and starts the next one blue, as a program's frame end does.
    static void ShowBlueFrame() {
        Screen()->SetClearColour(0xFF0000);
        Screen()->SwapAndPace(nullptr);
    }

    static ScratchFolder* media_;
};

ScratchFolder* VideoPlaybackTest::media_ = nullptr;

TEST_F(VideoPlaybackTest, ThePictureIsScaledToFitAndCentred) {
    ShowBlueFrame();
    ASSERT_EQ(ShownPixel(160, 120).blue, 255);
    const double started = ReadTimerMs();
    EXPECT_EQ(PlayVideoFile(VarString(*media_ / "red.mkv"), 0), 0);
    EXPECT_GT(ReadTimerMs() - started, 800);  // it played to its end

    // 64 × 32 scaled by 5 is 320 × 160, centred: 40 rows of the old frame above and below.
    for (const auto& [x, y] : {std::pair{160, 120}, {2, 42}, {317, 197}}) {
        SCOPED_TRACE(::testing::Message() << "inside at " << x << "," << y);
        const Rgb inside = ShownPixel(x, y);
        EXPECT_GT(inside.red, 200);
        EXPECT_LT(inside.green, 60);
        EXPECT_LT(inside.blue, 60);
    }
    for (const auto& [x, y] : {std::pair{160, 20}, {160, 37}, {160, 202}, {5, 235}}) {
        SCOPED_TRACE(::testing::Message() << "outside at " << x << "," << y);
        const Rgb outside = ShownPixel(x, y);
        EXPECT_EQ(outside.red, 0);
        EXPECT_EQ(outside.blue, 255);
    }
}

TEST_F(VideoPlaybackTest, NamesThatCannotBePlayedGiveThree) {
    EXPECT_EQ(PlayVideoFile(VarString(*media_ / "missing.mkv"), 0), 3);
    const std::string garbage = *media_ / "garbage.mkv";
    WriteWholeFile(garbage, std::string(2000, 'x'));
    EXPECT_EQ(PlayVideoFile(VarString(garbage), 0), 3);
    EXPECT_EQ(PlayVideoFile(VarString(""), 0), 3);
}

TEST_F(VideoPlaybackTest, ALoopingVideoKeepsMusicGoingAndStopsOnAKey) {
    ScratchFolder folder;
    DiskSoundDevice sound(folder);
    StartMusicTrack(VarString(*media_ / "piece.ogg"), 1);
    const double firstMusicEnd = Music().loopEndTime;

    // If the key press were not seen the video would play forever.
    std::atomic<bool> finished{false};
    std::thread presser([&finished] {
        XDisplay display;
        std::this_thread::sleep_for(std::chrono::milliseconds(1800));
        for (int attempt = 0; attempt < 200 && !finished; ++attempt) {
            display.PressKeys({"space"});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!finished) {
            std::fputs("the video did not stop on key presses\n", stderr);
            std::_Exit(1);
        }
    });
    const double started = ReadTimerMs();
    const int32_t result = PlayVideoFile(VarString(*media_ / "red.mkv"), 1);
    const double elapsed = ReadTimerMs() - started;
    finished = true;
    presser.join();

    EXPECT_EQ(result, 0);
    EXPECT_GT(elapsed, 1700);  // well past the video's one second: it looped
    EXPECT_LT(elapsed, 5000);  // and the first presses stopped it
    EXPECT_GE(Music().loopEndTime, firstMusicEnd + 2 * Music().lengthMs);
    EXPECT_EQ(MusicPlaying(), 1);
    StopMusicTrack();
    EXPECT_GT(ShownPixel(160, 120).red, 200);
}

}  // namespace
}  // namespace corvid::testing
