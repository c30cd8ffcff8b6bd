// HeapOpenList: the four-way heap with its per-cell position index, and the renumbering that
// keeps 32-bit insertion numbers in order however long a search runs.
#include "path/heap_open_list.h"

#include <algorithm>

#include "path/planner_storage.h"

namespace corvid {

void HeapOpenList::Reserve(int32_t capacity, int32_t width, int32_t height) {
    heap_.reset();
    cellPositions_.reset();
    capacity_ = std::max(capacity, 0);
    width_ = std::max(width, 0);
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(std::max(height, 0));
    heap_ = AllocatePlannerBlock<Entry>(static_cast<size_t>(capacity_), PlannerStorage::Uninitialised);
    cellPositions_ = AllocatePlannerBlock<int32_t>(cells);
    size_ = 0;
    nextSequence_ = 0;
}

void HeapOpenList::Clear() {
    for (int32_t i = 0; i < size_; ++i) cellPositions_[heap_[i].cell] = 0;
    size_ = 0;
}

Node* HeapOpenList::PopBest() {
    if (size_ == 0) return nullptr;
    Node* best = heap_[0].node;
    cellPositions_[heap_[0].cell] = 0;
    --size_;
    if (size_ > 0) SiftDown(0, heap_[size_]);
    return best;
}

bool HeapOpenList::Insert(Node* node) {
    if (Full()) return false;
    const uint32_t sequence = TakeSequence();
    SiftUp(size_++, Entry{KeyOf(node->f, sequence), node, CellOf(node->x, node->y)});
    return true;
}

bool HeapOpenList::Reinsert(int32_t position) {
    const size_t cell = heap_[position].cell;
    const uint32_t sequence = TakeSequence();
    position = cellPositions_[cell] - 1;  // a renumbering may have moved it
    Node* node = heap_[position].node;
    const Entry entry{KeyOf(node->f, sequence), node, cell};
    // The new key may be lower (a better f) or higher (an equal f now counts as inserted last).
    if (position > 0 && entry.key < heap_[(position - 1) / kArity].key) {
        SiftUp(position, entry);
    } else {
        SiftDown(position, entry);
    }
    return true;
}

uint32_t HeapOpenList::TakeSequence() {
    if (nextSequence_ > UINT32_MAX) Renumber();
    return static_cast<uint32_t>(nextSequence_++);
}

// Sorting the heap by key keeps it a heap (every parent sits before its children) and puts
// the entries in their order, which new numbers 0, 1, 2 ... then keep. Sorting works in
// place, so this allocates nothing either.
void HeapOpenList::Renumber() {
    std::sort(heap_.get(), heap_.get() + size_, [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (int32_t i = 0; i < size_; ++i) {
        heap_[i].key = (heap_[i].key & ~uint64_t{UINT32_MAX}) | static_cast<uint32_t>(i);
        cellPositions_[heap_[i].cell] = i + 1;
    }
    nextSequence_ = static_cast<uint64_t>(size_);
}

// Moves the hole at position up past every parent that entry goes before, then fills it.
void HeapOpenList::SiftUp(int32_t position, Entry entry) {
    Entry* const heap = heap_.get();
    int32_t* const cellPositions = cellPositions_.get();
    while (position > 0) {
        const int32_t parent = (position - 1) / kArity;
        if (heap[parent].key <= entry.key) break;
        heap[position] = heap[parent];
        cellPositions[heap[position].cell] = position + 1;
        position = parent;
    }
    Place(position, entry);
}

// Moves the hole at position down past every child that goes before entry, then fills it.
void HeapOpenList::SiftDown(int32_t position, Entry entry) {
    Entry* const heap = heap_.get();
    int32_t* const cellPositions = cellPositions_.get();
    const int64_t size = size_;
    // Bottom-up: walk the hole down along the smallest children to a leaf without comparing
    // with entry (the descent's length depends on the size alone, so it is predicted), then
    // let entry rise from there, which is rarely more than a step.
    int64_t hole = position;
    for (;;) {
        const int64_t first = hole * kArity + 1;
        if (first + kArity <= size) {
            int64_t best = first;
            best = heap[first + 1].key < heap[best].key ? first + 1 : best;
            best = heap[first + 2].key < heap[best].key ? first + 2 : best;
            best = heap[first + 3].key < heap[best].key ? first + 3 : best;
            heap[hole] = heap[best];
            cellPositions[heap[hole].cell] = static_cast<int32_t>(hole) + 1;
            hole = best;
        } else if (first < size) {
            int64_t best = first;
            for (int64_t child = first + 1; child < size; ++child) best = heap[child].key < heap[best].key ? child : best;
            heap[hole] = heap[best];
            cellPositions[heap[hole].cell] = static_cast<int32_t>(hole) + 1;
            hole = best;
        } else {
            break;
        }
    }
    while (hole > position) {
        const int64_t parent = (hole - 1) / kArity;
        if (heap[parent].key <= entry.key) break;
        heap[hole] = heap[parent];
        cellPositions[heap[hole].cell] = static_cast<int32_t>(hole) + 1;
        hole = parent;
    }
    Place(static_cast<int32_t>(hole), entry);
}

}  // namespace corvid
