// The rectangle overlap test of sprite collisions. Sizes may be negative (a box drawn
// leftward or upward from its corner); the ranges are worked out in 64 bits so that boxes
// near the ends of the int32 range are judged like any others.
#include <cstdint>

#include "corvid/core.h"

namespace corvid {
namespace {

// The pixels a box covers on one axis, both ends included.
struct Span {
    int64_t first;
    int64_t last;
};

Span AxisSpan(int32_t position, int32_t size) {
    const int64_t p = position;
    if (size > 0) return {p, p + size - 1};
    if (size < 0) return {p + size + 1, p};
    return {p, p};
}

bool SpansMeet(Span a, Span b) { return a.first <= b.last && b.first <= a.last; }

}  // namespace

int32_t BoxesOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2, int32_t h2) {
    return SpansMeet(AxisSpan(x1, w1), AxisSpan(x2, w2)) && SpansMeet(AxisSpan(y1, h1), AxisSpan(y2, h2)) ? 1 : 0;
}

}  // namespace corvid
