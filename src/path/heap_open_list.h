// HeapOpenList: the planner's open list. A four-way heap ordered by f and then by insertion
// number picks the same node as the reference list (lowest f, and among equal f the node
// inserted first) in logarithmic time.
//
// A node whose way got cheaper is not looked for in the heap: it is pushed again under its
// new key, and its old entry stays behind until it reaches the top, where it is recognised
// by its g (a node's g only ever falls, so only its newest entry carries its current g) and
// dropped. The heap so needs no index from cells to positions, which every move of an entry
// would have to update.
//
// Every key is unique (the insertion numbers are), so whatever shape the heap has, its
// entries leave in one order: the heap may be compacted or renumbered at any time without
// changing what a search does. Both blocks are taken by Reserve; nothing allocates during a
// search.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "path/node.h"
#include "path/planner_storage.h"

namespace corvid {

class HeapOpenList {
public:
    // Room for capacity nodes out of the pool that starts at nodePool.
    void Reserve(int32_t capacity, Node* nodePool);
    void Clear();
    bool Empty() const { return size_ == 0; }
    bool Full() const { return size_ >= capacity_; }
    // The nodes waiting, old entries of re-keyed nodes not counted.
    int32_t Size() const { return size_; }

    bool PushStart(Node* node) { return Insert(node); }
    // Takes the node with the lowest f, the earliest inserted among equals.
    Node* PopBest();
    // The node most likely to be taken next (the top entry may be an old one), or null.
    const Node* PeekBest() const { return count_ > 0 ? &nodePool_[payloads_[0].node] : nullptr; }
    // Adds the node under its f, later than every node already in.
    bool Insert(Node* node);
    // The node, already in the list, has a lower g and a new f: it takes a new insertion
    // number and its place, as if it had been taken out and inserted again.
    bool Reinsert(Node* node);

    // The next insertion number; tests start near the wrap to see the renumbering work.
    void SetNextSequence(uint32_t sequence) { nextSequence_ = sequence; }
    // Entries beyond the capacity kept for old ones before the heap is compacted, from the
    // next Reserve on; tests make it small to see the compaction work.
    void SetSpareEntries(int32_t spare) { spareEntries_ = spare; }

private:
    static constexpr int32_t kArity = 4;
    // The parent at position p has its children at 4p + 1 .. 4p + 4; with the root's key
    // stored three keys into a cache-line-aligned block, no group of keys straddles two lines.
    static constexpr size_t kRootOffset = kArity - 1;
    static constexpr size_t kCacheLine = 64;
    // Fills the unused places of the last group, so that a parent's four children can be
    // compared without asking how many there are; no real key is this high.
    static constexpr uint64_t kNoKey = UINT64_MAX;

    // An entry is its key, in one array, and what it stands for, in another: the way down
    // from the top compares keys only, four to a half cache line.
    struct Payload {
        uint32_t node;      // index in the node pool
        uint32_t costBits;  // the node's g when it entered: the entry is current while it still is
    };

    // f and the insertion number in one integer that orders as (f, number): the float's bits
    // made to order as unsigned (zero of either sign alike) above 32 bits of number.
    static uint64_t KeyOf(float f, uint32_t sequence) {
        const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);  // -0 becomes +0
        const uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (uint64_t{ordered} << 32) | sequence;
    }
    bool IsCurrent(const Payload& payload) const {
        return std::bit_cast<uint32_t>(nodePool_[payload.node].g) == payload.costBits;
    }
    // The arrays are passed in (held in locals by the callers): a payload's 32-bit fields
    // may alias the list's own counters as far as the compiler knows, which would make it
    // reload the members after every move.
    static void Move(uint64_t* keys, Payload* payloads, size_t to, size_t from) {
        keys[to] = keys[from];
        payloads[to] = payloads[from];
    }

    // Puts a fresh entry for the node at the end and lets it rise to its place.
    void Push(const Node* node);
    // Drops the top entry.
    void RemoveTop();
    // A fresh insertion number; when the 32 bits run out, the entries are renumbered first.
    uint32_t TakeSequence();
    void SiftDownWithin(size_t position, size_t count);
    // Drops the old entries and rebuilds the heap from the current ones.
    void Compact();
    void Renumber();
    // Marks every place from count to the end of the last group as unused.
    void MarkUnusedFrom(int32_t count);

    PlannerBlock<uint64_t> keyStorage_;
    PlannerBlock<Payload> payloads_;
    uint64_t* keys_ = nullptr;  // position 0, the root, inside keyStorage_
    Node* nodePool_ = nullptr;
    int32_t capacity_ = 0;   // nodes the list may hold
    int32_t size_ = 0;       // nodes it holds
    int32_t maxEntries_ = 0;  // entries the heap has room for, old ones included
    int32_t count_ = 0;       // entries in the heap
    int32_t spareEntries_ = -1;  // below 0: a quarter of the capacity, at least 64
    uint64_t nextSequence_ = 0;
};

}  // namespace corvid
