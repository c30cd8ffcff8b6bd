// The number-to-text rule, pinned as tables of value and exact text: plain decimal
// integers; ten significant digits for floating point, fixed or "1.e+010" style by the
// exponent of the rounded value; the point dropped only when nothing follows it.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "corvid/core.h"

namespace corvid {
namespace {

struct DoubleCase {
    double value;
    std::string_view text;
};

// The result must also be a well-formed string: length matching its terminator.
void ExpectText(const VarString& result, std::string_view expected, const char* what) {
    EXPECT_EQ(result.view(), expected) << what;
    EXPECT_EQ(result.length, std::strlen(result.c_str())) << what;
}

void ExpectDoubleTable(std::initializer_list<DoubleCase> cases) {
    for (const DoubleCase& c : cases) {
        char what[64];
        std::snprintf(what, sizeof what, "value %.17g", c.value);
        ExpectText(NumberText(c.value), c.text, what);
    }
}

TEST(NumberTextInt, PlainDecimal) {
    struct Case {
        int32_t value;
        std::string_view text;
    };
    for (const Case& c : {Case{0, "0"}, Case{100, "100"}, Case{-5, "-5"}, Case{7, "7"},
                          Case{INT32_MAX, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
        ExpectText(NumberText(c.value), c.text, "int");
    }
}

TEST(NumberTextDouble, OrdinaryValues) {
    ExpectDoubleTable({
        {1.0, "1"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.3333333333"},
        {2.0 / 3.0, "0.6666666667"},
        {-7.0, "-7"},
        {0.1, "0.1"},
        {100.0, "100"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-0.5, "-0.5"},
        {123.456, "123.456"},
        {-123.456, "-123.456"},
        {3.14159265358979, "3.141592654"},
        {1234567890.0, "1234567890"},
        {-1234567890.0, "-1234567890"},
        {1234567.125, "1234567.125"},
        {12345678901.0, "1.23456789e+010"},
        {0.05, "5.e-002"},
        {-0.05, "-5.e-002"},
        {1.5e-7, "1.5e-007"},
        {1e20, "1.e+020"},
        {-2.5e15, "-2.5e+015"},
        {1e100, "1.e+100"},
        {1.23456789012345e-100, "1.23456789e-100"},
    });
}

TEST(NumberTextDouble, PowersOfTenChangeNotationAtBothEnds) {
    ExpectDoubleTable({
        {1e-12, "1.e-012"},
        {1e-11, "1.e-011"},
        {1e-10, "1.e-010"},
        {1e-9, "1.e-009"},
        {1e-8, "1.e-008"},
        {1e-7, "1.e-007"},
        {1e-6, "1.e-006"},
        {1e-5, "1.e-005"},
        {1e-4, "1.e-004"},
        {1e-3, "1.e-003"},
        {1e-2, "1.e-002"},
        {1e-1, "0.1"},
        {1e0, "1"},
        {1e1, "10"},
        {1e2, "100"},
        {1e3, "1000"},
        {1e4, "10000"},
        {1e5, "100000"},
        {1e6, "1000000"},
        {1e7, "10000000"},
        {1e8, "100000000"},
        {1e9, "1000000000"},
        {1e10, "1.e+010"},
        {1e11, "1.e+011"},
        {1e12, "1.e+012"},
    });
}

// The notation follows the exponent after rounding, so a carry into the next power of ten
// can move a value across the fixed/exponential border in either direction.
TEST(NumberTextDouble, RoundingCarries) {
    ExpectDoubleTable({
        {9999999999.5, "1.e+010"},       // rounds up out of fixed notation
        {9999999999.4, "9999999999"},    // stays just below
        {-9999999999.5, "-1.e+010"},
        {0.099999999999, "0.1"},         // rounds up into fixed notation
        {0.09999999999, "9.999999999e-002"},  // ten nines fit: no carry
        {99999.999995, "100000"},        // the double lies just above the half
        {0.99999999995, "0.9999999999"},  // the double lies just below the half
        {0.99999999996, "1"},
        {1.99999999999, "2"},
        {0.00099999999999, "1.e-003"},
        {9.9999999999e99, "1.e+100"},    // carry into a three-digit exponent
    });
}

TEST(NumberTextDouble, ExtremesAndSpecialValues) {
    ExpectDoubleTable({
        {5e-324, "4.940656458e-324"},  // smallest denormal
        {-5e-324, "-4.940656458e-324"},
        {2.2250738585072014e-308, "2.225073859e-308"},  // smallest normal
        {1e-310, "1.e-310"},
        {DBL_MAX, "1.797693135e+308"},
        {-DBL_MAX, "-1.797693135e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    });
}

// A float is widened to double before formatting, so its binary value shows.
TEST(NumberTextFloat, WidenedToDoubleFirst) {
    struct Case {
        float value;
        std::string_view text;
    };
    for (const Case& c : {
             Case{0.1f, "0.1000000015"},
             Case{1.5f, "1.5"},
             Case{3.3f, "3.299999952"},
             Case{-2.0f, "-2"},
             Case{16777217.0f, "16777216"},
             Case{FLT_MAX, "3.402823466e+038"},
             Case{FLT_MIN, "1.175494351e-038"},
             Case{FLT_TRUE_MIN, "1.401298464e-045"},
             Case{std::numeric_limits<float>::infinity(), "inf"},
             Case{std::numeric_limits<float>::quiet_NaN(), "nan"},
         }) {
        char what[64];
        std::snprintf(what, sizeof what, "float %.9g", static_cast<double>(c.value));
        ExpectText(NumberText(c.value), c.text, what);
    }
}

}  // namespace
}  // namespace corvid
