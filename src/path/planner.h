// Planner: the base of the route planners. It owns what a search works on: a record per
// cell (the g and the state of its node, see planner_cell.h), the pool of nodes, the open
// list and the closed set, and the result. All of it is sized once by Setup, so a search
// never allocates. The open list is a parameter: HeapOpenList for the runtime, DequeOpenList
// as the reference it is checked against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "path/deque_open_list.h"
#include "path/heap_open_list.h"
#include "path/node.h"
#include "path/node_factory.h"
#include "path/node_hash_table.h"
#include "path/open_list.h"
#include "path/planner_cell.h"
#include "path/planner_params.h"
#include "path/planner_storage.h"

namespace corvid {

// The heuristic weight limited to 0..1; a weight that is not a number counts as 0.
inline float ClampPlannerWeight(float weight) {
    if (!(weight > 0.0f)) return 0.0f;
    return std::min(weight, 1.0f);
}

template <OpenList List>
class Planner {
public:
    Planner() = default;
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;
    // Ends any search still held; the blocks free themselves.
    virtual ~Planner() { Planner::EndSearch(); }

    // Checks the cells, finds the largest value and reserves the cell records, the node pool,
    // the open list and the closed set. Fails when the start or goal lies off the grid, they
    // are the same cell, or no cell has a positive value. The values are read during the
    // search and must stay as they are until it ends.
    bool Setup(const PlannerParams& params);
    // Starts a search from the start cell; a search still held is ended first. Without a
    // successful Setup no search starts, and Search answers false.
    virtual void BeginSearch() {
        EndSearch();
        if (!ready_) return;
        // Every tile is cleared again before the search looks at it.
        std::fill_n(tileReady_.get(), TileCount(), uint8_t{0});
        idle_ = false;
        result_ = nullptr;
        nodesExpanded_ = 0;
    }
    virtual bool Search() = 0;
    // Returns every node of the open list and the closed set to the pool.
    virtual void EndSearch() {
        // The closed set first, while every node it holds still counts as in use.
        closedSet_.Clear(nodeFactory_);
        nodeFactory_.ReturnNodes(openList_.Size());
        openList_.Clear();
        result_ = nullptr;
        idle_ = true;
    }

    // g of the result node, -1 without one.
    float PathCost() const { return result_ != nullptr ? result_->g : -1.0f; }
    // Nodes on the parent chain of the result node, start and goal included; 0 without one.
    int32_t PathLength() const;
    int32_t OpenListSize() const { return openList_.Size(); }
    int32_t ClosedSetSize() const { return closedSet_.Size(); }
    // Nodes taken from the open list by the last search, goal included.
    int64_t NodesExpanded() const { return nodesExpanded_; }
    const Node* ResultNode() const { return result_; }
    bool IsIdle() const { return idle_; }

protected:
    // The cell records are cleared a tile of kTileSide × kTileSide cells at a time, when the
    // search first comes near the tile: a route across a large map touches a narrow band of
    // it, and clearing all records up front would cost more than such a search.
    static constexpr int32_t kTileShift = 4;
    static constexpr int32_t kTileSide = 1 << kTileShift;

    size_t TileCount() const { return static_cast<size_t>(tilesAcross_) * static_cast<size_t>(tilesDown_); }
    // Makes sure the records of the tile holding cell (x, y) are cleared for this search.
    void PrepareTileOf(int32_t x, int32_t y) {
        const size_t tile = static_cast<size_t>(y >> kTileShift) * static_cast<size_t>(tilesAcross_) +
                            static_cast<size_t>(x >> kTileShift);
        if (tileReady_[tile] == 0) [[unlikely]] ClearTile(tile);
    }
    void ClearTile(size_t tile);

    bool idle_ = true;  // false while searching
    NodeFactory nodeFactory_;
    PlannerParams params_{};
    PlannerBlock<PlannerCell> cells_;  // cleared tile by tile, see PrepareTileOf
    PlannerBlock<uint8_t> tileReady_;  // per tile, 1 once its records are cleared
    int32_t tilesAcross_ = 0;
    int32_t tilesDown_ = 0;
    float largestValue_ = 0.0f;  // the map's largest value as a float, by which costs are scaled
    List openList_;
    NodeHashTable closedSet_;
    Node* result_ = nullptr;
    int64_t nodesExpanded_ = 0;

private:
    bool ready_ = false;  // the last Setup succeeded, so records and parameters agree
};

template <OpenList List>
bool Planner<List>::Setup(const PlannerParams& params) {
    const int32_t width = params.width;
    const int32_t height = params.height;
    if (params.startX < 0 || params.startX >= width || params.startY < 0 || params.startY >= height) return false;
    if (params.goalX < 0 || params.goalX >= width || params.goalY < 0 || params.goalY >= height) return false;
    if (params.startX == params.goalX && params.startY == params.goalY) return false;
    // Pool, open list and index count cells in 32 bits.
    const int64_t cellCount = int64_t{width} * height;
    if (cellCount > INT32_MAX || params.values == nullptr) return false;
    const auto cells = static_cast<int32_t>(cellCount);

    // Nodes of an earlier search go back before the pool they came from is replaced.
    EndSearch();
    ready_ = false;
    cells_.reset();
    const float largest = LargestPlannerCellValue(params.values, static_cast<size_t>(cells));
    if (!(largest > 0.0f)) return false;
    largestValue_ = largest;
    cells_ = AllocatePlannerBlock<PlannerCell>(static_cast<size_t>(cells), PlannerStorage::Uninitialised);
    tilesAcross_ = (width + kTileSide - 1) >> kTileShift;
    tilesDown_ = (height + kTileSide - 1) >> kTileShift;
    tileReady_ = AllocatePlannerBlock<uint8_t>(TileCount());

    nodeFactory_.Reserve(params.nodePoolSize > 0 ? params.nodePoolSize : cells);
    openList_.Reserve(params.openListCapacity > 0 ? params.openListCapacity : cells, nodeFactory_.First());
    closedSet_.Reserve(params.closedSetBits);

    params_ = params;
    params_.weight = ClampPlannerWeight(params_.weight);
    idle_ = true;
    result_ = nullptr;
    nodesExpanded_ = 0;
    ready_ = true;
    return true;
}

template <OpenList List>
void Planner<List>::ClearTile(size_t tile) {
    const int32_t left = static_cast<int32_t>(tile % static_cast<size_t>(tilesAcross_)) << kTileShift;
    const int32_t top = static_cast<int32_t>(tile / static_cast<size_t>(tilesAcross_)) << kTileShift;
    const int32_t columns = std::min(kTileSide, params_.width - left);
    const int32_t bottom = std::min(top + kTileSide, params_.height);
    for (int32_t y = top; y < bottom; ++y) {
        std::memset(&cells_[static_cast<size_t>(y) * static_cast<size_t>(params_.width) + static_cast<size_t>(left)], 0,
                    static_cast<size_t>(columns) * sizeof(PlannerCell));
    }
    tileReady_[tile] = 1;
}

template <OpenList List>
int32_t Planner<List>::PathLength() const {
    // Parents are set only toward cheaper nodes, so the chain ends; the pool's count bounds
    // the walk all the same.
    int32_t length = 0;
    for (const Node* node = result_; node != nullptr && length < nodeFactory_.InUse(); node = node->parent) {
        ++length;
    }
    return length;
}

}  // namespace corvid
