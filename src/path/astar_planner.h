// AStarPlanner: the A* search over the planner's grid. Nodes are expanded lowest f first and,
// among equal f, in the order they entered the open list; neighbours are visited in a fixed
// order, so a map, its two cells and a weight always give the same route.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "path/planner.h"

namespace corvid {

// Factor of a diagonal step when diagonal steps cost more: one unit in the last place above
// the float nearest to √2, so a diagonal step never costs less than its true length.
inline constexpr float kDiagonalStepFactor = 1.4142137f;

// The ordering key: g moved toward the Manhattan distance h by the weight, so weight 0
// orders by cost alone, 1 by distance alone, and 0.5 as plain A* (with f halved).
inline float WeightedKey(float g, float h, float weight) { return g + weight * (h - g); }

template <OpenList List>
class AStarPlanner : public Planner<List> {
public:
    // Puts the start node, at cost 0, into the open list.
    void BeginSearch() override;
    // Expands nodes until the goal leaves the open list (the result node is then the goal)
    // or the open list runs empty (no result). False when no search was begun.
    bool Search() override;

private:
    // What looking at a neighbour needs, held in locals for the whole search: as far as the
    // compiler knows, any store to a node or a cell record could change the planner's own
    // members, which it would then read again after each.
    struct Surroundings {
        PlannerCell* cells;
        const double* values;
        int32_t width;
        int32_t height;
        float largest;         // the map's largest value, by which costs are scaled
        float diagonalFactor;  // what a diagonal step's cost is multiplied by
    };
    // The node being expanded, with its cell's number and its g.
    struct Expanded {
        Node* node;
        int32_t x;
        int32_t y;
        size_t here;
        float g;
    };

