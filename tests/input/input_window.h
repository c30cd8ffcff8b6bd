// A shown runtime window with the input object bound to it, for tests that drive the
// keyboard and mouse through XTest. Frames are ended with the real PresentFrame; focus
// changes do not pause and Escape does not end the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/runtime_state.h"
#include "corvid/app.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"
#include "support/x_display.h"

namespace corvid::testing {

constexpr const char* kInputWindowTitle = "Input Test";

// Ends frames until `done` holds; false when it never did within the time.
inline bool FramesUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        PresentFrame();
    }
    return done();
}

// Ends `count` frames.
inline void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) PresentFrame();
}

class InputWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetPauseOnFocusLoss(0);
        SetEscapeAllowed(0);
        SetWindowProcedure(HandleWindowEvent);
        CreateScreenObject();
        ASSERT_TRUE(Screen()->CreateMainWindow(640, 480, 0, 60, 0));
        Screen()->Window()->SetTitle(kInputWindowTitle);
        Screen()->EnterWindowed();
        CreateInputObject();
        Input()->InitInputDevices(false);
        Input()->ApplyStartUpMouseMode(false);
    }
    static void TearDownTestSuite() {
        if (Input() != nullptr) Input()->ReleaseInputDevices();
        DestroyInputObject();
        DestroyScreenObject();
    }

    void SetUp() override {
        window_ = display_.FindWindow(kInputWindowTitle);
        ASSERT_NE(window_, 0u);
        display_.FocusWindow(window_);
        ASSERT_TRUE(FramesUntil([] { return Screen()->Window()->HasKeyboardFocus(); }));
    }

    InputDevices& input() { return *Input(); }

    XDisplay display_;
    unsigned long window_ = 0;
};

}  // namespace corvid::testing
