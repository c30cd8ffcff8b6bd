// PlannerParams: what a route command fills in and the planner copies at set-up: the two
// cells, the step rules, the sizes of the planner's fixed storage, the heuristic weight and
// the cost grid.
#pragma once

#include <cstdint>

namespace corvid {

struct PlannerParams {
    int32_t startX;
    int32_t startY;
    int32_t goalX;
    int32_t goalY;
    uint8_t DiagonalCost;   // a diagonal step costs √2 times the cell cost instead of once
    uint8_t AllowDiagonal;  // the four diagonal neighbours are searched too
    uint8_t unusedFlags[2];
    int32_t nodePoolSize;      // 0: width × height
    int32_t openListCapacity;  // 0: width × height
    int32_t closedSetBits;     // the closed set has 2^bits buckets (at most 24, even)
    float weight;              // heuristic weight, clamped to 0..1
    int32_t width;             // cells in x
    int32_t height;            // cells in y
    const double* values;      // width × height cell values, x varying fastest
};

}  // namespace corvid
