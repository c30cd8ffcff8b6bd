// Turning a program's pan and volume into the gains the mixer applies to each side.
#include "sound/channel_gains.h"

#include <algorithm>
#include <cmath>

namespace corvid {
namespace {

double ClampedOrZero(double value, double low, double high) {
    return std::isnan(value) ? 0.0 : std::clamp(value, low, high);
}

// The linear gain of an attenuation in hundredths of a decibel.
float GainOf(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilentAttenuation) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace

ChannelGains GainsFor(double pan, double volume) {
    ChannelGains gains;
    gains.pan = static_cast<int32_t>(ClampedOrZero(pan, -1.0, 1.0) * 10000.0);
    const auto level = static_cast<int32_t>(ClampedOrZero(volume * 100.0, 0.0, 100.0));
    gains.volume = level * 100 - 10000;
    gains.left = GainOf(gains.volume - std::max(gains.pan, 0));
    gains.right = GainOf(gains.volume + std::min(gains.pan, 0));
    return gains;
}

}  // namespace corvid
