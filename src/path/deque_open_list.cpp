// DequeOpenList: bisection insertion and the backward scan of the reference open list.
#include "path/deque_open_list.h"

namespace corvid {

void DequeOpenList::Reserve(int32_t capacity, Node* /*nodePool*/) { deque_.Reserve(capacity); }

Node* DequeOpenList::PopBest() {
    if (deque_.Empty()) return nullptr;
    Node* best = deque_.Back();
    deque_.PopBack();
    return best;
}

int32_t DequeOpenList::Find(int32_t x, int32_t y) const {
    for (int32_t i = deque_.Size() - 1; i >= 0; --i) {
        const Node* node = deque_[i];
        if (node->x == x && node->y == y) return i;
    }
    return -1;
}

bool DequeOpenList::Insert(Node* node) {
    // The list falls in f from front to back: bisect for the first node with f <= node's f.
    int32_t low = 0;
    int32_t high = deque_.Size();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (deque_[middle]->f <= node->f) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return deque_.Insert(low, node);
}

bool DequeOpenList::Reinsert(Node* node) {
    const int32_t position = Find(node->x, node->y);
    return position >= 0 && deque_.Erase(position) && Insert(node);
}

}  // namespace corvid
