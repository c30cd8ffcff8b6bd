// The planner's fixed blocks: its cell records, node pool, open list, index and bucket array
// are each taken once at set-up, so that the search itself never allocates.
//
// Small blocks come from the ordinary allocator. Large ones are mapped straight from the
// system, already zeroed, and marked for huge pages where the system offers them, so that one
// fault covers 2 MiB and a long search misses the address cache far less often; when freed
// they are kept (a few, up to a bound) for the next planner, which clears what it asks for
// instead of faulting in fresh pages: a program plans over the same map again and again.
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
// `heldBytes` (the size of the block handed out, which may be larger) and `mapped` tell
// FreePlannerStorage what it gets back.
void* AllocatePlannerStorage(size_t bytes, PlannerStorage kind, size_t& heldBytes, bool& mapped);
void FreePlannerStorage(void* storage, size_t heldBytes, bool mapped);

struct FreePlannerBlock {
    size_t heldBytes = 0;
    bool mapped = false;
    void operator()(void* storage) const { FreePlannerStorage(storage, heldBytes, mapped); }
};

template <typename T>
using PlannerBlock = std::unique_ptr<T[], FreePlannerBlock>;

// A block of count elements, every byte zero (null pointers, zero numbers) unless asked
// otherwise.
template <typename T>
PlannerBlock<T> AllocatePlannerBlock(size_t count, PlannerStorage kind = PlannerStorage::Zeroed) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    const size_t bytes = (count > 0 ? count : 1) * sizeof(T);
    size_t heldBytes = 0;
    bool mapped = false;
    void* storage = AllocatePlannerStorage(bytes, kind, heldBytes, mapped);
    return PlannerBlock<T>(static_cast<T*>(storage), FreePlannerBlock{heldBytes, mapped});
}

}  // namespace corvid
