// Sorting a range of string elements: the quicksort behind the sort command of string
// arrays. The last element of each range is the pivot, compared where it lies; elements
// move by swapping their buffers, so sorting never copies or allocates text.
#include <cstddef>
#include <cstring>
#include <utility>

#include "corvid/core.h"

namespace corvid {
namespace {

int CompareBytes(const char* left, const char* right) { return std::strcmp(left, right); }

void SwapTexts(VarString& left, VarString& right) {
    std::swap(left.buffer, right.buffer);
    std::swap(left.capacity, right.capacity);
    std::swap(left.length, right.length);
}

// Puts every element that orders before the pivot (the last one) in front of it and the
// pivot right after them; returns the pivot's final position.
ptrdiff_t Partition(VarString* texts, ptrdiff_t low, ptrdiff_t high, TextComparison compare) {
    const VarString& pivot = texts[high];
    ptrdiff_t boundary = low;
    for (ptrdiff_t scan = low; scan < high; ++scan) {
        if (compare(texts[scan].buffer, pivot.buffer) < 0) {
            SwapTexts(texts[scan], texts[boundary]);
            ++boundary;
        }
    }
    SwapTexts(texts[boundary], texts[high]);
    return boundary;
}

// Sorts texts[low..high]. The two parts of a partition are independent, so the smaller
// one is sorted by recursion and the larger by the loop: the result is the same as sorting
// left then right, but already sorted input, where every partition is lopsided, needs a
// stack depth of log n instead of n.
void SortRange(VarString* texts, ptrdiff_t low, ptrdiff_t high, TextComparison compare) {
    while (low < high) {
        const ptrdiff_t pivot = Partition(texts, low, high, compare);
        if (pivot - low < high - pivot) {
            SortRange(texts, low, pivot - 1, compare);
            low = pivot + 1;
        } else {
            SortRange(texts, pivot + 1, high, compare);
            high = pivot - 1;
        }
    }
}

}  // namespace

void SortTextRange(VarString* first, VarString* last, TextComparison compare) {
    if (first == nullptr || last == nullptr || last <= first) return;
    SortRange(first, 0, last - first, compare != nullptr ? compare : CompareBytes);
}

}  // namespace corvid
