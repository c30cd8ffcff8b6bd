// The planner's heap open list against the reference sorted deque: on many random maps
// (blocked cells, few cost levels for many equal keys, every weight, with and without
// diagonal steps) both planners must expand the same nodes in the same order, with the same
// costs and parents, and end with the same route; so must a heap that runs out of 32-bit
// insertion numbers during every search, and one so short of room that it keeps compacting.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "path/astar_planner.h"
#include "path/random_cost_map.h"

namespace corvid::testing {
namespace {

// What one expansion looked like, compared bit for bit.
struct Expansion {
    int32_t x, y;
    uint32_t gBits, fBits;
    int32_t parentX, parentY;
    bool operator==(const Expansion&) const = default;
};

// The open list under test, noting every node it hands out for expansion.
template <typename List>
class TracingOpenList : public List {
public:
    Node* PopBest() {
        Node* node = List::PopBest();
        if (node != nullptr) {
            trace.push_back({node->x, node->y, std::bit_cast<uint32_t>(node->g), std::bit_cast<uint32_t>(node->f),
                             node->parent ? node->parent->x : -1, node->parent ? node->parent->y : -1});
        }
        return node;
    }
    std::vector<Expansion> trace;
};

// The heap with its insertion numbers started just short of their 32 bits, so that every
// search renumbers the heap on the way.
class HeapNearRenumbering : public HeapOpenList {
public:
    void Reserve(int32_t capacity, Node* nodePool) {
        HeapOpenList::Reserve(capacity, nodePool);
        SetNextSequence(UINT32_MAX - 40);
    }
};

// The heap with room for a single entry beyond its capacity, so that the entries left behind
// by re-keyed nodes fill it and it compacts itself again and again.
class HeapWithoutSpareRoom : public HeapOpenList {
public:
    HeapWithoutSpareRoom() { SetSpareEntries(1); }
};

template <typename List>
class TracedPlanner : public AStarPlanner<TracingOpenList<List>> {
public:
    const std::vector<Expansion>& Trace() const { return this->openList_.trace; }
};

struct Outcome {
    std::vector<Expansion> expansions;
    std::vector<Cell> route;
    uint32_t costBits = 0;
    int32_t openSize = 0;
    int32_t closedSize = 0;
};

template <typename List>
Outcome SearchWith(const PlannerParams& params) {
    TracedPlanner<List> planner;
    Outcome outcome;
    if (!planner.Setup(params)) return outcome;
    planner.BeginSearch();
    EXPECT_TRUE(planner.Search());
    outcome.expansions = planner.Trace();
    for (const Node* node = planner.ResultNode(); node != nullptr; node = node->parent) {
        outcome.route.push_back({node->x, node->y});
    }
    outcome.costBits = std::bit_cast<uint32_t>(planner.PathCost());
    outcome.openSize = planner.OpenListSize();
    outcome.closedSize = planner.ClosedSetSize();
    return outcome;
}

TEST(OpenListOrder, HeapExpandsExactlyAsTheReferenceListOnRandomMaps) {
    std::mt19937 random(1404);
    const double blockedShares[] = {0.0, 0.1, 0.3, 0.45};
    const int32_t costLevels[] = {1, 2, 3, 1000};
    int64_t expansionsCompared = 0;
    for (int round = 0; round < 1000; ++round) {
        // Mostly small maps, where every tie is met many times; now and then a large one, at
        // weights up to 0.5 only: near 1 a map without a route has its closed cells reopened
        // over and over, which is the planner's way but takes too long to compare here.
        const bool large = round % 25 == 0;
        const int32_t largest = large ? 160 : 40;
        const int32_t width = std::uniform_int_distribution<int32_t>(1, largest)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(1, largest)(random);
        const std::vector<double> values = RandomCostValues(width, height, blockedShares[round % 4],
                                                            costLevels[(round / 4) % 4], random);
        const Cell start = RandomCell(width, height, random);
        const Cell goal = RandomCell(width, height, random);
        const float weights[] = {0.0f, 0.5f, 1.0f, std::uniform_real_distribution<float>(0, 1)(random)};

        PlannerParams params{};
        params.startX = start.x;
        params.startY = start.y;
        params.goalX = goal.x;
        params.goalY = goal.y;
        params.DiagonalCost = (round / 16) % 2;
        params.AllowDiagonal = (round / 32) % 2;
        params.closedSetBits = 8;
        // Now and then a full open list or a spent pool refuses nodes, in both lists alike.
        if (round % 8 == 5) params.openListCapacity = std::uniform_int_distribution<int32_t>(1, 40)(random);
        if (round % 16 == 11) params.nodePoolSize = std::uniform_int_distribution<int32_t>(1, width * height)(random);
        params.weight = large ? weights[(round / 25) % 2] : weights[round % 4];
        params.width = width;
        params.height = height;
        params.values = values.data();

        SCOPED_TRACE("round " + std::to_string(round));
        const Outcome reference = SearchWith<DequeOpenList>(params);
        for (const Outcome& heap : {SearchWith<HeapOpenList>(params), SearchWith<HeapNearRenumbering>(params),
                                    SearchWith<HeapWithoutSpareRoom>(params)}) {
            ASSERT_EQ(heap.expansions.size(), reference.expansions.size());
            ASSERT_TRUE(heap.expansions == reference.expansions);
            EXPECT_EQ(heap.route, reference.route);
            EXPECT_EQ(heap.costBits, reference.costBits);
            EXPECT_EQ(heap.openSize, reference.openSize);
            EXPECT_EQ(heap.closedSize, reference.closedSize);
        }
        expansionsCompared += static_cast<int64_t>(reference.expansions.size());
    }
    EXPECT_GT(expansionsCompared, 100000);
}

}  // namespace
}  // namespace corvid::testing
