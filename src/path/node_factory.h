// NodeFactory: the planner's pool of nodes, allocated up front so that a search takes and
// returns nodes without touching the allocator. All nodes are alike, so the pool is a block
// and a count of the entries in use.
#pragma once

#include <cstdint>
#include <memory>

#include "path/node.h"
#include "path/planner_storage.h"

namespace corvid {

class NodeFactory {
public:
    // Frees every node, then allocates count new ones; a count of 0 (or less) keeps the pool.
    void Reserve(int32_t count);
    // The next free node, or null when every node is in use.
    Node* TakeNode() { return inUse_ < capacity_ ? &nodes_[inUse_++] : nullptr; }
    // Gives one node back; which one does not matter, since all are alike.
    void ReturnNode() { ReturnNodes(1); }
    void ReturnNodes(int32_t count) { inUse_ -= count < inUse_ ? count : inUse_; }
    // The first node of the pool; nodes are known by their index from it.
    Node* First() const { return nodes_.get(); }
    Node* At(uint32_t index) const { return &nodes_[index]; }
    uint32_t IndexOf(const Node* node) const { return static_cast<uint32_t>(node - nodes_.get()); }
    int32_t Capacity() const { return capacity_; }
    int32_t InUse() const { return inUse_; }

private:
    PlannerBlock<Node> nodes_;
    int32_t capacity_ = 0;
    int32_t inUse_ = 0;
};

}  // namespace corvid
