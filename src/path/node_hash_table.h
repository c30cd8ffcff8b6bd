// NodeHashTable: the planner's closed set. Buckets are keyed by the low bits of x and y side
// by side, so neighbouring cells fall into different buckets; each bucket chains its nodes
// through their bucket links, and a found node can be unlinked in constant time.
#pragma once

#include <cstdint>
#include <memory>

#include "path/node.h"
#include "path/node_factory.h"
#include "path/planner_storage.h"

namespace corvid {

class NodeHashTable {
public:
    static constexpr int32_t kMaxBits = 24;

    NodeHashTable();  // one bucket until Reserve
    NodeHashTable(const NodeHashTable&) = delete;
    NodeHashTable& operator=(const NodeHashTable&) = delete;

    // Frees the buckets and makes 2^bits empty ones; bits is limited to 0..24 and an odd
    // number is lowered to the even one below, so x and y get the same number of bits.
    void Reserve(int32_t bits);
    // Puts the node at the head of its bucket, unless that very node is already there.
    void Insert(Node* node) {
        Node*& head = buckets_[BucketOf(node->x, node->y)];
        for (const Node* chained = head; chained != nullptr; chained = chained->bucketLink) {
            if (chained == node) return;
        }
        node->bucketLink = head;
        head = node;
        ++size_;
    }
    // Puts a node that is in no chain at the head of its bucket, without looking through the
    // chain first: for a caller that knows, as the planner does for a node leaving the open
    // list, which is never in the closed set at the same time.
    void InsertNew(Node* node) {
        Node*& head = buckets_[BucketOf(node->x, node->y)];
        node->bucketLink = head;
        head = node;
        ++size_;
    }
    // The node of cell (x, y), or null. Remembers where it is linked for UnlinkFound.
    // Inline: the search asks this for nearly every neighbour it looks at.
    Node* Find(int32_t x, int32_t y) {
        for (Node** link = &buckets_[BucketOf(x, y)]; *link != nullptr; link = &(*link)->bucketLink) {
            if ((*link)->x == x && (*link)->y == y) {
                foundLink_ = link;
                return *link;
            }
        }
        foundLink_ = nullptr;
        return nullptr;
    }
    // Asks the processor to fetch the bucket of cell (x, y) ahead of a lookup or insertion.
    void PrefetchBucket(int32_t x, int32_t y) const { __builtin_prefetch(&buckets_[BucketOf(x, y)], 1); }
    // Takes the node of the last successful Find out of the table.
    void UnlinkFound() {
        if (foundLink_ == nullptr) return;
        Node* found = *foundLink_;
        *foundLink_ = found->bucketLink;
        found->bucketLink = nullptr;
        foundLink_ = nullptr;
        --size_;
    }
    // Returns every node to the factory and empties every bucket. The nodes must all have
    // come from that factory and be in use still.
    void Clear(NodeFactory& factory);

    int32_t Size() const { return size_; }
    int32_t Bits() const { return bits_; }

private:
    uint32_t BucketOf(int32_t x, int32_t y) const {
        return (static_cast<uint32_t>(x) & mask_) | ((static_cast<uint32_t>(y) & mask_) << (bits_ / 2));
    }

    PlannerBlock<Node*> buckets_;
    int32_t bits_ = 0;
    uint32_t mask_ = 0;          // 2^(bits/2) - 1
    Node** foundLink_ = nullptr;  // the link that points at the last node found
    int32_t size_ = 0;
};

}  // namespace corvid
