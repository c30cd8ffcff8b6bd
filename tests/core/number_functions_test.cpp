// The number functions: degree trigonometry with its clamped inverses, the integer and
// floating remainders with their zero divisors, the int32 edges, and the box overlap test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvid/core.h"

namespace corvid::testing {
namespace {

constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// ArcTan2Deg takes y first: (0, -1) gives 180 and (-1, 0) gives -90.
TEST(Trigonometry, DegreesInAndOut) {
    EXPECT_NEAR(SinDeg(30), 0.5, 1e-15);
    EXPECT_NEAR(CosDeg(60), 0.5, 1e-15);
    EXPECT_NEAR(TanDeg(45), 1.0, 1e-15);
    EXPECT_NEAR(SinDeg(-90), -1.0, 1e-15);
    EXPECT_DOUBLE_EQ(ArcTan2Deg(1, 1), 45);
    EXPECT_DOUBLE_EQ(ArcTan2Deg(0, -1), 180);
    EXPECT_DOUBLE_EQ(ArcTan2Deg(-1, 0), -90);
    EXPECT_DOUBLE_EQ(ArcSinDeg(0.5), std::asin(0.5) * 57.29577951308232);
    EXPECT_DOUBLE_EQ(ArcCosDeg(0.5), std::acos(0.5) * 57.29577951308232);
}

// Inputs outside [-1, 1], including the infinities, are held at the range ends with exact
// equality, so 1.0000000001 gives exactly 90 and not NaN; NaN input still gives NaN.
TEST(Trigonometry, InverseSineAndCosineHoldTheEndsOfTheirRange) {
    struct Case {
        double x, arcSin, arcCos;
    };
    for (const Case& c : {Case{2, 90, 0}, Case{1, 90, 0}, Case{1.0000000001, 90, 0}, Case{-1, -90, 180},
                          Case{-2, -90, 180}, Case{std::numeric_limits<double>::infinity(), 90, 0},
                          Case{-std::numeric_limits<double>::infinity(), -90, 180}}) {
        EXPECT_EQ(ArcSinDeg(c.x), c.arcSin) << c.x;
        EXPECT_EQ(ArcCosDeg(c.x), c.arcCos) << c.x;
    }
    EXPECT_TRUE(std::isnan(ArcSinDeg(std::nan(""))));
    EXPECT_TRUE(std::isnan(SinDeg(std::numeric_limits<double>::infinity())));
}

// Power(0, 0) is 1, and the absolute value of the int32 minimum stays the minimum.
TEST(NumberFunctions, RootsPowersAndAbsoluteValues) {
    EXPECT_EQ(SquareRoot(16), 4);
    EXPECT_TRUE(std::isnan(SquareRoot(-1)));
    EXPECT_EQ(Power(2, 10), 1024);
    EXPECT_EQ(Power(0, 0), 1);
    EXPECT_EQ(AbsNumber(-2.5), 2.5);
    EXPECT_EQ(AbsInt(-7), 7);
    EXPECT_EQ(AbsInt(kMaxInt), kMaxInt);
    EXPECT_EQ(AbsInt(kMinInt), kMinInt) << "has no positive int32";
}

// The sign follows the dividend (-7 mod 3 is -1, 7 mod -3 is 1); a zero divisor gives 0, and so
// does minimum mod -1, whose quotient has no int32. Minimum mod 3: -2147483648 minus 3 times
// -715827882 is -2. Maximum mod minimum keeps the maximum.
TEST(NumberFunctions, RemaindersTakeTheSignOfTheDividendAndZeroForZeroDivisors) {
    struct IntCase {
        int32_t a, b, expected;
    };
    for (const IntCase& c : {IntCase{-7, 3, -1}, IntCase{7, -3, 1}, IntCase{7, 3, 1}, IntCase{-7, -3, -1},
                             IntCase{5, 0, 0}, IntCase{0, 5, 0}, IntCase{kMinInt, -1, 0}, IntCase{kMinInt, 3, -2},
                             IntCase{kMaxInt, kMinInt, kMaxInt}}) {
        EXPECT_EQ(IntMod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    }
    // The floating remainder also follows the dividend (-5.5 mod 2 is -1.5, 7.5 mod -2 is 1.5); a
    // zero divisor gives 0, and an infinite dividend gives NaN.
    EXPECT_EQ(NumberMod(5, 0), 0);
    EXPECT_EQ(NumberMod(-5.5, 2), -1.5);
    EXPECT_EQ(NumberMod(7.5, -2), 1.5);
    EXPECT_TRUE(std::isnan(NumberMod(std::numeric_limits<double>::infinity(), 2)));
}

TEST(NumberFunctions, SmallerAndLarger) {
    EXPECT_EQ(MinNumber(1.5, -2), -2);
    EXPECT_EQ(MaxNumber(1.5, -2), 1.5);
    EXPECT_EQ(MinInt(kMinInt, kMaxInt), kMinInt);
    EXPECT_EQ(MaxInt(kMinInt, kMaxInt), kMaxInt);
}

// Boxes of 10 starting at 0 and 9 share pixel 9, while a box starting at 10 only touches. A
// negative size covers pixels back from the corner, and a zero size still covers its corner. Boxes
// at the int32 ends must still overlap.
TEST(BoxesOverlap, SharedPixelsOverlapAndTouchingEdgesDoNot) {
    struct Case {
        int32_t x1, y1, w1, h1, x2, y2, w2, h2, expected;
    };
    for (const Case& c : {
             Case{0, 0, 10, 10, 9, 9, 5, 5, 1},    // share the pixel (9, 9)
             Case{0, 0, 10, 10, 10, 0, 5, 5, 0},   // side by side
             Case{0, 0, 10, 10, 0, 10, 5, 5, 0},   // one above the other
             Case{0, 0, 10, 10, 2, 2, 3, 3, 1},    // one inside the other
             Case{10, 10, -5, -5, 6, 6, 1, 1, 1},  // negative sizes reach back to 6
             Case{10, 10, -5, -5, 5, 5, 1, 1, 0},
             Case{3, 3, 0, 0, 3, 3, 1, 1, 1},      // a zero size still covers its own pixel
             Case{3, 3, 0, 0, 4, 3, 1, 1, 0},
             Case{kMaxInt, kMaxInt, kMaxInt, kMaxInt, kMaxInt - 1, kMaxInt - 1, 2, 2, 1},
             Case{kMinInt, kMinInt, kMinInt, kMinInt, kMinInt, kMinInt, 1, 1, 1},
         }) {
        EXPECT_EQ(BoxesOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.expected)
            << c.x1 << "," << c.y1 << " " << c.w1 << "x" << c.h1 << " against " << c.x2 << "," << c.y2 << " " << c.w2
            << "x" << c.h2;
        // Swapping the two boxes must not change the answer.
        EXPECT_EQ(BoxesOverlap(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.expected) << "either order";
    }
}

}  // namespace
}  // namespace corvid::testing
