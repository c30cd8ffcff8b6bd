// What the planner keeps per cell, and how a cell's cost is worked out.
//
// A cell's cost is its value over the largest value of the map, plus 1, in single
// precision, so every open cell costs between 1 and 2. A value of 0 or less (or not a number)
// blocks the cell, which then costs infinitely much: a way into it is never cheaper than
// none, so the search needs no test of its own for blocked cells.
//
// The cost of a cell is worked out from the caller's value whenever the search looks at the
// cell: set-up then only has to find the largest value, a short route on a large map does
// not pay for converting all of it, and the per-cell record stays at 8 bytes (a division
// costs less than the memory a kept cost would take to clear and to reach).
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <cstddef>

namespace corvid {

// A caller's cell value as a 32-bit float. Values beyond the float range keep the largest
// float rather than becoming infinite: an infinite largest value would turn the cost of that
// cell into 0/0 and of every other cell into plain 1.
inline float PlannerCellValue(double value) {
    if (!(value > 0.0)) return 0.0f;
    if (value >= static_cast<double>(FLT_MAX)) return FLT_MAX;
    return static_cast<float>(value);
}

inline constexpr float kBlockedCellCost = std::numeric_limits<float>::infinity();

// The cost of entering a cell of that value on a map whose largest value is `largest`.
// Written without jumps, as PlannerCellValue and then the normalisation: the search works
// this out for every neighbour it looks at, and whether a cell is blocked is a coin toss. A
// value of 0 or less, or not a number, or too small for a float, gives no positive float and
// so a blocked cell; a value beyond the float range gives the largest float.
inline float PlannerCellCost(double value, float largest) {
    const auto single = static_cast<float>(std::min(value, static_cast<double>(FLT_MAX)));
    const float normalised = single / largest + 1.0f;
    // The choice by a mask on the bits: written as ?: the compiler makes it a jump.
    const uint32_t blocked = 0u - static_cast<uint32_t>(!(single > 0.0f));
    const uint32_t bits = (std::bit_cast<uint32_t>(normalised) & ~blocked) |
                          (std::bit_cast<uint32_t>(kBlockedCellCost) & blocked);
    return std::bit_cast<float>(bits);
}

// One cell's record; a zeroed record is a cell without a node. It holds all the search needs
// to decide about a neighbour without visiting a node: whether a way in is cheaper, and
// whether the cell's node waits in the open list or sits in the closed set.
struct PlannerCell {
    // g of the cell's node, with its bits flipped against infinity's, so that 0 means "no
    // node" and reads as infinitely far.
    uint32_t bestKnownCostBits;
    // The cell's node as its pool index + 1 (0: none), with the top bit set while it is closed.
    uint32_t nodeState;

    static constexpr uint32_t kInfinityBits = 0x7F800000u;
    static constexpr uint32_t kClosedBit = 0x80000000u;

    float BestKnownCost() const { return std::bit_cast<float>(bestKnownCostBits ^ kInfinityBits); }
    void SetBestKnownCost(float g) { bestKnownCostBits = std::bit_cast<uint32_t>(g) ^ kInfinityBits; }
    bool HasNode() const { return nodeState != 0; }
    bool NodeClosed() const { return (nodeState & kClosedBit) != 0; }
    // Pool index of the cell's node; only with HasNode.
    uint32_t NodeIndex() const { return (nodeState & ~kClosedBit) - 1; }
    // A pool holds at most INT32_MAX nodes, so index + 1 leaves the top bit free.
    void SetNode(uint32_t index, float g) {
        nodeState = index + 1;
        SetBestKnownCost(g);
    }
    void SetClosed(bool closed) { nodeState = closed ? nodeState | kClosedBit : nodeState & ~kClosedBit; }
};

// The largest of the values as a float (0 when none is positive). Four running maxima keep
// the comparisons from waiting on each other; a value that is not a number never wins.
inline float LargestPlannerCellValue(const double* values, size_t count) {
    double largest[4] = {0.0, 0.0, 0.0, 0.0};
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            largest[lane] = values[i + lane] > largest[lane] ? values[i + lane] : largest[lane];
        }
    }
    for (; i < count; ++i) largest[0] = values[i] > largest[0] ? values[i] : largest[0];
    const double overall = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    // The float conversion keeps the order, so the largest double gives the largest float.
    return PlannerCellValue(overall);
}

}  // namespace corvid
