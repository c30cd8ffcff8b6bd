// The grid route commands as a program calls them: the route's shape and order, refused
// requests, maps without a route, blocked starts, the weight's effect, and, on many random
// maps, routes that step between straight neighbours over open cells at the least cost,
// whatever the scale of the costs and whichever form of the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "corvid/path.h"
#include "path/random_cost_map.h"

namespace corvid::testing {
namespace {

// A map written row by row, top row first, as it reads in the source.
VarArray<double> RowsMap(int32_t width, int32_t height, std::initializer_list<double> rows) {
    // The list goes to MapArray unchanged, so its i-th value is the cell x = i % width, y = i /
    // width, the indexing EnteringCosts and LeastRouteCost also use.
    return MapArray<double>(width, height, std::vector<double>(rows));
}

// Serves both the int32_t and the double route arrays: row i holds point i, x in column 0 and y in
// column 1, cast to int32_t.
template <ArrayNumber T>
std::vector<Cell> RoutePoints(const VarArray<T>& route) {
    std::vector<Cell> points;
    // An emptied route has bound 0 here, which gives an empty point list.
    for (int32_t row = 0; row < ArrayBounds(route, 0); ++row) {
        points.push_back({static_cast<int32_t>(ArrayAt(route, row, 0)), static_cast<int32_t>(ArrayAt(route, row, 1))});
    }
    return points;
}

// The cost of entering each cell as the planner counts it: a cell's value over the largest,
// plus 1, in single precision; blocked cells are negative.
std::vector<double> EnteringCosts(const std::vector<double>& values) {
    // Starts at 0, but only values above 0 are divided by it, and then it is at least that value,
    // so it is never zero where used.
    float largest = 0;
    // The largest is taken in float, so these costs round the same way as the planner's and can be
    // compared to 1e-3.
    for (double value : values) largest = std::max(largest, static_cast<float>(value));
    std::vector<double> costs;
    for (double value : values) {
        // With largest 9, a value of 9 costs 2 and a value of 1 costs 1/9 + 1 ≈ 1.111; 0 and below
        // become -1, so a zero cell counts as blocked.
        costs.push_back(value > 0 ? static_cast<double>(static_cast<float>(value) / largest + 1.0f) : -1.0);
    }
    return costs;
}

// Least cost from start to goal over straight steps, by a plain Dijkstra search; infinite
// when the goal cannot be reached.
double LeastRouteCost(const std::vector<double>& costs, int32_t width, int32_t height, Cell start, Cell goal) {
    // The start costs 0 because only entered cells are paid for; every cell not yet reached stays
    // at infinity.
    std::vector<double> best(costs.size(), std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // The start's own cost is never read, so a blocked start is searched from, as the planner is
    // expected to do.
    best[size_t(start.y) * width + start.x] = 0;
    queue.push({0.0, start.y * width + start.x});
    while (!queue.empty()) {
        const auto [cost, cell] = queue.top();
        queue.pop();
        // Entries pushed before a cheaper cost was found are stale; skipping them lets the queue
        // hold duplicates instead of lowering keys.
        if (cost > best[cell]) continue;
        const int32_t x = cell % width, y = cell / width;
        for (const Cell step : {Cell{0, -1}, Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}}) {
            const int32_t nx = x + step.x, ny = y + step.y;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int32_t next = ny * width + nx;
            // Negative cells are never entered; a cell is pushed again only on a strict
            // improvement.
            if (costs[next] < 0 || cost + costs[next] >= best[next]) continue;
            best[next] = cost + costs[next];
            queue.push({best[next], next});
        }
    }
    // Stays infinite when the goal is walled in or blocked itself, since a blocked cell is never
    // entered.
    return best[size_t(goal.y) * width + goal.x];
}

TEST(GridRoute, ThreeCellsInARowGiveThreePointsFromStartToGoal) {
    const VarArray<double> map = RowsMap(3, 1, {1, 1, 1});
    const std::vector<Cell> expected = {{0, 0}, {1, 0}, {2, 0}};

    VarArray<int32_t> route;
    // The count includes both the start and the goal, so three cells give 3.
    ASSERT_EQ(FindGridRoute(map, route, 0.5, 0, 0, 2, 0), 3);
    // The route array is count by 2, one row per point.
    EXPECT_EQ(route.dimensionCount, 2);
    EXPECT_EQ(ArrayBounds(route, 0), 3);
    EXPECT_EQ(ArrayBounds(route, 1), 2);
    EXPECT_EQ(RoutePoints(route), expected);

    // The numbers form writes the same points into a double array.
    VarArray<double> numberRoute;
    ASSERT_EQ(FindGridRouteNumbers(map, numberRoute, 0.5, 0, 0, 2, 0), 3);
    EXPECT_EQ(RoutePoints(numberRoute), expected);

    VarArray<int32_t> intMapRoute;
    // The int-map form takes the map as int32_t values.
    ASSERT_EQ(FindGridRouteIntMap(MapArray<int32_t>(3, 1, {1, 1, 1}), intMapRoute, 0.5, 0, 0, 2, 0), 3);
    EXPECT_EQ(RoutePoints(intMapRoute), expected);
}

TEST(GridRoute, RefusedRequestsReturnZeroAndLeaveTheRouteArrayAsItWas) {
    VarArray<double> oneDimensional;
    // Its five cells are all open, so only its single dimension can be why it is refused.
    ArrayDim(oneDimensional, 5);
    for (int32_t x = 0; x < 5; ++x) ArrayAt(oneDimensional, x) = 1;
    struct Case {
        std::string what;
        VarArray<double> map;
        Cell start, goal;
    };
    const std::vector<Case> cases = {
        {"no cell costs more than 0", RowsMap(3, 2, {0, -1, -5, 0, 0, -0.5}), {0, 0}, {2, 1}},
        {"start equals goal", RowsMap(3, 2, {1, 1, 1, 1, 1, 1}), {1, 1}, {1, 1}},
        {"start right of the map", RowsMap(3, 2, {1, 1, 1, 1, 1, 1}), {3, 0}, {0, 0}},
        {"start above the map", RowsMap(3, 2, {1, 1, 1, 1, 1, 1}), {0, -1}, {0, 0}},
        {"goal below the map", RowsMap(3, 2, {1, 1, 1, 1, 1, 1}), {0, 0}, {0, 2}},
        {"goal left of the map", RowsMap(3, 2, {1, 1, 1, 1, 1, 1}), {0, 0}, {-1, 1}},
        {"one-dimensional map", oneDimensional, {0, 0}, {4, 0}},
        {"map never dimensioned", VarArray<double>{}, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VarArray<int32_t> route;
        // The route arrays are set up with marker values beforehand; finding the markers and
        // dimension counts unchanged afterwards shows a refusal leaves the arrays alone, unlike an
        // unreachable goal.
        ArrayDim(route, 2, 2);
        ArrayAt(route, 1, 1) = 7;
        VarArray<double> numberRoute;
        ArrayDim(numberRoute, 3);
        ArrayAt(numberRoute, 2) = 7.5;
        VarArray<int32_t> intMap;
        // The max with 1 keeps the element count from being zero when the second size is zero, so
        // a map with one dimension still has its values copied.
        ArrayDim(intMap, c.map.size0, c.map.size1);
        // int32_t truncates -0.5 to 0, which is still not above 0, so the int map stays closed in
        // the first case.
        for (int32_t i = 0; i < c.map.size0 * std::max(c.map.size1, 1); ++i) intMap.elements[i] = int32_t(c.map.elements[i]);

        // The same route array goes through both int-result forms, so the second call must also
        // leave the 7 in place.
        EXPECT_EQ(FindGridRoute(c.map, route, 0.5, c.start.x, c.start.y, c.goal.x, c.goal.y), 0);
        EXPECT_EQ(FindGridRouteIntMap(intMap, route, 0.5, c.start.x, c.start.y, c.goal.x, c.goal.y), 0);
        EXPECT_EQ(FindGridRouteNumbers(c.map, numberRoute, 0.5, c.start.x, c.start.y, c.goal.x, c.goal.y), 0);
        EXPECT_EQ(route.dimensionCount, 2);
        EXPECT_EQ(ArrayAt(route, 1, 1), 7);
        EXPECT_EQ(numberRoute.dimensionCount, 1);
        EXPECT_EQ(ArrayAt(numberRoute, 2), 7.5);
    }
}

TEST(GridRoute, AGoalOutOfReachEmptiesTheRouteArray) {
    struct Case {
        std::string what;
        VarArray<double> map;
    };
    const std::vector<Case> cases = {
        {"goal walled in", RowsMap(5, 5, {1, 1, 1, 1, 1,  //
                                          1, 0, 0, 0, 1,  //
                                          1, 0, 1, 0, 1,  //
                                          1, 0, 0, -2, 1, //
                                          1, 1, 1, 1, 1})},
        {"goal cell blocked", RowsMap(5, 5, {1, 1, 1, 1, 1,  //
                                             1, 1, 1, 1, 1,  //
                                             1, 1, 0, 1, 1,  //
                                             1, 1, 1, 1, 1,  //
                                             1, 1, 1, 1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VarArray<int32_t> route;
        // Dimensioned beforehand, so a dimension count of 0 afterwards shows the search emptied
        // the array rather than leaving it as a refusal does.
        ArrayDim(route, 4, 2);
        VarArray<double> numberRoute;
        ArrayDim(numberRoute, 4, 2);
        // From (0,0) to (2,2): in the first map the 1 at the centre is ringed by 0 and -2, both
        // blocked; in the second the goal itself holds 0.
        EXPECT_EQ(FindGridRoute(c.map, route, 0.5, 0, 0, 2, 2), 0);
        EXPECT_EQ(FindGridRouteNumbers(c.map, numberRoute, 0.5, 0, 0, 2, 2), 0);
        EXPECT_EQ(route.dimensionCount, 0);
        EXPECT_EQ(ArrayBounds(route, 0), 0);
        EXPECT_EQ(numberRoute.dimensionCount, 0);
        EXPECT_EQ(ArrayBounds(numberRoute, 0), 0);
    }
}

TEST(GridRoute, ABlockedStartIsSearchedFromAllTheSame) {
    const VarArray<double> map = RowsMap(3, 2, {0, 1, 1,  //
                                                0, 0, 1});
    VarArray<int32_t> route;
    // The start at (0,0) holds 0, yet the route leaves it through (1,0), and the blocked start is
    // still counted among the 4 points.
    ASSERT_EQ(FindGridRoute(map, route, 0.5, 0, 0, 2, 1), 4);
    EXPECT_EQ(RoutePoints(route), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST(GridRoute, TheWeightDecidesBetweenCheapDetourAndStraightLine) {
    // Start and goal sit in the middle row behind three expensive cells; the top row is cheap.
    const VarArray<double> map = RowsMap(5, 3, {1, 1, 1, 1, 1,  //
                                                1, 100, 100, 100, 1,  //
                                                100, 100, 100, 100, 100});
    // The detour enters six cells at 1/100 + 1 = 1.01, 6.06 in all; the straight line enters three
    // at 2 and one at 1.01, 7.01, so the detour is the cheaper route.
    const std::vector<Cell> detour = {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}};
    const std::vector<Cell> straight = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    // Weights 0 and -3 keep the cheaper detour; 1 and 7 give the straight line although it costs
    // more.
    for (const auto& [weight, expected] : {std::pair{0.0, detour}, std::pair{-3.0, detour}, std::pair{1.0, straight},
                                           std::pair{7.0, straight}}) {
        SCOPED_TRACE(weight);
        VarArray<int32_t> route;
        // The count is not checked; the points alone show which way was taken.
        FindGridRoute(map, route, weight, 0, 1, 4, 1);
        EXPECT_EQ(RoutePoints(route), expected);
    }
}

TEST(GridRoute, AmongEqualRoutesTheFirstNeighbourVisitedWins) {
    // Both ways round the square cost the same: the right neighbour is visited before the one
    // below and, inserted first at an equal key, is expanded first and reaches the goal first.
    const VarArray<double> map = RowsMap(2, 2, {1, 1, 1, 1});
    for (double weight : {0.0, 0.5}) {
        VarArray<int32_t> route;
        // The route array is reused, and each call overwrites it.
        FindGridRoute(map, route, weight, 0, 0, 1, 1);
        EXPECT_EQ(RoutePoints(route), (std::vector<Cell>{{0, 0}, {1, 0}, {1, 1}}));
        // The reversed search goes up before it goes left.
        FindGridRoute(map, route, weight, 1, 1, 0, 0);
        EXPECT_EQ(RoutePoints(route), (std::vector<Cell>{{1, 1}, {1, 0}, {0, 0}}));
    }
}

TEST(GridRoute, RandomRoutesTakeStraightStepsOverOpenCellsAtTheLeastCost) {
    std::mt19937 random(1401);
    int32_t routesFound = 0;
    for (int round = 0; round < 300; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(1, 30)(random);
        // Height starts at 2, so every map has at least two cells and a start that differs from
        // the goal is possible; width 1 gives single-column maps.
        const int32_t height = std::uniform_int_distribution<int32_t>(2, 30)(random);
        const std::vector<double> values = RandomCostValues(width, height, 0.25, 9, random);
        const Cell start = RandomCell(width, height, random);
        const Cell goal = RandomCell(width, height, random);
        // Start equal to goal is refused outright, as the refused-request cases show.
        if (start == goal) continue;
        const std::vector<double> costs = EnteringCosts(values);
        bool anyOpen = false;
        for (double cost : costs) anyOpen |= cost > 0;
        // A map with no open cell is refused whether or not a route would exist, so such maps are
        // skipped.
        if (!anyOpen) continue;
        // Worked out once per map and shared by the three weights.
        const double leastCost = LeastRouteCost(costs, width, height, start, goal);
        const VarArray<double> map = MapArray<double>(width, height, values);

        for (double weight : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", weight " + std::to_string(weight));
            VarArray<int32_t> route;
            const int32_t count = FindGridRoute(map, route, weight, start.x, start.y, goal.x, goal.y);
            // A route must be found exactly when the reference reaches the goal, at every weight
            // including 1.0.
            ASSERT_EQ(count > 0, std::isfinite(leastCost));
            if (count == 0) continue;
            ++routesFound;
            const std::vector<Cell> points = RoutePoints(route);
            ASSERT_EQ(points.size(), size_t(count));
            EXPECT_EQ(points.front(), start);
            EXPECT_EQ(points.back(), goal);
            double routeCost = 0;
            for (size_t i = 1; i < points.size(); ++i) {
                // Each step moves one cell across or down: no diagonals and no jumps.
                EXPECT_EQ(std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y), 1);
                // The loop starts at 1, so the start cell is not paid for, matching the
                // reference's cost of 0 at the start.
                const double cost = costs[size_t(points[i].y) * width + points[i].x];
                EXPECT_GT(cost, 0) << "route enters a blocked cell";
                routeCost += cost;
            }
            // Weight 0 orders by cost; 0.5 is A* with a heuristic that never overestimates.
            if (weight < 1.0) {
                // Weight 1.0 is checked only for a valid route, not the least cost; 1e-3 absorbs
                // the planner's single-precision sums against these doubles.
                EXPECT_NEAR(routeCost, leastCost, 1e-3);
            }
        }
    }
    // With 300 rounds of three weights each, this shows that most searches were neither skipped
    // nor without a route.
    EXPECT_GT(routesFound, 300);
}

TEST(GridRoute, CostsScaledByAPowerOfTwoGiveTheSameRoute) {
    std::mt19937 random(1402);
    for (int round = 0; round < 60; ++round) {
        const int32_t width = 24, height = 17;
        const std::vector<double> values = RandomCostValues(width, height, 0.2, 50, random);
        const VarArray<double> map = MapArray<double>(width, height, values);
        // A weight anywhere in [0, 1), so tie order is compared under many weights.
        const double weight = std::uniform_real_distribution<double>(0, 1)(random);
        VarArray<int32_t> route;
        // There may be no route from corner to corner; the scaled maps must then also give 0 and
        // an empty list.
        const int32_t count = FindGridRoute(map, route, weight, 0, 0, width - 1, height - 1);
        // Scaling by a power of two changes only the exponent, so each value over the largest, and
        // every normalised cost, comes out bit for bit the same; another factor could round
        // differently and flip a tie.
        for (double scale : {2.0, 1024.0, 0.125}) {
            SCOPED_TRACE(scale);
            std::vector<double> scaled = values;
            for (double& value : scaled) value *= scale;
            VarArray<int32_t> scaledRoute;
            EXPECT_EQ(FindGridRoute(MapArray<double>(width, height, scaled), scaledRoute, weight, 0, 0, width - 1,
                                    height - 1),
                      count);
            EXPECT_EQ(RoutePoints(scaledRoute), RoutePoints(route));
        }
    }
}

TEST(GridRoute, EveryFormGivesTheSameRouteForTheSameValues) {
    std::mt19937 random(1403);
    for (int round = 0; round < 60; ++round) {
        const int32_t width = 31, height = 20;
        const std::vector<double> values = RandomCostValues(width, height, 0.2, 1000, random);
        const Cell start = RandomCell(width, height, random);
        const Cell goal = RandomCell(width, height, random);
        const double weight = std::uniform_real_distribution<double>(0, 1)(random);

        VarArray<int32_t> route;
        const int32_t count =
            FindGridRoute(MapArray<double>(width, height, values), route, weight, start.x, start.y, goal.x, goal.y);
        VarArray<int32_t> intMapRoute;
        EXPECT_EQ(FindGridRouteIntMap(MapArray<int32_t>(width, height, values), intMapRoute, weight, start.x, start.y,
                                      goal.x, goal.y),
                  count);
        VarArray<double> numberRoute;
        EXPECT_EQ(FindGridRouteNumbers(MapArray<double>(width, height, values), numberRoute, weight, start.x, start.y,
                                       goal.x, goal.y),
                  count);
        // Points are compared as whole cells, so the numbers form's double route must hold exactly
        // the same whole coordinates.
        EXPECT_EQ(RoutePoints(intMapRoute), RoutePoints(route));
        EXPECT_EQ(RoutePoints(numberRoute), RoutePoints(route));
    }
}

}  // namespace
}  // namespace corvid::testing
