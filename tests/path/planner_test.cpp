// The planner beneath the route commands: diagonal steps and their cost, the cost a route
// adds up to, a planner set up again without ending its search, and the closed set's
// chains.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "path/astar_planner.h"
#include "path/random_cost_map.h"

namespace corvid::testing {
namespace {

PlannerParams ParamsFor(const std::vector<double>& values, int32_t width, int32_t height, Cell start, Cell goal,
                        float weight) {
    PlannerParams params{};
    params.startX = start.x;
    params.startY = start.y;
    params.goalX = goal.x;
    params.goalY = goal.y;
    params.DiagonalCost = 1;
    params.closedSetBits = 8;
    params.weight = weight;
    params.width = width;
    params.height = height;
    params.values = values.data();
    return params;
}

std::vector<Cell> RouteOf(const AStarPlanner<HeapOpenList>& planner) {
    std::vector<Cell> route;
    for (const Node* node = planner.ResultNode(); node != nullptr; node = node->parent) route.insert(route.begin(), {node->x, node->y});
    return route;
}

TEST(Planner, DiagonalStepsCostTheFactorAndIgnoreTheCornersBeside) {
    // Every open cell costs 2 after normalisation; the two cells beside the first diagonal
    // step are blocked, which does not stop it.
    const std::vector<double> values = {5, 0, 5,  //
                                        0, 5, 5,  //
                                        5, 5, 5};
    const float diagonal = 2.0f * kDiagonalStepFactor;
    struct Case {
        std::string what;
        uint8_t diagonalCost;
        float cost;
    };
    for (const Case& c : {Case{"diagonal costs more", 1, diagonal + diagonal}, Case{"diagonal costs the same", 0, 4.0f}}) {
        SCOPED_TRACE(c.what);
        PlannerParams params = ParamsFor(values, 3, 3, {0, 0}, {2, 2}, 0.0f);
        params.AllowDiagonal = 1;
        params.DiagonalCost = c.diagonalCost;
        AStarPlanner<HeapOpenList> planner;
        ASSERT_TRUE(planner.Setup(params));
        planner.BeginSearch();
        ASSERT_TRUE(planner.Search());
        EXPECT_EQ(RouteOf(planner), (std::vector<Cell>{{0, 0}, {1, 1}, {2, 2}}));
        EXPECT_EQ(planner.PathCost(), c.cost);
        EXPECT_EQ(planner.PathLength(), 3);
    }
}

TEST(Planner, RouteCostIsTheSumOfTheNormalisedCellsEntered) {
    std::mt19937 random(1405);
    for (int round = 0; round < 40; ++round) {
        const int32_t width = 37, height = 23;
        const std::vector<double> values = RandomCostValues(width, height, 0.2, 700, random);
        float largest = 0;
        for (double value : values) largest = std::max(largest, static_cast<float>(value));
        AStarPlanner<HeapOpenList> planner;
        ASSERT_TRUE(planner.Setup(ParamsFor(values, width, height, {0, 0}, {width - 1, height - 1}, 0.5f)));
        planner.BeginSearch();
        ASSERT_TRUE(planner.Search());
        const std::vector<Cell> route = RouteOf(planner);
        if (route.empty()) {
            EXPECT_EQ(planner.PathCost(), -1.0f);
            continue;
        }
        float sum = 0;
        for (size_t i = 1; i < route.size(); ++i) {
            sum += static_cast<float>(values[size_t(route[i].y) * width + route[i].x]) / largest + 1.0f;
        }
        EXPECT_EQ(planner.PathCost(), sum);
    }
}

TEST(Planner, SettingUpAgainWithoutEndingTheSearchGivesTheSameRoute) {
    std::mt19937 random(1406);
    const std::vector<double> values = RandomCostValues(50, 50, 0.2, 5, random);
    const PlannerParams params = ParamsFor(values, 50, 50, {0, 0}, {49, 49}, 0.5f);
    AStarPlanner<HeapOpenList> planner;
    ASSERT_TRUE(planner.Setup(params));
    planner.BeginSearch();
    planner.Search();
    const std::vector<Cell> first = RouteOf(planner);
    const int32_t closedSize = planner.ClosedSetSize();
    ASSERT_FALSE(first.empty());
    // The held nodes go back to the pool before it is rebuilt, and before a search restarts.
    ASSERT_TRUE(planner.Setup(params));
    planner.BeginSearch();
    planner.Search();
    planner.BeginSearch();
    planner.Search();
    EXPECT_EQ(RouteOf(planner), first);
    EXPECT_EQ(planner.ClosedSetSize(), closedSize);
    planner.EndSearch();
    EXPECT_EQ(planner.ClosedSetSize(), 0);
    EXPECT_EQ(planner.OpenListSize(), 0);
    EXPECT_FALSE(planner.Search());
}

TEST(NodeHashTable, ChainedNodesAreFoundUnlinkedAndReturnedToThePool) {
    NodeFactory factory;
    factory.Reserve(8);
    NodeHashTable table;
    table.Reserve(9);  // lowered to 8: 16 × 16 cells side by side, so these four share a bucket
    std::vector<Node*> nodes;
    for (const Cell cell : {Cell{0, 0}, Cell{16, 0}, Cell{0, 16}, Cell{16, 16}}) {
        Node* node = factory.TakeNode();
        *node = Node{nullptr, cell.x, cell.y, 0, 0, nullptr};
        table.Insert(node);
        nodes.push_back(node);
    }
    table.Insert(nodes[2]);  // already chained: not added twice
    EXPECT_EQ(table.Size(), 4);

    ASSERT_EQ(table.Find(16, 0), nodes[1]);
    table.UnlinkFound();
    EXPECT_EQ(table.Find(16, 0), nullptr);
    EXPECT_EQ(table.Find(0, 0), nodes[0]);
    EXPECT_EQ(table.Find(0, 16), nodes[2]);
    EXPECT_EQ(table.Find(16, 16), nodes[3]);
    EXPECT_EQ(table.Size(), 3);

    table.Clear(factory);
    EXPECT_EQ(factory.InUse(), 1);  // the unlinked node was never handed back
    EXPECT_EQ(table.Find(0, 0), nullptr);
}

}  // namespace
}  // namespace corvid::testing
