// DequeOpenList: the open list exactly as the planner was first written, a FixedDeque of
// nodes kept sorted by f, highest at the front, so the back holds the next node to expand.
// A node goes in front of every node of equal f, so among equal f the node inserted first
// leaves first. Inserting copies the list and finding a cell scans it, which makes large
// maps slow; the planner uses HeapOpenList, and this list stays as the reference that
// HeapOpenList must match node for node.
#pragma once

#include <cstdint>

#include "path/fixed_deque.h"
#include "path/node.h"

namespace corvid {

class DequeOpenList {
public:
    // Room for capacity nodes; the list holds pointers, so the pool is not needed here.
    void Reserve(int32_t capacity, Node* nodePool);
    void Clear() { deque_.Clear(); }
    bool Empty() const { return deque_.Empty(); }
    bool Full() const { return deque_.Full(); }
    int32_t Size() const { return deque_.Size(); }

    // The first node of a search goes to the back.
    bool PushStart(Node* node) { return deque_.PushBack(node); }
    // Takes the node with the lowest f (the earliest inserted among equals) off the back.
    Node* PopBest();
    // The node PopBest would take now, or null.
    const Node* PeekBest() const { return deque_.Empty() ? nullptr : deque_[deque_.Size() - 1]; }
    // Inserts at the first position from the front whose node has f <= the node's f.
    bool Insert(Node* node);
    // The node, in the list, has a new f: found by its cell from the back, it leaves its
    // place and is inserted again.
    bool Reinsert(Node* node);

private:
    // Position of the node of cell (x, y), searched from the back, or -1.
    int32_t Find(int32_t x, int32_t y) const;

    FixedDeque<Node*> deque_;
};

}  // namespace corvid
