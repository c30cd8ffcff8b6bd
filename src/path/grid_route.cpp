// The grid route commands: each builds a planner for one call, runs one search and writes
// the route into the program's array.
#include <algorithm>
#include <cstdint>

#include "corvid/path.h"
#include "path/astar_planner.h"

namespace corvid {
namespace {

// The closed set gets a bucket for every four cells on square maps (at least 256). The
// planner never looks through a chain to add a node (it knows the node is not in the set),
// only to take out a closed node that is opened again, so chains of a few nodes cost little;
// fewer buckets are less to clear for every route. 2^24 buckets at most.
int32_t ClosedSetBitsFor(int32_t width, int32_t height) {
    const int64_t cells = int64_t{width} * height;
    int32_t bits = 8;
    while (bits < NodeHashTable::kMaxBits && (int64_t{4} << bits) < cells) bits += 2;
    return bits;
}

// Plans the route and writes it into the route array (of numbers or integers).
template <ArrayNumber RouteElement>
int32_t RouteIntoArray(const VarArray<double>& costMap, VarArray<RouteElement>& route, double weight,
                       int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    PlannerParams params{};
    params.startX = startX;
    params.startY = startY;
    params.goalX = goalX;
    params.goalY = goalY;
    params.DiagonalCost = 1;
    params.AllowDiagonal = 0;
    params.nodePoolSize = 0;
    params.openListCapacity = 0;
    // An array without a second dimension has no height; one never dimensioned no width.
    params.width = std::max(costMap.size0, 0);
    params.height = std::max(costMap.size1, 0);
    params.closedSetBits = ClosedSetBitsFor(params.width, params.height);
    params.weight = ClampPlannerWeight(static_cast<float>(std::clamp(weight, 0.0, 1.0)));
    params.values = costMap.elements;

    AStarPlanner<HeapOpenList> planner;
    if (!planner.Setup(params)) return 0;
    planner.BeginSearch();
    planner.Search();

    const int32_t count = planner.PathLength();
    if (count == 0) {
        ArrayRedim(route, 0);
        return 0;
    }
    ArrayDim(route, count, 2);
    // The chain runs from the goal back to the start: fill from the last row up.
    int32_t row = count - 1;
    for (const Node* node = planner.ResultNode(); node != nullptr && row >= 0; node = node->parent, --row) {
        ArrayAt(route, row, 0) = static_cast<RouteElement>(node->x);
        ArrayAt(route, row, 1) = static_cast<RouteElement>(node->y);
    }
    planner.EndSearch();
    return count;
}

}  // namespace

int32_t FindGridRoute(const VarArray<double>& costMap, VarArray<int32_t>& route, double weight, int32_t startX,
                      int32_t startY, int32_t goalX, int32_t goalY) {
    return RouteIntoArray(costMap, route, weight, startX, startY, goalX, goalY);
}

// The same route written as numbers. Written directly rather than through an integer array
// and a copy, so that a map the planner refuses leaves this route array untouched too.
int32_t FindGridRouteNumbers(const VarArray<double>& costMap, VarArray<double>& route, double weight,
                             int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    return RouteIntoArray(costMap, route, weight, startX, startY, goalX, goalY);
}

int32_t FindGridRouteIntMap(const VarArray<int32_t>& costMap, VarArray<int32_t>& route, double weight,
                            int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    // A number map of the same shape holding the same values.
    VarArray<double> numbers;
    ArrayDim(numbers, costMap.size0, costMap.size1, costMap.size2, costMap.size3);
    const int64_t count = int64_t{std::max(costMap.size0, 0)} * std::max(costMap.size1, 1) *
                          std::max(costMap.size2, 1) * std::max(costMap.size3, 1);
    for (int64_t i = 0; i < count; ++i) numbers.elements[i] = costMap.elements[i];
    return RouteIntoArray(numbers, route, weight, startX, startY, goalX, goalY);
}

}  // namespace corvid
