// What the planner keeps per cell, and how a cell's cost is worked out.
//
// A cell's cost is its value over the largest value of the map, plus 1, in single
// precision, so every open cell costs between 1 and 2. A value of 0 or less (or not a number)
// blocks the cell, which then costs infinitely much: a way into it is never cheaper than
// none, so the search needs no test of its own for blocked cells.
//
// The cost of a cell is worked out from the caller's value the first time the search looks
// at the cell, and kept: set-up then only has to find the largest value, and a short route on
// a large map does not pay for converting all of it.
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
inline float PlannerCellCost(double value, float largest) {
    const float single = PlannerCellValue(value);
    return single > 0.0f ? single / largest + 1.0f : kBlockedCellCost;
}

// One cell's record; a zeroed record is a cell not looked at yet.
struct PlannerCell {
    float cost;  // 0 until worked out, then PlannerCellCost of the cell's value
    // g of the cell's node, with its bits flipped against infinity's, so that 0 means "no
    // node" and reads as infinitely far.
    uint32_t bestKnownCostBits;

    static constexpr uint32_t kInfinityBits = 0x7F800000u;

    float Cost(double value, float largest) {
        if (cost == 0.0f) [[unlikely]] cost = PlannerCellCost(value, largest);
        return cost;
    }
    float BestKnownCost() const { return std::bit_cast<float>(bestKnownCostBits ^ kInfinityBits); }
    void SetBestKnownCost(float g) { bestKnownCostBits = std::bit_cast<uint32_t>(g) ^ kInfinityBits; }
    bool HasNode() const { return bestKnownCostBits != 0; }
    void ForgetNode() { bestKnownCostBits = 0; }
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
