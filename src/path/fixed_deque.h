// FixedDeque: a ring buffer of fixed capacity with a second buffer of the same size, into
// which an insertion or erasure in the middle copies the elements in their new order. Both
// buffers are taken by Reserve, so no operation allocates. The planner's reference open list
// is built on it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "path/planner_storage.h"

namespace corvid {

template <typename T>
class FixedDeque {
public:
    // Frees both buffers, allocates two of capacity entries and empties the deque.
    void Reserve(int32_t capacity) {
        storage_.reset();
        scratch_.reset();
        capacity_ = 0;
        if (capacity > 0) {
            storage_ = AllocatePlannerBlock<T>(static_cast<size_t>(capacity), PlannerStorage::Uninitialised);
            scratch_ = AllocatePlannerBlock<T>(static_cast<size_t>(capacity), PlannerStorage::Uninitialised);
            capacity_ = capacity;
        }
        Clear();
    }
    void Clear() {
        head_ = 0;
        end_ = 0;
        empty_ = true;
    }

    int32_t Capacity() const { return capacity_; }
    bool Empty() const { return empty_; }
    // Head and end meet both when empty and when full; the empty flag tells them apart.
    bool Full() const { return capacity_ == 0 || (!empty_ && head_ == end_); }
    int32_t Size() const {
        if (empty_) return 0;
        return end_ > head_ ? end_ - head_ : capacity_ + end_ - head_;
    }

    // Element i counted from the head; i must lie in 0..Size()-1.
    T& operator[](int32_t i) { return storage_[Position(i)]; }
    const T& operator[](int32_t i) const { return storage_[Position(i)]; }
    T& Back() { return storage_[end_ == 0 ? capacity_ - 1 : end_ - 1]; }
    T& Front() { return storage_[head_]; }

    bool PushBack(const T& value) {
        if (Full()) return false;
        storage_[end_] = value;
        end_ = Wrap(end_ + 1);
        empty_ = false;
        return true;
    }
    bool PushFront(const T& value) {
        if (Full()) return false;
        head_ = head_ == 0 ? capacity_ - 1 : head_ - 1;
        storage_[head_] = value;
        empty_ = false;
        return true;
    }
    bool PopBack() {
        if (empty_) return false;
        end_ = end_ == 0 ? capacity_ - 1 : end_ - 1;
        empty_ = head_ == end_;
        return true;
    }
    bool PopFront() {
        if (empty_) return false;
        head_ = Wrap(head_ + 1);
        empty_ = head_ == end_;
        return true;
    }

    // Puts value at position i (0..Size()), moving the elements from i on one place back.
    bool Insert(int32_t i, const T& value) {
        const int32_t size = Size();
        if (i < 0 || i > size) return false;
        if (i == size) return PushBack(value);
        if (i == 0) return PushFront(value);
        if (Full()) return false;
        for (int32_t k = 0; k < i; ++k) scratch_[k] = (*this)[k];
        scratch_[i] = value;
        for (int32_t k = i; k < size; ++k) scratch_[k + 1] = (*this)[k];
        Rebase(size + 1);
        return true;
    }
    // Removes the element at position i (0..Size()-1).
    bool Erase(int32_t i) {
        const int32_t size = Size();
        if (i < 0 || i >= size) return false;
        if (i == size - 1) return PopBack();
        if (i == 0) return PopFront();
        for (int32_t k = 0; k < i; ++k) scratch_[k] = (*this)[k];
        for (int32_t k = i + 1; k < size; ++k) scratch_[k - 1] = (*this)[k];
        Rebase(size - 1);
        return true;
    }

private:
    // Only for index + 1 steps, which cannot overflow below a capacity of INT32_MAX.
    int32_t Wrap(int32_t index) const { return index >= capacity_ ? index - capacity_ : index; }
    // Ring position of element i, without forming head + i (which may not fit in 32 bits).
    int32_t Position(int32_t i) const {
        const int32_t untilWrap = capacity_ - head_;
        return i < untilWrap ? head_ + i : i - untilWrap;
    }

    // The scratch buffer, holding size elements from its start, becomes the ring. A ring
    // that is now full has its end back at 0, where the next pop expects it.
    void Rebase(int32_t size) {
        std::swap(storage_, scratch_);
        head_ = 0;
        end_ = size == capacity_ ? 0 : size;
        empty_ = size == 0;
    }

    PlannerBlock<T> storage_;
    PlannerBlock<T> scratch_;
    int32_t capacity_ = 0;
    int32_t head_ = 0;  // first element
    int32_t end_ = 0;   // one past the last element
    bool empty_ = true;
};

}  // namespace corvid
