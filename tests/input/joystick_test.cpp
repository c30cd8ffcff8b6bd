// Joysticks read through SDL virtual joysticks: axes, hats, buttons, names, a cleared
// reading for a missing joystick, and the strength of a force.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corvid/input.h"
#include "input/input_devices.h"

namespace corvid::testing {
namespace {

// The runtime reports this pad's name as this string twice, joined by a comma and a space, which
// is the form PadIndex and the spare-pad test match against.
constexpr const char* kPadName = "Corvid Test Pad";

// Records what the virtual pad's rumble callback last received, with a running count of calls, so
// a test can tell whether a force reached the pad and at what strength.
struct Rumble {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

// Installed as the pad's Rumble callback, with userdata pointing at rumble_; it returns 0 so that
// SDL takes the rumble as done.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* rumble = static_cast<Rumble*>(userdata);
    ++rumble->calls;
    rumble->low = low;
    rumble->high = high;
    return 0;
}

class Joysticks : public ::testing::Test {
protected:
    // Runs once for the whole suite: it attaches and opens a virtual pad with 6 axes, 33 buttons
    // and 1 hat, then creates the input object. The pad must exist before InitInputDevices,
    // because the spare-pad test shows that joysticks are found when devices are initialised.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 33;
        desc.nhats = 1;
        desc.name = kPadName;
        desc.userdata = &rumble_;
        desc.Rumble = RecordRumble;
        // Returns the new device's index, or a negative value on failure, which the next assertion
        // catches.
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(deviceIndex_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();

        CreateInputObject();
        Input()->InitInputDevices(false);
    }
    // Undoes the setup in reverse order, destroying the input object while the pad still exists
    // and quitting the subsystem last.
    static void TearDownTestSuite() {
        DestroyInputObject();
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        SDL_JoystickDetachVirtual(deviceIndex_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // The runtime's number of the test pad, -1 when it has none.
    static double PadIndex() {
        // The index is returned as a double because the runtime's joystick calls take a double
        // index.
        for (int index = 0; index < JoystickCount(); ++index) {
            if (std::string(JoystickName(index).c_str()) == std::string(kPadName) + ", " + kPadName) return index;
        }
        return -1;
    }

    // Without SDL_JoystickUpdate the virtual axis value is not applied, and the next read would
    // still see the old value.
    static void SetAxis(int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad_, axis, value);
        SDL_JoystickUpdate();
    }

    // These statics are shared by every test in the suite, so pad state left set by one test
    // carries into the next; tests reset the hat, buttons and axes they change.
    static inline Rumble rumble_;
    static inline int deviceIndex_ = -1;
    static inline SDL_Joystick* pad_ = nullptr;
};

TEST_F(Joysticks, ThePadIsFoundAndNamedAndOtherNamesAreEmpty) {
    ASSERT_GE(PadIndex(), 0);
    EXPECT_GE(JoystickCount(), 1);
    EXPECT_LE(JoystickCount(), 10);
    // Each of these names no joystick: -1, the count itself (one past the last), 10, and NaN.
    for (double index : {-1.0, JoystickCount(), 10.0, std::nan("")}) {
        EXPECT_STREQ(JoystickName(index).c_str(), "") << index;
    }
}

TEST_F(Joysticks, AxesAreScaledToMinusOneToOne) {
    const double pad = PadIndex();
    ASSERT_GE(pad, 0);
    struct Case {
        int axis;
        double (*command)(double);
    };
    // Pairs SDL axis numbers 0 to 5 with the runtime calls that read them, in the order X, Y, Z,
    // RX, RY, RZ.
    const Case axes[] = {{0, JoystickX}, {1, JoystickY}, {2, JoystickZ}, {3, JoystickRX}, {4, JoystickRY}, {5, JoystickRZ}};
    for (const Case& entry : axes) {
        SCOPED_TRACE(entry.axis);
        SetAxis(entry.axis, 32767);
        EXPECT_EQ(entry.command(pad), 1.0);
        SetAxis(entry.axis, -32768);
        EXPECT_EQ(entry.command(pad), -1.0);
        SetAxis(entry.axis, -16384);
        // Here -16384 divided by 32767 gives about -0.50002, so negative values are also scaled by
        // 32767. Since -32768 divided by 32767 would fall below -1, the -1.0 expected above shows
        // that the result is clamped.
        EXPECT_DOUBLE_EQ(entry.command(pad), -16384 / 32767.0);
        SetAxis(entry.axis, 0);
        EXPECT_EQ(entry.command(pad), 0.0);
    }
}

TEST_F(Joysticks, TheHatGivesItsDirections) {
    const double pad = PadIndex();
    ASSERT_GE(pad, 0);
    struct Case {
        Uint8 hat;
        double x, y;
    };
    // In these readings right and down are +1, and up and left are -1.
    const Case cases[] = {
        {SDL_HAT_RIGHT, 1, 0},    {SDL_HAT_UP, 0, -1},      {SDL_HAT_LEFTDOWN, -1, 1},
        {SDL_HAT_RIGHTUP, 1, -1}, {SDL_HAT_CENTERED, 0, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.hat));
        SDL_JoystickSetVirtualHat(pad_, 0, entry.hat);
        SDL_JoystickUpdate();
        EXPECT_EQ(JoystickHatX(pad), entry.x);
        EXPECT_EQ(JoystickHatY(pad), entry.y);
    }
    JoystickReading reading;
    SDL_JoystickSetVirtualHat(pad_, 0, SDL_HAT_RIGHT);
    // Here the pad is read as a raw reading, whose pointsOfView are hundredths of a degree; the
    // hat pointing right gives 9000.
    Input()->ReadJoystick(static_cast<int>(pad), reading);
    EXPECT_EQ(reading.pointsOfView[0], 9000u);
    EXPECT_EQ(reading.pointsOfView[1], 0xFFFFFFFFu) << "hats the pad lacks are centred";
    // Centres the hat again so later tests start from no direction.
    SDL_JoystickSetVirtualHat(pad_, 0, SDL_HAT_CENTERED);
}

TEST_F(Joysticks, OnlyTheEightListedAnglesHaveADirection) {
    struct Case {
        uint32_t pointOfView;
        int x, y;
    };
    // Angles run clockwise from up (0) in hundredths of a degree. Only the eight multiples of 4500
    // below 36000 give a direction; 2250, 9001, a full turn and the centred value all give (0, 0).
    const Case cases[] = {
        {0, 0, -1},     {4500, 1, -1},  {9000, 1, 0},   {13500, 1, 1},       {18000, 0, 1},
        {22500, -1, 1}, {27000, -1, 0}, {31500, -1, -1}, {2250, 0, 0},       {9001, 0, 0},
        {36000, 0, 0},  {65535, 0, 0},  {0xFFFFFFFF, 0, 0},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(HatDirectionX(entry.pointOfView), entry.x) << entry.pointOfView;
        EXPECT_EQ(HatDirectionY(entry.pointOfView), entry.y) << entry.pointOfView;
    }
}

TEST_F(Joysticks, ButtonsZeroToThirtyOneAreRead) {
    const double pad = PadIndex();
    ASSERT_GE(pad, 0);
    SDL_JoystickSetVirtualButton(pad_, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad_, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad_, 32, SDL_PRESSED);  // the pad's 33rd button has no place
    SDL_JoystickUpdate();
    EXPECT_NE(JoystickButton(pad, 0), 0);
    EXPECT_EQ(JoystickButton(pad, 1), 0);
    EXPECT_NE(JoystickButton(pad, 31), 0);
    EXPECT_EQ(JoystickButton(pad, 32), 0);
    EXPECT_EQ(JoystickButton(pad, -1), 0);
    EXPECT_EQ(JoystickButton(pad, std::nan("")), 0);
    // Releases every pressed button so later tests start with the buttons up.
    for (int button : {0, 31, 32}) SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
    SDL_JoystickUpdate();
    EXPECT_EQ(JoystickButton(pad, 0), 0);
}

TEST_F(Joysticks, AMissingJoystickReadsAsACleared) {
    // A cleared reading has its hat at 0, which reads as "up".
    for (double index : {-1.0, 10.0, JoystickCount(), 1e10}) {
        // The value 1e10 is far beyond any int index and must still read as missing.
        SCOPED_TRACE(index);
        EXPECT_EQ(JoystickX(index), 0);
        EXPECT_EQ(JoystickButton(index, 0), 0);
        EXPECT_EQ(JoystickHatX(index), 0);
        EXPECT_EQ(JoystickHatY(index), -1);
    }
}

TEST_F(Joysticks, TheDigitalPadIsJoystickZero) {
    // JoystickDigital reads joystick 0 only, so the test means nothing unless the virtual pad
    // holds that index.
    if (PadIndex() != 0) GTEST_SKIP() << "another joystick is attached as joystick 0";
    SetAxis(0, 32767);
    // Y at -29999 still reads 0 while X at 32767 reads 1, so the digital direction needs the axis
    // pushed further than that.
    SetAxis(1, -29999);
    SDL_JoystickSetVirtualButton(pad_, 1, SDL_PRESSED);
    SDL_JoystickUpdate();
    double x = 0, y = 0, first = 0, second = 0;
    // With only button 1 pressed, first reads 0 and second reads nonzero; first follows button 0
    // and second follows button 1.
    JoystickDigital(x, y, first, second);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(first, 0);
    EXPECT_NE(second, 0);
    SetAxis(0, 0);
    SetAxis(1, 0);
    SDL_JoystickSetVirtualButton(pad_, 1, SDL_RELEASED);
}

TEST_F(Joysticks, ForceStrengthGrowsWithTheSquareOfTheClampedPush) {
    // Each push is clamped to [-1, 1] and the strength is 5000 times the sum of squares. For
    // example, (0.5, 0) gives 5000 × 0.25 = 1250, and (-1, -3) clamps to (-1, -1), giving 10000.
    // NaN gives 0.
    EXPECT_EQ(ForceMagnitude(1, 0), 5000);
    EXPECT_EQ(ForceMagnitude(1, 1), 10000);
    EXPECT_EQ(ForceMagnitude(3, 0), 5000);
    EXPECT_EQ(ForceMagnitude(-1, -3), 10000);
    EXPECT_EQ(ForceMagnitude(0.5, 0), 1250);
    EXPECT_EQ(ForceMagnitude(std::nan(""), 0), 0);

    // The pad only rumbles: both motors run at the force's share of full strength.
    const double pad = PadIndex();
    ASSERT_GE(pad, 0);
    struct Case {
        double x, y;
        Uint16 strength;
    };
    // Each motor's strength is the magnitude's share of 10000 applied to 65535. For example, 5000
    // gives 32767.5, truncated to 32767, and 10000 gives 65535.
    for (const Case& entry : {Case{1, 0, 32767}, Case{1, 1, 65535}, Case{3, 0, 32767}, Case{0, 0, 0}}) {
        SCOPED_TRACE(entry.x);
        const int calls = rumble_.calls;
        JoystickForce(pad, 250, entry.x, entry.y);
        EXPECT_EQ(rumble_.calls, calls + 1);
        EXPECT_EQ(rumble_.low, entry.strength);
        EXPECT_EQ(rumble_.high, entry.strength);
    }
    const int calls = rumble_.calls;
    // Index 10 names no joystick, so the rumble count must stay unchanged.
    JoystickForce(10, 250, 1, 0);  // no such joystick: nothing happens
    EXPECT_EQ(rumble_.calls, calls);
}

// A second pad with no hat, attached after startup.
TEST_F(Joysticks, AnUnpluggedJoystickReadsAsCleared) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 2;
    desc.name = "Corvid Spare Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0);
    SDL_Joystick* spare = SDL_JoystickOpen(device);
    ASSERT_NE(spare, nullptr);

    // Found at start-up like any other.
    Input()->ReleaseInputDevices();
    // Releasing and reinitialising the devices makes the runtime enumerate joysticks again, which
    // picks up the spare pad.
    Input()->InitInputDevices(false);
    double index = -1;
    for (int i = 0; i < JoystickCount(); ++i) {
        if (std::string(JoystickName(i).c_str()) == "Corvid Spare Pad, Corvid Spare Pad") index = i;
    }
    ASSERT_GE(index, 0);
    SDL_JoystickSetVirtualAxis(spare, 0, 32767);
    SDL_JoystickUpdate();
    EXPECT_EQ(JoystickX(index), 1);

    SDL_JoystickClose(spare);
    SDL_JoystickDetachVirtual(device);
    // The same index now reads as cleared: the axis is 0, and the hat is 0, which reads as up.
    EXPECT_EQ(JoystickX(index), 0);
    EXPECT_EQ(JoystickHatY(index), -1);
}

}  // namespace
}  // namespace corvid::testing
