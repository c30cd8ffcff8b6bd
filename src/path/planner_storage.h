// The planner's fixed blocks: its cell records, node pool, open list, index and bucket array
// are each taken once at set-up, so that the search itself never allocates.
//
// Blocks filled from the front as the search goes (the node pool, the open list) need no
// clearing and come from the ordinary allocator, which hands the same memory back warm on
// the next call. Blocks indexed by cell must start zeroed and are touched wherever the
// search goes: a large one is mapped straight from the system, already zeroed, and marked
// for huge pages where the system offers them, so that one fault covers 2 MiB and a long
// search misses the address cache far less often; a small one comes from calloc.
//
// Storage that cannot be had ends the program with "out of memory", as it does for every
// other runtime allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace corvid {

inline constexpr int32_t kPlannerOutOfMemory = 7;

enum class PlannerStorage { Uninitialised, Zeroed };

// Storage of at least `bytes` bytes, as asked; never null (the program ends instead).
// `mapped` tells FreePlannerStorage how it was taken.
void* AllocatePlannerStorage(size_t bytes, PlannerStorage kind, bool& mapped);
void FreePlannerStorage(void* storage, size_t bytes, bool mapped);

struct FreePlannerBlock {
    size_t bytes = 0;
    bool mapped = false;
    void operator()(void* storage) const { FreePlannerStorage(storage, bytes, mapped); }
};

template <typename T>
using PlannerBlock = std::unique_ptr<T[], FreePlannerBlock>;

// A block of count elements, every byte zero (null pointers, zero numbers) unless asked
// otherwise.
template <typename T>
PlannerBlock<T> AllocatePlannerBlock(size_t count, PlannerStorage kind = PlannerStorage::Zeroed) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    const size_t bytes = (count > 0 ? count : 1) * sizeof(T);
    bool mapped = false;
    void* storage = AllocatePlannerStorage(bytes, kind, mapped);
    return PlannerBlock<T>(static_cast<T*>(storage), FreePlannerBlock{bytes, mapped});
}

}  // namespace corvid
