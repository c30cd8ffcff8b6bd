// A test suite whose tests share one hidden 640 × 480 window with its GL context, made
// once for the suite: creating a window per test would dominate the suite's running time.
#pragma once

#include <gtest/gtest.h>

#include "gfx2d/opengl_didovodi.h"

namespace corvid::testing {

// Base may be ::testing::TestWithParam<T> for a parameterised suite.
template <typename Base = ::testing::Test>
class ScreenSuiteOf : public Base {
protected:
    static void SetUpTestSuite() {
        CreateScreenObject();
        ASSERT_TRUE(Screen()->CreateMainWindow(640, 480, 0, 60, 0));
    }
    static void TearDownTestSuite() { DestroyScreenObject(); }
};

using ScreenSuite = ScreenSuiteOf<>;

}  // namespace corvid::testing
