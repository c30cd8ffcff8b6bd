// Joysticks on SDL2's joystick service.
#include <SDL.h>

#include "platform/joysticks.h"

namespace corvid::platform {
namespace {

// joystick_ stores the SDL_Joystick* as void*; this restores it.
SDL_Joystick* AsJoystick(void* joystick) { return static_cast<SDL_Joystick*>(joystick); }

// Maps SDL's hat bit values to hundredths of a degree clockwise from up. Centred, and any value
// not listed, gives kPointOfViewCentred.
uint32_t PointOfViewFromHat(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kPointOfViewCentred;
    }
}

}  // namespace

// SDL counts its users; each successful init here is matched by one quit, so whoever else
// holds the service (a test's virtual joysticks) keeps it.
bool InitJoysticks() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

// Drops one hold. The service stops only when SDL's count of holds reaches zero.
void ShutDownJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

int JoystickDeviceCount() {
    const int count = SDL_NumJoysticks();
    // SDL reports an error as a negative count, which becomes 0 here.
    return count > 0 ? count : 0;
}

// Axis, PointOfView and ButtonDown return the state SDL last fetched. This fetches it again for
// every open joystick.
void UpdateJoysticks() { SDL_JoystickUpdate(); }

std::unique_ptr<Joystick> Joystick::Open(int deviceIndex) {
    // Null for an index outside 0 .. count - 1, or when the device cannot be opened.
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr) return nullptr;
    return std::unique_ptr<Joystick>(new Joystick(joystick));
}

Joystick::~Joystick() { SDL_JoystickClose(AsJoystick(joystick_)); }

std::string Joystick::Name() const {
    const char* name = SDL_JoystickName(AsJoystick(joystick_));
    // An unnamed device gives an empty string, never null.
    return name != nullptr ? name : "";
}

bool Joystick::Attached() const { return SDL_JoystickGetAttached(AsJoystick(joystick_)) == SDL_TRUE; }

int Joystick::AxisCount() const { return SDL_JoystickNumAxes(AsJoystick(joystick_)); }

// SDL gives 0, the centre value, for an axis number the device lacks.
int Joystick::Axis(int axis) const { return SDL_JoystickGetAxis(AsJoystick(joystick_), axis); }

int Joystick::HatCount() const { return SDL_JoystickNumHats(AsJoystick(joystick_)); }

uint32_t Joystick::PointOfView(int hat) const { return PointOfViewFromHat(SDL_JoystickGetHat(AsJoystick(joystick_), hat)); }

int Joystick::ButtonCount() const { return SDL_JoystickNumButtons(AsJoystick(joystick_)); }

// SDL reports a button it cannot read as released.
bool Joystick::ButtonDown(int button) const { return SDL_JoystickGetButton(AsJoystick(joystick_), button) != 0; }

bool Joystick::Rumble(uint16_t lowFrequency, uint16_t highFrequency, uint32_t durationMs) {
    // SDL's nonzero result, as on a device without rumble motors, becomes false.
    return SDL_JoystickRumble(AsJoystick(joystick_), lowFrequency, highFrequency, durationMs) == 0;
}

}  // namespace corvid::platform
