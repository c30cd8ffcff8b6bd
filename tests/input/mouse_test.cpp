// The mouse under real X pointer events: deltas measured once per frame, the position
// clamped to the screen, buttons and wheel, and the hidden pointer's relative mode.
#include <cmath>
#include <thread>

#include "corvid/input.h"
#include "input/input_window.h"

namespace corvid::testing {
namespace {

// Keeps the window's screen origin so tests can place the pointer in the window's client
// coordinates.
class Mouse : public InputWindowTest {
protected:
    void SetUp() override {
        InputWindowTest::SetUp();
        display_.WindowOrigin(window_, originX_, originY_);
    }
    // Moves the pointer to a client position of the window and waits until the runtime's
    // position follows it.
    void PointerTo(int x, int y) {
        display_.MovePointerTo(originX_ + x, originY_ + y);
        // Waits on the runtime's reported position, not on X, because the runtime may take frames
        // to see the move.
        ASSERT_TRUE(FramesUntil([&] {
            double readX = 0, readY = 0, left = 0, right = 0;
            ReadMouseSnapshot(readX, readY, left, right);
            return readX == x && readY == y;
        }));
    }

    // Ends frames, adding up each frame's motion, until it comes to (dx, dy).
    static bool MotionAddsUpTo(double dx, double dy) {
        double movedX = 0, movedY = 0;
        return FramesUntil([&] {
            PresentFrame();
            movedX += ReadMouseAxis(0);
            movedY += ReadMouseAxis(1);
            return movedX == dx && movedY == dy;
        });
    }

    int originX_ = 0, originY_ = 0;
};

TEST_F(Mouse, DeltasAreMeasuredOncePerFrame) {
    PointerTo(100, 100);
    // The pointer has stood still since it was placed, so this frame's measured delta is 0.
    PresentFrame();
    const double still = ReadMouseAxis(0);
    EXPECT_EQ(still, 0);
    // Moving from (100, 100) to (140, 90) is a motion of (40, -10), which the loop below expects
    // to add up.
    display_.MovePointerTo(originX_ + 140, originY_ + 90);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadMouseAxis(0), still) << "a second reading in the same frame repeats the first";
    EXPECT_EQ(ReadMouseAxis(1), 0);

