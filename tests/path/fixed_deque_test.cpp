// FixedDeque against std::deque: long random runs of pushes, pops, insertions and erasures
// at every position on small rings, so the head and end wrap, the ring fills and empties,
// and refused operations (full, empty, out of range) change nothing.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

#include "path/fixed_deque.h"

namespace corvid::testing {
namespace {

// Checks the whole visible state after each step, not just the end that was touched, so a step
// that moves the head or end wrongly shows up at once.
void ExpectSame(const FixedDeque<int>& deque, const std::deque<int>& model) {
    // Asserted first because the loop below indexes the model by the deque's Size; a mismatch
    // there would read past the model.
    ASSERT_EQ(deque.Size(), static_cast<int32_t>(model.size()));
    EXPECT_EQ(deque.Empty(), model.empty());
    // Full must hold exactly when the size reaches Capacity; with capacity 1 that is after every
    // accepted push.
    EXPECT_EQ(deque.Full(), static_cast<int32_t>(model.size()) == deque.Capacity());
    // Reading through operator[] with logical positions 0..Size-1 tests the mapping from position
    // to ring slot across every wrap of the head.
    for (int32_t i = 0; i < deque.Size(); ++i) ASSERT_EQ(deque[i], model[size_t(i)]) << "element " << i;
}

TEST(FixedDeque, BehavesAsABoundedDequeThroughWrapsFillsAndRefusals) {
    // A fixed seed keeps the run repeatable, so a failing step comes back at the same point.
    std::mt19937 random(1407);
    for (int32_t capacity : {1, 2, 5, 8}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        FixedDeque<int> deque;
        deque.Reserve(capacity);
        std::deque<int> model;
        const auto fits = [&] { return static_cast<int32_t>(model.size()) < capacity; };
        for (int step = 0; step < 20000; ++step) {
            const int value = step;
            const int32_t size = static_cast<int32_t>(model.size());
            // Positions one beyond each end are tried too, and must be refused.
            const int32_t position = std::uniform_int_distribution<int32_t>(-1, size + 1)(random);
            // Draws 4 and 5 both insert and only 6 erases, so insertions come up twice as often as
            // erasures.
            switch (std::uniform_int_distribution<int>(0, 6)(random)) {
                case 0:
                    ASSERT_EQ(deque.PushBack(value), fits());
                    if (fits()) model.push_back(value);
                    break;
                case 1:
                    ASSERT_EQ(deque.PushFront(value), fits());
                    if (fits()) model.push_front(value);
                    break;
                case 2:
                    ASSERT_EQ(deque.PopBack(), !model.empty());
                    if (!model.empty()) model.pop_back();
                    break;
                case 3:
                    ASSERT_EQ(deque.PopFront(), !model.empty());
                    if (!model.empty()) model.pop_front();
                    break;
                case 4:
                case 5: {
                    // Position size appends and 0 prepends, so inserts also reach both ends; a
                    // full ring refuses every position.
                    const bool accepted = position >= 0 && position <= size && fits();
                    ASSERT_EQ(deque.Insert(position, value), accepted);
                    if (accepted) model.insert(model.begin() + position, value);
                    break;
                }
                default: {
                    // On an empty model size is 0, so every erase is refused.
                    const bool accepted = position >= 0 && position < size;
                    ASSERT_EQ(deque.Erase(position), accepted);
                    if (accepted) model.erase(model.begin() + position);
                    break;
                }
            }
            // Compared after refused steps too, so a refusal that changes anything fails on that
            // step.
            ExpectSame(deque, model);
            if (!model.empty()) {
                // Back is checked apart because ExpectSame reads only through operator[].
                ASSERT_EQ(deque.Back(), model.back());
            }
            // A failed ASSERT inside ExpectSame leaves only that helper, so the run is stopped
            // here instead of going on over a broken state.
            if (HasFatalFailure()) return;
        }
        // Clear is tried on whatever size the random run ended at.
        deque.Clear();
        EXPECT_TRUE(deque.Empty());
        EXPECT_EQ(deque.Size(), 0);
    }
}

}  // namespace
}  // namespace corvid::testing
