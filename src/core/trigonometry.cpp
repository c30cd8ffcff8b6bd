// Trigonometry in degrees. The inverse sine and cosine give the ends of their range for
// arguments at or beyond -1 and 1, where the maths library would give NaN: a cosine worked
// out from rounded coordinates easily lands a hair outside, and the angle is still wanted.
#include <cmath>

#include "corvid/core.h"

namespace corvid {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

double SinDeg(double degrees) { return std::sin(degrees * kRadiansPerDegree); }

double CosDeg(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

double TanDeg(double degrees) { return std::tan(degrees * kRadiansPerDegree); }

double ArcTan2Deg(double y, double x) { return std::atan2(y, x) * kDegreesPerRadian; }

double ArcSinDeg(double x) {
    if (x >= 1) return 90;
    if (x <= -1) return -90;
    return std::asin(x) * kDegreesPerRadian;
}

double ArcCosDeg(double x) {
    if (x >= 1) return 0;
    if (x <= -1) return 180;
    return std::acos(x) * kDegreesPerRadian;
}

}  // namespace corvid
