// HeapOpenList: the four-way heap, the dropping of old entries as they surface or when the
// heap fills, and the renumbering that keeps 32-bit insertion numbers in order however long a
// search runs.
#include "path/heap_open_list.h"

#include <algorithm>
#include <cstdint>

#include "path/planner_storage.h"

namespace corvid {

void HeapOpenList::Reserve(int32_t capacity, Node* nodePool) {
    keyStorage_.reset();
    payloads_.reset();
    keys_ = nullptr;
    // One more entry than nodes at least, so that compacting always makes room; positions
    // and the places after the last stay within 32 bits.
    capacity_ = std::clamp(capacity, 0, INT32_MAX - 128);
    const int64_t spare = spareEntries_ >= 0 ? spareEntries_ : std::max<int64_t>(capacity_ / 4, 64);
    maxEntries_ = static_cast<int32_t>(std::min<int64_t>(int64_t{capacity_} + std::max<int64_t>(spare, 1), INT32_MAX - 64));
    // Room for the unused places after the last entry, and for the root's offset and the
    // alignment in front of the keys.
    const size_t entries = static_cast<size_t>(maxEntries_) + kArity;
    keyStorage_ = AllocatePlannerBlock<uint64_t>(entries + kRootOffset + kCacheLine / sizeof(uint64_t),
                                                 PlannerStorage::Uninitialised);
    payloads_ = AllocatePlannerBlock<Payload>(entries, PlannerStorage::Uninitialised);
    const auto address = reinterpret_cast<uintptr_t>(keyStorage_.get());
    const uintptr_t aligned = (address + kCacheLine - 1) & ~uintptr_t{kCacheLine - 1};
    keys_ = reinterpret_cast<uint64_t*>(aligned) + kRootOffset;
    nodePool_ = nodePool;
    size_ = 0;
    count_ = 0;
    nextSequence_ = 0;
}

void HeapOpenList::Clear() {
    size_ = 0;
    count_ = 0;
}

Node* HeapOpenList::PopBest() {
    while (count_ > 0) {
        const Payload top = payloads_[0];
        RemoveTop();
        if (IsCurrent(top)) {
            --size_;
            return &nodePool_[top.node];
        }
    }
    return nullptr;
}

bool HeapOpenList::Insert(Node* node) {
    if (Full()) return false;
    Push(node);
    ++size_;
    return true;
}

bool HeapOpenList::Reinsert(Node* node) {
    Push(node);
    return true;
}

void HeapOpenList::Push(const Node* node) {
    const uint32_t sequence = TakeSequence();
    if (count_ >= maxEntries_) Compact();
    uint64_t* const keys = keys_;
    Payload* const payloads = payloads_.get();
    const uint64_t key = KeyOf(node->f, sequence);
    const Payload payload{static_cast<uint32_t>(node - nodePool_), std::bit_cast<uint32_t>(node->g)};
    auto position = static_cast<size_t>(count_++);
    // The places after the new last entry are unused: when it starts a group of children,
    // the rest of the group must say so. Marking them every time is cheaper than asking.
    for (size_t i = 1; i < kArity; ++i) keys[position + i] = kNoKey;
    while (position > 0) {
        const size_t parent = (position - 1) / kArity;
        if (keys[parent] < key) break;
        Move(keys, payloads, position, parent);
        position = parent;
    }
    keys[position] = key;
    payloads[position] = payload;
}

namespace {

// Takes the other key and index when the other key is smaller, without a jump: which child
// is smaller is a coin toss, and a mispredicted jump on every level of the heap would cost
// more than the rest of the step. (The compiler turns a plain ?: here into a jump.)
inline void PickSmaller(uint64_t& key, size_t& index, uint64_t otherKey, size_t otherIndex) {
#if defined(__x86_64__)
    asm("cmpq %[key], %[otherKey]\n\t"
        "cmovbq %[otherKey], %[key]\n\t"
        "cmovbq %[otherIndex], %[index]"
        : [key] "+r"(key), [index] "+r"(index)
        : [otherKey] "r"(otherKey), [otherIndex] "r"(otherIndex)
        : "cc");
#else
    const uint64_t mask = 0 - static_cast<uint64_t>(otherKey < key);
    key ^= (key ^ otherKey) & mask;
    index ^= (index ^ otherIndex) & mask;
#endif
}

}  // namespace

// Bottom-up: the hole left at the top walks down along the smallest children to a leaf
// without comparing with the last entry (the walk's length depends on the size alone, so it
// is predicted), and the last entry rises from there, which is rarely more than a step: it
// came from the bottom.
void HeapOpenList::RemoveTop() {
    uint64_t* const keys = keys_;
    Payload* const payloads = payloads_.get();
    const auto count = static_cast<size_t>(--count_);
    const uint64_t lastKey = keys[count];
    const Payload lastPayload = payloads[count];
    keys[count] = kNoKey;
    size_t hole = 0;
    for (size_t first = 1; first < count; first = hole * kArity + 1) {
        // A tournament of the four keys: two pairs side by side, then their winners.
        const uint64_t* const children = &keys[first];
        uint64_t winnerKey = children[0];
        uint64_t secondPairKey = children[2];
        size_t winner = 0;
        size_t secondPairWinner = 2;
        PickSmaller(winnerKey, winner, children[1], 1);
        PickSmaller(secondPairKey, secondPairWinner, children[3], 3);
        PickSmaller(winnerKey, winner, secondPairKey, secondPairWinner);
        Move(keys, payloads, hole, first + winner);
        hole = first + winner;
    }
    while (hole > 0) {
        const size_t parent = (hole - 1) / kArity;
        if (keys[parent] < lastKey) break;
        Move(keys, payloads, hole, parent);
        hole = parent;
    }
    keys[hole] = lastKey;
    payloads[hole] = lastPayload;
}

uint32_t HeapOpenList::TakeSequence() {
    if (nextSequence_ > UINT32_MAX) Renumber();
    return static_cast<uint32_t>(nextSequence_++);
}

void HeapOpenList::MarkUnusedFrom(int32_t count) {
    if (count < 1) return;
    // The last group is the one holding position count - 1, or the one starting at count.
    const int32_t groupEnd = count == 1 ? 0 : (count - 2) / kArity * kArity + kArity;
    for (int32_t position = count; position <= groupEnd; ++position) keys_[position] = kNoKey;
}

// Moves the entry at position down below every child that goes before it, among the first
// count positions; used when the heap is rebuilt, so it asks for nothing to be marked.
void HeapOpenList::SiftDownWithin(size_t position, size_t count) {
    const uint64_t key = keys_[position];
    const Payload payload = payloads_[position];
    for (;;) {
        const size_t first = position * kArity + 1;
        if (first >= count) break;
        size_t best = first;
        for (size_t child = first + 1; child < std::min(first + kArity, count); ++child) {
            if (keys_[child] < keys_[best]) best = child;
        }
        if (key < keys_[best]) break;
        Move(keys_, payloads_.get(), position, best);
        position = best;
    }
    keys_[position] = key;
    payloads_[position] = payload;
}

void HeapOpenList::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < static_cast<size_t>(count_); ++i) {
        if (IsCurrent(payloads_[i])) Move(keys_, payloads_.get(), kept++, i);
    }
    // Rebuilt from the last parent up; the keys alone decide, so the order out is the same.
    for (size_t parent = kept > 1 ? (kept - 2) / kArity + 1 : 0; parent-- > 0;) SiftDownWithin(parent, kept);
    count_ = static_cast<int32_t>(kept);
    MarkUnusedFrom(count_);
}

// Entries in the order of their keys are a heap too (every parent sits before its children),
// and new numbers 0, 1, 2 ... keep that order. The heap is sorted in place, so this
// allocates nothing either: the lowest entry is swapped to the end of the shrinking heap
// again and again, which leaves them from highest to lowest, and that is then reversed.
void HeapOpenList::Renumber() {
    Compact();
    const auto count = static_cast<size_t>(count_);
    for (size_t end = count; end > 1; --end) {
        std::swap(keys_[0], keys_[end - 1]);
        std::swap(payloads_[0], payloads_[end - 1]);
        SiftDownWithin(0, end - 1);
    }
    std::reverse(keys_, keys_ + count);
    std::reverse(payloads_.get(), payloads_.get() + count);
    for (size_t i = 0; i < count; ++i) keys_[i] = (keys_[i] & ~uint64_t{UINT32_MAX}) | static_cast<uint32_t>(i);
    MarkUnusedFrom(count_);
    nextSequence_ = count;
}

}  // namespace corvid
