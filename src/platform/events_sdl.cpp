// Translating SDL events into the runtime's own event record.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/events.h"

namespace corvid::platform {
namespace {

// Builds one runtime event from one SDL event. Any SDL type not listed, and window events other
// than focus and close, return the event exactly as default-constructed. The caller still gets it
// and must tolerate it.
Event Translate(const SDL_Event& sdl) {
    Event event;
    switch (sdl.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.kind = sdl.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            event.dikCode = DikCodeFromScancode(sdl.key.keysym.scancode);
            event.repeat = sdl.key.repeat != 0;
            break;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = EventKind::FocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = EventKind::FocusLost; break;
                case SDL_WINDOWEVENT_CLOSE: event.kind = EventKind::CloseRequested; break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            event.kind = EventKind::MouseMotion;
            // Motion carries the relative deltas rather than the absolute position, so it keeps
            // working in relative pointer mode, where the pointer is held in place.
            event.x = sdl.motion.xrel;
            event.y = sdl.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseButtonDown : EventKind::MouseButtonUp;
            event.button = sdl.button.button;
            // Button presses, unlike motion, carry the absolute client position of the click.
            event.x = sdl.button.x;
            event.y = sdl.button.y;
            break;
        case SDL_MOUSEWHEEL:
            event.kind = EventKind::MouseWheel;
            // Only the sign of the turn is kept, so one event counts as one notch. For example, a
            // y of 3 gives 1, -2 gives -1 and 0 gives 0.
            event.wheel = sdl.wheel.y > 0 ? 1 : (sdl.wheel.y < 0 ? -1 : 0);
            // "Natural" scrolling reports the wheel turned the other way round.
            if (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) event.wheel = -event.wheel;
            break;
        case SDL_TEXTINPUT:
            event.kind = EventKind::TextInput;
            // Copies at most sizeof event.text - 1 bytes of the typed text and leaves the last
            // byte of the field unwritten.
            std::memcpy(event.text, sdl.text.text, std::min(sizeof event.text - 1, std::strlen(sdl.text.text)));
            break;
        default:
            break;
    }
    return event;
}

}  // namespace

// SDL_PeepEvents reads only what is already queued. Call this before NextKeyboardEvent or
// NextMouseEvent, or they see no new input. NextEvent's SDL_PollEvent pumps on its own.
void PumpEvents() { SDL_PumpEvents(); }

bool NextEvent(Event& event) {
    SDL_Event sdl;
    // False when the queue is empty. Otherwise it takes the oldest event of any type.
    if (SDL_PollEvent(&sdl) == 0) return false;
    event = Translate(sdl);
    return true;
}

// Typed text follows the key press that made it, so both are taken in one range.
bool NextKeyboardEvent(Event& event) {
    SDL_Event sdl;
    // The range runs from SDL_KEYDOWN through SDL_TEXTINPUT inclusive, so it also takes SDL_KEYUP
    // and SDL_TEXTEDITING events. Translate leaves a text-editing event at its default.
    if (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) != 1) return false;
    event = Translate(sdl);
    return true;
}

bool NextMouseEvent(Event& event) {
    SDL_Event sdl;
    // The range from SDL_MOUSEMOTION to SDL_MOUSEWHEEL takes motion, both button events and the
    // wheel, oldest first.
    if (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) != 1) return false;
    event = Translate(sdl);
    return true;
}

}  // namespace corvid::platform
