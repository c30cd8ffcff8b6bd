// Reading the mouse: buttons from the window's button events, the wheel and the motion
// summed between readings, and the deltas measured once per frame so that every reading
// in one frame agrees.
#include <algorithm>
#include <limits>

#include "corvid/app.h"
#include "gfx2d/opengl_didovodi.h"
#include "input/input_devices.h"
#include "platform/pointer.h"

namespace corvid {
namespace {

// Indexes into the three-button latch mouseButtons_.
constexpr size_t kLeft = 0, kRight = 1, kMiddle = 2;
// Button numbers as the window events give them; the middle button is 2 and the right button is 3.
constexpr int kEventButtonLeft = 1, kEventButtonMiddle = 2, kEventButtonRight = 3;

platform::GLWindow* BoundWindow() {
    OpenGLDidovodi* screen = Screen();
    return screen != nullptr ? screen->Window() : nullptr;
}

// A delta too large for the reading's 16-bit fields keeps its sign and gives its largest.
int16_t Saturated16(int64_t value) {
    // For example a delta of 40000 gives 32767, and -40000 gives -32768.
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Keeps the pending sums from wrapping when many motion events pile up between measurements.
int32_t Saturated32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Any other button (for example side buttons) gives false and leaves the index untouched, so its
// events are ignored.
bool ButtonIndex(int eventButton, size_t& index) {
    switch (eventButton) {
        case kEventButtonLeft: index = kLeft; return true;
        case kEventButtonRight: index = kRight; return true;
        case kEventButtonMiddle: index = kMiddle; return true;
        default: return false;
    }
}

}  // namespace

// Motion and wheel steps are only summed here; they reach the position and deltas at the next
// frame's first reading. Buttons go through the latch, so a click that starts and ends within one
// frame still reads as down.
void InputDevices::OnMouseEvent(const platform::Event& event) {
    size_t button = 0;
    switch (event.kind) {
        case platform::EventKind::MouseMotion:
            pendingMotionX_ = Saturated32(int64_t{pendingMotionX_} + event.x);
            pendingMotionY_ = Saturated32(int64_t{pendingMotionY_} + event.y);
            break;
        case platform::EventKind::MouseButtonDown:
            if (ButtonIndex(event.button, button)) mouseButtons_.Press(button);
            break;
        case platform::EventKind::MouseButtonUp:
            if (ButtonIndex(event.button, button)) mouseButtons_.Release(button);
            break;
        case platform::EventKind::MouseWheel:
            pendingWheel_ = Saturated32(int64_t{pendingWheel_} + event.wheel);
            break;
        default: break;
    }
}

// Pumps the window events, then drains only the mouse events into OnMouseEvent.
void InputDevices::TakeMouseEvents() {
    platform::PumpEvents();
    platform::Event event;
    while (platform::NextMouseEvent(event)) OnMouseEvent(event);
}

// The reading is cleared first, so a false return gives all zero. Only the first call after
// newFrame is set measures new deltas; later calls in the same frame repeat lastDx_, lastDy_ and
// lastWheel_.
bool InputDevices::ReadMouse(MouseReading& reading) {
    reading = MouseReading{};
    platform::GLWindow* window = BoundWindow();
    if (!initialised_ || window == nullptr) return false;
    TakeMouseEvents();
    if (newFrame) {
        newFrame = false;
        int64_t dx = pendingMotionX_, dy = pendingMotionY_;
        if (pointerShown) {
            // The position follows the system pointer; the delta is how far it went.
            const platform::PointerPosition pointer = platform::PointerPositionInWindow(*window);
            // With the pointer shown, the summed motion is replaced by the pointer's movement:
            // stored 100 and pointer at 130 give dx 30, and the stored position becomes 130.
            dx = int64_t{pointer.x} - mouseX;
            dy = int64_t{pointer.y} - mouseY;
            mouseX = pointer.x;
            mouseY = pointer.y;
        } else {
            // With the pointer hidden, the summed device motion moves the stored position,
            // saturating at the 32-bit limits.
            mouseX = Saturated32(int64_t{mouseX} + dx);
            mouseY = Saturated32(int64_t{mouseY} + dy);
        }
        lastDx_ = Saturated16(dx);
        lastDy_ = Saturated16(dy);
        // Only the wheel's direction survives: a sum of 3 steps reads as 1, and -2 reads as -1.
        lastWheel_ = static_cast<int16_t>(pendingWheel_ > 0 ? 1 : (pendingWheel_ < 0 ? -1 : 0));
        // Cleared only when a measurement is taken, so motion arriving after the first reading of
        // a frame counts toward the next frame.
        pendingMotionX_ = pendingMotionY_ = pendingWheel_ = 0;
    }
    reading.dx = lastDx_;
    reading.dy = lastDy_;
    reading.wheel = lastWheel_;
    // Buttons are read on every call, not only at the frame start, so they can change within a
    // frame while the deltas do not.
    const double now = ReadTimerMs();
    reading.left = mouseButtons_.Read(kLeft, now) ? 1 : 0;
    reading.right = mouseButtons_.Read(kRight, now) ? 1 : 0;
    reading.middle = mouseButtons_.Read(kMiddle, now) ? 1 : 0;
    return true;
}

// For example, on a 640-wide screen x = 700 gives 639, and a width of 0 gives max(-1, 0) = 0. With
// no screen, the stored position is returned unclamped.
void InputDevices::ClampedMousePosition(int32_t& x, int32_t& y) {
    x = mouseX;
    y = mouseY;
    const OpenGLDidovodi* screen = Screen();
    if (screen == nullptr) return;
    x = std::clamp(mouseX, 0, std::max(screen->Width() - 1, 0));
    y = std::clamp(mouseY, 0, std::max(screen->Height() - 1, 0));
    if (!pointerShown) {
        mouseX = x;
        mouseY = y;
    }
}

// Showing leaves relative mode and moves the pointer back only if it was hidden. Hiding asks for
// relative mode and falls back to just hiding the pointer. Either way, pointerShown records the
// request.
void InputDevices::SetPointerVisible(bool show) {
    if (show) {
        const bool wasHidden = !platform::PointerVisible();
        if (platform::RelativePointerMode()) platform::SetRelativePointerMode(false);
        // The pointer comes back where the program's position is, not where it was hidden.
        if (wasHidden) {
            if (platform::GLWindow* window = BoundWindow()) platform::MovePointerInWindow(*window, mouseX, mouseY);
        }
        platform::ShowArrowPointer();
    } else if (!platform::SetRelativePointerMode(true)) {
        platform::HidePointer();
    }
    pointerShown = show;
}

}  // namespace corvid