    // The search with the neighbour steps known when compiling: four or eight.
    template <bool kAllowDiagonal>
    void SearchSteps();
    // Looks at the neighbour at offset (dx, dy) of the node being expanded.
    template <int32_t dx, int32_t dy>
    void VisitNeighbour(const Surroundings& around, const Expanded& expanded);
    float DistanceToGoal(int32_t x, int32_t y) const {
        return static_cast<float>(std::abs(int64_t{this->params_.goalX} - x) +
                                  std::abs(int64_t{this->params_.goalY} - y));
    }
    // Whether a step by `step` (-1, 0 or 1) from `coordinate` leaves its tile.
    template <int32_t step>
    static bool CrossesTileEdge(int32_t coordinate) {
        constexpr int32_t kLastInTile = Planner<List>::kTileSide - 1;
        if constexpr (step < 0) return (coordinate & kLastInTile) == 0;
        if constexpr (step > 0) return (coordinate & kLastInTile) == kLastInTile;
        return false;
    }
    // A way into cell (x, y) from node `from` at cost g, cheaper than the cell's node (if any).
    void TakeCheaperWay(Node* from, int32_t x, int32_t y, float g, PlannerCell& cell);
};

template <OpenList List>
void AStarPlanner<List>::BeginSearch() {
    Planner<List>::BeginSearch();
    if (this->idle_) return;  // never set up
    const PlannerParams& params = this->params_;
    Node* start = this->nodeFactory_.TakeNode();
    if (start == nullptr) return;
    *start = Node{nullptr, params.startX, params.startY, 0.0f, 0.0f, nullptr};
    start->f = WeightedKey(0.0f, DistanceToGoal(params.startX, params.startY), params.weight);
    if (this->openList_.PushStart(start)) {
        this->PrepareTileOf(params.startX, params.startY);
        this->cells_[static_cast<size_t>(params.startY) * static_cast<size_t>(params.width) +
                     static_cast<size_t>(params.startX)]
            .SetNode(this->nodeFactory_.IndexOf(start), 0.0f);
    } else {
        this->nodeFactory_.ReturnNode();
    }
}

template <OpenList List>
bool AStarPlanner<List>::Search() {
    if (this->idle_) return false;
    if (this->params_.AllowDiagonal != 0) {
        SearchSteps<true>();
    } else {
        SearchSteps<false>();
    }
    this->idle_ = true;
    return true;
}

template <OpenList List>
template <bool kAllowDiagonal>
void AStarPlanner<List>::SearchSteps() {
    const PlannerParams& params = this->params_;
    // Multiplying a straight step's cost by 1 would change nothing; only diagonal ones use it.
    const Surroundings around{this->cells_.get(),
                              params.values,
                              params.width,
                              params.height,
                              this->largestValue_,
                              params.DiagonalCost != 0 ? kDiagonalStepFactor : 1.0f};
    const int32_t goalX = params.goalX;
    const int32_t goalY = params.goalY;

    while (!this->openList_.Empty()) {
        Node* node = this->openList_.PopBest();
        ++this->nodesExpanded_;
        const Expanded expanded{node, node->x, node->y,
                                static_cast<size_t>(node->y) * static_cast<size_t>(around.width) +
                                    static_cast<size_t>(node->x),
                                node->g};
        around.cells[expanded.here].SetClosed(true);
        if (expanded.x == goalX && expanded.y == goalY) {
            this->closedSet_.InsertNew(node);
            this->result_ = node;
            return;
        }
        // The node after this one is most likely the open list's best now. Its cells and its
        // closed-set bucket are fetched while this one is expanded: expansions jump along the
        // frontier, and waiting for those cells would be much of what a step costs.
        if (const Node* next = this->openList_.PeekBest()) {
            const size_t nextCell =
                static_cast<size_t>(next->y) * static_cast<size_t>(around.width) + static_cast<size_t>(next->x);
            __builtin_prefetch(&around.cells[nextCell], 1);
            __builtin_prefetch(&around.values[nextCell]);
            if (next->y > 0) {
                __builtin_prefetch(&around.cells[nextCell - around.width], 1);
                __builtin_prefetch(&around.values[nextCell - around.width]);
            }
            if (next->y + 1 < around.height) {
                __builtin_prefetch(&around.cells[nextCell + around.width], 1);
                __builtin_prefetch(&around.values[nextCell + around.width]);
            }
            this->closedSet_.PrefetchBucket(next->x, next->y);
        }
        // The visiting order: the row above left to right, right, left, the row below left to
        // right; without diagonal steps the four straight ones in the same order.
        if constexpr (kAllowDiagonal) VisitNeighbour<-1, -1>(around, expanded);
        VisitNeighbour<0, -1>(around, expanded);
        if constexpr (kAllowDiagonal) VisitNeighbour<1, -1>(around, expanded);
        VisitNeighbour<1, 0>(around, expanded);
        VisitNeighbour<-1, 0>(around, expanded);
        if constexpr (kAllowDiagonal) VisitNeighbour<-1, 1>(around, expanded);
        VisitNeighbour<0, 1>(around, expanded);
        if constexpr (kAllowDiagonal) VisitNeighbour<1, 1>(around, expanded);
        this->closedSet_.InsertNew(node);
    }
}

template <OpenList List>
template <int32_t dx, int32_t dy>
inline void AStarPlanner<List>::VisitNeighbour(const Surroundings& around, const Expanded& expanded) {
    const int32_t x = expanded.x + dx;
    const int32_t y = expanded.y + dy;
    if constexpr (dx < 0) {
        if (x < 0) return;
    } else if constexpr (dx > 0) {
        if (x >= around.width) return;
    }
    if constexpr (dy < 0) {
        if (y < 0) return;
    } else if constexpr (dy > 0) {
        if (y >= around.height) return;
    }
    // Every node's own tile was cleared when its cell was first looked at (or, for the start,
    // when the search began); a neighbour across the tile's edge may lie in a fresh one.
    if (CrossesTileEdge<dx>(expanded.x) || CrossesTileEdge<dy>(expanded.y)) [[unlikely]] {
        this->PrepareTileOf(x, y);
    }
    const size_t number = expanded.here + static_cast<size_t>(ptrdiff_t{dy} * around.width + dx);
    PlannerCell& cell = around.cells[number];
    // A blocked cell costs infinitely much, so it fails the test below with every other way
    // that is not cheaper; the corners beside a diagonal step are not checked.
    const float cost = PlannerCellCost(around.values[number], around.largest);
    const float stepCost = dx != 0 && dy != 0 ? cost * around.diagonalFactor : cost;
    const float g = expanded.g + stepCost;
    // A cell's node, open or closed, changes only for a cheaper way in; a cell without a
    // node counts as infinitely far.
    if (!(cell.BestKnownCost() > g)) return;
    TakeCheaperWay(expanded.node, x, y, g, cell);
}

template <OpenList List>
void AStarPlanner<List>::TakeCheaperWay(Node* from, int32_t x, int32_t y, float g, PlannerCell& cell) {
    const float f = WeightedKey(g, DistanceToGoal(x, y), this->params_.weight);
    NodeFactory& nodes = this->nodeFactory_;
    // The cell's record tells whether its node is closed, open, or not made yet; a node is
    // in the closed set or the open list, never both.
    if (cell.HasNode()) {
        if (cell.NodeClosed()) {
            // A cheaper way into a closed cell opens it again.
            Node* closed = this->closedSet_.Find(x, y);
            if (closed == nullptr || this->openList_.Full()) return;
            this->closedSet_.UnlinkFound();
            closed->parent = from;
            closed->g = g;
            closed->f = f;
            cell.SetBestKnownCost(g);
            cell.SetClosed(false);
            this->openList_.Insert(closed);
            return;
        }
        Node* open = nodes.At(cell.NodeIndex());
        open->parent = from;
        open->g = g;
        open->f = f;
        cell.SetBestKnownCost(g);
        this->openList_.Reinsert(open);
        return;
    }
    Node* fresh = nodes.TakeNode();
    if (fresh == nullptr) return;  // a pool smaller than the grid is spent
    *fresh = Node{from, x, y, f, g, nullptr};
    if (this->openList_.Insert(fresh)) {
        cell.SetNode(nodes.IndexOf(fresh), g);
    } else {
        nodes.ReturnNode();
    }
}

extern template class Planner<HeapOpenList>;
extern template class Planner<DequeOpenList>;
extern template class AStarPlanner<HeapOpenList>;
extern template class AStarPlanner<DequeOpenList>;

}  // namespace corvid