    double movedX = 0, movedY = 0;
    ASSERT_TRUE(FramesUntil([&] {
        PresentFrame();
        const double dx = ReadMouseAxis(0), dy = ReadMouseAxis(1);
        // A second reading inside the same frame must repeat the first.
        EXPECT_EQ(ReadMouseAxis(0), dx);
        movedX += dx;
        movedY += dy;
        return movedX == 40 && movedY == -10;
    }));
    // Once the motion is used up, a fresh frame measures no movement.
    PresentFrame();
    EXPECT_EQ(ReadMouseAxis(0), 0);
}

TEST_F(Mouse, SelectorsOutsideTheListGiveZero) {
    // Selectors 0 and 1 are the axes, 2 is the wheel, and 3 to 5 are the buttons; anything else,
    // including NaN, reads 0.
    for (double selector : {6.0, -1.0, 1e12, std::nan("")}) EXPECT_EQ(ReadMouseAxis(selector), 0) << selector;
    EXPECT_EQ(MouseCount(), 1);
    SelectMouse(3);  // accepted, changes nothing
}

TEST_F(Mouse, ThePositionIsClampedToTheScreen) {
    // The screen here is 640 by 480, so positions clamp to between (0, 0) and (639, 479).
    display_.MovePointerTo(originX_ - 50, originY_ - 70);
    int32_t x = -1, y = -1, left = -1, right = -1;
    ASSERT_TRUE(FramesUntil([&] {
        ReadMouseSnapshotInt(x, y, left, right);
        return x == 0 && y == 0;
    }));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    PresentFrame();
    EXPECT_EQ(ReadMouseAxis(0), 0) << "the clamp is not motion: the pointer stood still";
    EXPECT_EQ(ReadMouseAxis(1), 0);

    display_.MovePointerTo(originX_ + 900, originY_ + 700);
    ASSERT_TRUE(FramesUntil([&] {
        ReadMouseSnapshotInt(x, y, left, right);
        return x == 639 && y == 479;
    }));
}

TEST_F(Mouse, SetMousePositionLastsUntilThePointerIsReadAgain) {
    PointerTo(200, 150);
    // The runtime's position is set directly while the real pointer stays at (200, 150). The next
    // frame measures from (10, 20) back to the pointer, so the delta is 200 - 10 = 190.
    SetMousePosition(10, 20);
    int32_t x = 0, y = 0, left = 0, right = 0;
    ReadMouseSnapshotInt(x, y, left, right);  // the frame's deltas were already measured
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    PresentFrame();
    EXPECT_EQ(ReadMouseAxis(0), 190) << "the shown pointer is followed again";
    ReadMouseSnapshotInt(x, y, left, right);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
}

TEST_F(Mouse, AClickInsideOneFrameIsSeenForThatFrame) {
    PointerTo(300, 200);
    struct Case {
        unsigned int button;
        double selector;
    };
    // X buttons 1, 3 and 2 (left, right, middle) are read through selectors 3, 4 and 5.
    for (const Case& entry : {Case{1, 3}, Case{3, 4}, Case{2, 5}}) {
        SCOPED_TRACE(entry.selector);
        PresentFrame();
        display_.Click(entry.button);
        // Gives the press and release time to arrive together, so no frame sees the button merely
        // held.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(FramesUntil([&] { return ReadMouseAxis(entry.selector) == 1; }, std::chrono::seconds(3)));
        EXPECT_EQ(ReadMouseAxis(entry.selector), 1);
        PresentFrame();
        EXPECT_EQ(ReadMouseAxis(entry.selector), 0);
    }

    // A held left button shows in the snapshot's left flag, with right still 0.
    display_.ButtonDown(1);
    EXPECT_TRUE(FramesUntil([] {
        double x = 0, y = 0, left = 0, right = 0;
        ReadMouseSnapshot(x, y, left, right);
        return left == 1 && right == 0;
    }));
    display_.ButtonUp(1);
    EXPECT_TRUE(FramesUntil([] { return ReadMouseAxis(3) == 0; }));
}

TEST_F(Mouse, TheWheelGivesItsDirectionForOneFrame) {
    PointerTo(300, 200);
    // X buttons 4 and 5 are the wheel turning up and down, and they read as +1 and -1 on selector
    // 2.
    for (const auto& [button, direction] : {std::pair{4u, 1.0}, std::pair{5u, -1.0}}) {
        PresentFrame();
        display_.Click(button);
        EXPECT_TRUE(FramesUntil([&] { return ReadMouseAxis(2) == direction; }, std::chrono::seconds(3)));
        PresentFrame();
        EXPECT_EQ(ReadMouseAxis(2), 0);
    }
}

TEST_F(Mouse, AHiddenPointerMovesThePositionByTheMotionAlone) {
    PointerTo(320, 240);
    SetPointerVisible(0);
    EXPECT_FALSE(input().pointerShown);
    // Lets earlier motion drain through a few frames and takes one reading, so the sums below
    // start from the new position.
    Frames(3);
    ReadMouseAxis(0);
    // Starting at (50, 60), the move of (25, -15) should end at (75, 45).
    SetMousePosition(50, 60);

    display_.MovePointerBy(25, -15);
    ASSERT_TRUE(MotionAddsUpTo(25, -15));
    int32_t x = 0, y = 0, left = 0, right = 0;
    ReadMouseSnapshotInt(x, y, left, right);
    EXPECT_EQ(x, 75);
    EXPECT_EQ(y, 45);

    // Pushed beyond the left edge, the position stays at the edge: moving back right
    // moves it at once.
    display_.MovePointerBy(-100, 0);
    // From 75, a push of -100 clamps the position to 0 rather than -25, which is why the later +75
    // returns it to exactly 75.
    ASSERT_TRUE(MotionAddsUpTo(-100, 0));
    ReadMouseSnapshotInt(x, y, left, right);
    EXPECT_EQ(x, 0);
    display_.MovePointerBy(75, 0);
    ASSERT_TRUE(MotionAddsUpTo(75, 0));
    ReadMouseSnapshotInt(x, y, left, right);
    EXPECT_EQ(x, 75);

    // Shown again, the pointer comes back at the program's position.
    SetPointerVisible(1);
    EXPECT_TRUE(input().pointerShown);
    int pointerX = 0, pointerY = 0;
    // The pointer should have been warped to the program's position, (75, 45).
    display_.PointerPositionIn(window_, pointerX, pointerY);
    EXPECT_EQ(pointerX, 75);
    EXPECT_EQ(pointerY, 45);
}

TEST_F(Mouse, ADirectMouseStartsHiddenAndReadsMotion) {
    PointerTo(320, 240);
    input().ReleaseInputDevices();
    DestroyInputObject();
    // Recreates the input object in direct mode, so its start-up mouse mode can be checked from
    // scratch.
    CreateInputObject();
    Input()->InitInputDevices(true);
    Input()->ApplyStartUpMouseMode(true);
    EXPECT_FALSE(input().pointerShown);
    EXPECT_EQ(input().mouseX, 320) << "the position starts where the pointer is";
    EXPECT_EQ(input().mouseY, 240);

    Frames(3);
    ReadMouseAxis(0);
    // From (320, 240), a motion of (-30, 12) gives (290, 252).
    display_.MovePointerBy(-30, 12);
    ASSERT_TRUE(MotionAddsUpTo(-30, 12));
    EXPECT_EQ(input().mouseX, 290);
    EXPECT_EQ(input().mouseY, 252);

    // Released, the desktop gets its pointer back at the program's position.
    input().ReleaseInputDevices();
    int pointerX = 0, pointerY = 0;
    display_.PointerPositionIn(window_, pointerX, pointerY);
    EXPECT_EQ(pointerX, 290);
    EXPECT_EQ(pointerY, 252);
    // Puts back an ordinary, non-direct input object so the fixture's teardown and later tests see
    // the usual mode.
    DestroyInputObject();
    CreateInputObject();
    Input()->InitInputDevices(false);
    Input()->ApplyStartUpMouseMode(false);
}

}  // namespace
}  // namespace corvid::testing
