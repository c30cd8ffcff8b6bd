// HeapOpenList: the planner's open list. A four-way heap ordered by f and then by insertion
// number picks the same node as the reference list (lowest f, and among equal f the node
// inserted first) in logarithmic time, and a per-cell index finds the node of a cell at once.
// Both blocks are taken by Reserve; nothing allocates during a search.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "path/node.h"
#include "path/planner_storage.h"

namespace corvid {

class HeapOpenList {
public:
    // Room for capacity nodes on a width × height grid; every cell starts outside the list.
    void Reserve(int32_t capacity, int32_t width, int32_t height);
    void Clear();
    bool Empty() const { return size_ == 0; }
    bool Full() const { return size_ >= capacity_; }
    int32_t Size() const { return size_; }

    bool PushStart(Node* node) { return Insert(node); }
    // Takes the node with the lowest f, the earliest inserted among equals.
    Node* PopBest();
    // The node PopBest would take now, or null.
    const Node* PeekBest() const { return size_ > 0 ? heap_[0].node : nullptr; }
    // Position of the node of cell (x, y), or -1; the cell must lie on the grid.
    int32_t Find(int32_t x, int32_t y) const { return cellPositions_[CellOf(x, y)] - 1; }
    // Asks the processor to fetch the index entry of cell (x, y) ahead of a lookup.
    void PrefetchCell(int32_t x, int32_t y) const { __builtin_prefetch(&cellPositions_[CellOf(x, y)], 1); }
    Node* At(int32_t position) const { return heap_[position].node; }
    // Adds the node under its f, later than every node already in.
    bool Insert(Node* node);
    // The node at position has a new f: it takes a new insertion number and moves to its
    // place, as if it had been taken out and inserted again.
    bool Reinsert(int32_t position);

    // The next insertion number; tests start near the wrap to see the renumbering work.
    void SetNextSequence(uint32_t sequence) { nextSequence_ = sequence; }

private:
    static constexpr int32_t kArity = 4;

    // The cell rides along so that moving an entry updates the index without a visit to
    // the node.
    struct Entry {
        uint64_t key;  // KeyOf(f, insertion number)
        Node* node;
        size_t cell;
    };
    // f and the insertion number in one integer that orders as (f, number): the float's bits
    // made to order as unsigned (zero of either sign alike) above 32 bits of number.
    static uint64_t KeyOf(float f, uint32_t sequence) {
        const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);  // -0 becomes +0
        const uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (uint64_t{ordered} << 32) | sequence;
    }

    size_t CellOf(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    void Place(int32_t position, const Entry& entry) {
        heap_[position] = entry;
        cellPositions_[entry.cell] = position + 1;
    }
    // A fresh insertion number; when the 32 bits run out, the entries are renumbered first.
    uint32_t TakeSequence();
    void Renumber();
    void SiftUp(int32_t position, Entry entry);
    void SiftDown(int32_t position, Entry entry);

    PlannerBlock<Entry> heap_;
    // Each cell's heap position + 1, 0 while the cell has no node in the heap: a zeroed
    // block starts every cell outside without being written.
    PlannerBlock<int32_t> cellPositions_;
    int32_t capacity_ = 0;
    int32_t size_ = 0;
    int32_t width_ = 0;
    uint64_t nextSequence_ = 0;
};

}  // namespace corvid
