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
    // The search with the neighbour steps known when compiling: four or eight.
    template <bool kAllowDiagonal>
    void SearchSteps();
    // Looks at the neighbour of node at offset (dx, dy); `here` is the number of node's cell.
    template <int32_t dx, int32_t dy>
    void VisitNeighbour(Node* node, size_t here, float diagonalFactor);
    float DistanceToGoal(int32_t x, int32_t y) const {
        return static_cast<float>(std::abs(int64_t{this->params_.goalX} - x) +
                                  std::abs(int64_t{this->params_.goalY} - y));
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
        this->cells_[static_cast<size_t>(params.startY) * static_cast<size_t>(params.width) +
                     static_cast<size_t>(params.startX)]
            .SetBestKnownCost(0.0f);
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
    const int32_t width = params.width;
    const int32_t height = params.height;
    PlannerCell* const cells = this->cells_.get();
    const double* const values = params.values;
    // Multiplying a straight step's cost by 1 would change nothing; only diagonal ones use it.
    const float diagonalFactor = params.DiagonalCost != 0 ? kDiagonalStepFactor : 1.0f;

    while (!this->openList_.Empty()) {
        Node* node = this->openList_.PopBest();
        ++this->nodesExpanded_;
        if (node->x == params.goalX && node->y == params.goalY) {
            this->closedSet_.Insert(node);
            this->result_ = node;
            return;
        }
        // The node after this one is most likely the open list's best now. Its cells and its
        // closed-set bucket are fetched while this one is expanded: expansions jump along the
        // frontier, and waiting for those cells would be much of what a step costs.
        if (const Node* next = this->openList_.PeekBest()) {
            const size_t nextCell =
                static_cast<size_t>(next->y) * static_cast<size_t>(width) + static_cast<size_t>(next->x);
            __builtin_prefetch(&cells[nextCell], 1);
            __builtin_prefetch(&values[nextCell]);
            if (next->y > 0) {
                __builtin_prefetch(&cells[nextCell - width], 1);
                __builtin_prefetch(&values[nextCell - width]);
            }
            if (next->y + 1 < height) {
                __builtin_prefetch(&cells[nextCell + width], 1);
                __builtin_prefetch(&values[nextCell + width]);
            }
            this->closedSet_.PrefetchBucket(next->x, next->y);
            this->openList_.PrefetchCell(next->x, next->y);
        }
        const size_t here = static_cast<size_t>(node->y) * static_cast<size_t>(width) + static_cast<size_t>(node->x);
        // The visiting order: the row above left to right, right, left, the row below left to
        // right; without diagonal steps the four straight ones in the same order.
        if constexpr (kAllowDiagonal) VisitNeighbour<-1, -1>(node, here, diagonalFactor);
        VisitNeighbour<0, -1>(node, here, diagonalFactor);
        if constexpr (kAllowDiagonal) VisitNeighbour<1, -1>(node, here, diagonalFactor);
        VisitNeighbour<1, 0>(node, here, diagonalFactor);
        VisitNeighbour<-1, 0>(node, here, diagonalFactor);
        if constexpr (kAllowDiagonal) VisitNeighbour<-1, 1>(node, here, diagonalFactor);
        VisitNeighbour<0, 1>(node, here, diagonalFactor);
        if constexpr (kAllowDiagonal) VisitNeighbour<1, 1>(node, here, diagonalFactor);
        this->closedSet_.Insert(node);
    }
}

template <OpenList List>
template <int32_t dx, int32_t dy>
inline void AStarPlanner<List>::VisitNeighbour(Node* node, size_t here, float diagonalFactor) {
    const int32_t x = node->x + dx;
    const int32_t y = node->y + dy;
    if constexpr (dx < 0) {
        if (x < 0) return;
    } else if constexpr (dx > 0) {
        if (x >= this->params_.width) return;
    }
    if constexpr (dy < 0) {
        if (y < 0) return;
    } else if constexpr (dy > 0) {
        if (y >= this->params_.height) return;
    }
    const size_t number = here + static_cast<size_t>(ptrdiff_t{dy} * this->params_.width + dx);
    PlannerCell& cell = this->cells_[number];
    // A blocked cell costs infinitely much, so it fails the test below with every other way
    // that is not cheaper; the corners beside a diagonal step are not checked.
    const float cost = cell.Cost(this->params_.values[number], this->largestValue_);
    const float stepCost = dx != 0 && dy != 0 ? cost * diagonalFactor : cost;
    const float g = node->g + stepCost;
    // A cell's node, open or closed, changes only for a cheaper way in; a cell without a
    // node counts as infinitely far.
    if (!(cell.BestKnownCost() > g)) return;
    TakeCheaperWay(node, x, y, g, cell);
}

template <OpenList List>
void AStarPlanner<List>::TakeCheaperWay(Node* from, int32_t x, int32_t y, float g, PlannerCell& cell) {
    const float f = WeightedKey(g, DistanceToGoal(x, y), this->params_.weight);
    // A cell with a node has its cost on record, so only those are looked for, in the open
    // list first (the heap answers at once) and then in the closed set; a node is in one of
    // the two, never both.
    if (cell.HasNode()) {
        const int32_t position = this->openList_.Find(x, y);
        if (position >= 0) {
            Node* open = this->openList_.At(position);
            open->parent = from;
            open->g = g;
            open->f = f;
            cell.SetBestKnownCost(g);
            this->openList_.Reinsert(position);
            return;
        }
        if (Node* closed = this->closedSet_.Find(x, y)) {
            // A cheaper way into a closed cell opens it again.
            if (!this->openList_.Full()) {
                this->closedSet_.UnlinkFound();
                closed->parent = from;
                closed->g = g;
                closed->f = f;
                cell.SetBestKnownCost(g);
                this->openList_.Insert(closed);
            }
            return;
        }
    }
    Node* fresh = this->nodeFactory_.TakeNode();
    if (fresh == nullptr) return;  // a pool smaller than the grid is spent
    *fresh = Node{from, x, y, f, g, nullptr};
    if (this->openList_.Insert(fresh)) {
        cell.SetBestKnownCost(g);
    } else {
        this->nodeFactory_.ReturnNode();
    }
}

extern template class Planner<HeapOpenList>;
extern template class Planner<DequeOpenList>;
extern template class AStarPlanner<HeapOpenList>;
extern template class AStarPlanner<DequeOpenList>;

}  // namespace corvid
