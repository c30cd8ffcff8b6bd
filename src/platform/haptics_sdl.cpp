// Force feedback on SDL2's haptic service.
#include <SDL.h>

#include <algorithm>

#include "platform/haptics.h"

namespace corvid::platform {
namespace {

// haptic_ stores the SDL_Haptic* as void*; this restores it.
SDL_Haptic* AsHaptic(void* haptic) { return static_cast<SDL_Haptic*>(haptic); }

// Magnitude scale of the public interface. 10000 maps to SDL's full level of 32767.
constexpr int kFullMagnitude = 10000;

// One hold on the haptic service, taken by the first device opened.
bool g_hapticsHeld = false;

// A failed start leaves the flag false, so the next Open tries again.
bool InitHaptics() {
    if (!g_hapticsHeld) g_hapticsHeld = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    return g_hapticsHeld;
}

}  // namespace

void ShutDownForceFeedback() {
    // Pairs its single quit with the single successful init.
    if (g_hapticsHeld) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    g_hapticsHeld = false;
}

std::unique_ptr<ForceFeedback> ForceFeedback::Open(const Joystick& joystick) {
    SDL_Joystick* device = static_cast<SDL_Joystick*>(joystick.Native());
    // Null when the haptic service will not start, when the joystick has no force feedback, or
    // when it cannot be opened.
    if (!InitHaptics() || SDL_JoystickIsHaptic(device) != SDL_TRUE) return nullptr;
    SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(device);
    if (haptic == nullptr) return nullptr;
    // Effects play at their own strength, as with a device gain of 100 %.
    if ((SDL_HapticQuery(haptic) & SDL_HAPTIC_GAIN) != 0) SDL_HapticSetGain(haptic, 100);
    return std::unique_ptr<ForceFeedback>(new ForceFeedback(haptic));
}

ForceFeedback::~ForceFeedback() {
    Reset();
    SDL_HapticClose(AsHaptic(haptic_));
}

bool ForceFeedback::HasConstantForce() const { return (SDL_HapticQuery(AsHaptic(haptic_)) & SDL_HAPTIC_CONSTANT) != 0; }

void ForceFeedback::Reset() {
    SDL_HapticStopAll(AsHaptic(haptic_));
    // effect_ of -1 means no effect is uploaded. Only an uploaded one is destroyed.
    if (effect_ >= 0) SDL_HapticDestroyEffect(AsHaptic(haptic_), effect_);
    effect_ = -1;
}

// Reset first, so at most one effect is on the device. Example: magnitude 5000 gives 5000 * 32767
// / 10000 = 16383, and 12000 is clamped to 10000, giving 32767. The run count of 1 plays the
// effect once. A failed upload leaves effect_ negative, so Reset skips it.
bool ForceFeedback::PlayConstantForce(int directionX, int directionY, int magnitude, uint32_t durationMs) {
    Reset();
    SDL_HapticEffect effect{};
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[0] = directionX;
    effect.constant.direction.dir[1] = directionY;
    effect.constant.length = durationMs;
    const int clamped = std::clamp(magnitude, 0, kFullMagnitude);
    effect.constant.level = static_cast<Sint16>(clamped * 32767 / kFullMagnitude);
    effect_ = SDL_HapticNewEffect(AsHaptic(haptic_), &effect);
    if (effect_ < 0) return false;
    return SDL_HapticRunEffect(AsHaptic(haptic_), effect_, 1) == 0;
}

}  // namespace corvid::platform
