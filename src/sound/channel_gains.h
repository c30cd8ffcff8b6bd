// Pan and volume as a sound card takes them (hundredths of a decibel of attenuation) and as
// the mixer applies them (a linear gain per side).
#pragma once

#include <cstdint>

namespace corvid {

// -10000 hundredths of a decibel is silence, not merely very quiet.
constexpr int32_t kSilentAttenuation = -10000;

struct ChannelGains {
    int32_t pan = 0;     // -10000 (left only) .. 10000 (right only)
    int32_t volume = 0;  // hundredths of a decibel, -10000 .. 0
    float left = 1.0f;
    float right = 1.0f;
};

// Pan is clamped to -1 .. 1 and scaled to ±10000; volume v becomes clamp(v × 100, 0, 100)
// as an integer and then v × 100 − 10000 hundredths of a decibel (1 gives 0 dB, 0.5 gives
// −50 dB, 0 silence). Panning attenuates the other side by the pan value. NaN counts as 0.
ChannelGains GainsFor(double pan, double volume);

}  // namespace corvid
