// Keys and buttons as a reading sees them: down while held, and a press that came and went
// between two readings still shows as down. The display reports presses as events, and a
// tap can go down and up before anyone looks; without the latch it would be lost.
//
// A latched press stays visible to every reading until the frame in which it was first
// seen ends, so that all the commands a program calls in one frame agree about it. A
// program that loops on readings without ending frames still sees the tap end once it has
// been visible for kLatchLifetimeMs.
#pragma once

#include <array>
#include <cstddef>

namespace corvid {

constexpr double kLatchLifetimeMs = 100.0;

template <size_t Count>
class PressLatch {
public:
    void Press(size_t index) {
        held_[index] = true;
        latch_[index] = Latch::Fresh;
    }
    void Release(size_t index) { held_[index] = false; }
    void Clear() {
        held_.fill(false);
        latch_.fill(Latch::None);
    }

    // An ordinary reading at time `nowMs`.
    bool Read(size_t index, double nowMs) {
        if (latch_[index] == Latch::Seen && nowMs - seenAtMs_[index] >= kLatchLifetimeMs) latch_[index] = Latch::None;
        if (latch_[index] == Latch::Fresh) {
            latch_[index] = Latch::Seen;
            seenAtMs_[index] = nowMs;
        }
        return held_[index] || latch_[index] != Latch::None;
    }

    // The reading that ends a frame: it still sees the presses of the ending frame, then
    // drops them; a press it is the first to see lasts through the next frame.
    bool ReadAtFrameEnd(size_t index, double nowMs) {
        const bool down = held_[index] || latch_[index] != Latch::None;
        if (latch_[index] == Latch::Seen) {
            latch_[index] = Latch::None;
        } else if (latch_[index] == Latch::Fresh) {
            latch_[index] = Latch::Seen;
            seenAtMs_[index] = nowMs;
        }
        return down;
    }

    // A frame ends without a reading: presses seen in it are dropped.
    void EndFrame() {
        for (Latch& latch : latch_) {
            if (latch == Latch::Seen) latch = Latch::None;
        }
    }

private:
    enum class Latch : unsigned char { None, Fresh, Seen };
    std::array<bool, Count> held_{};
    std::array<Latch, Count> latch_{};
    std::array<double, Count> seenAtMs_{};
};

}  // namespace corvid
