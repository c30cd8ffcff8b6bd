// Where the planner's blocks come from: small ones from the ordinary allocator; large ones
// mapped on their own, advised for huge pages, and kept for the next planner when freed.
#include "path/planner_storage.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "corvid/app.h"

namespace corvid {
namespace {

// From this size on a block is mapped on its own, and in huge pages where the system offers
// them: one fault then covers 2 MiB, and a long search misses the address cache far less
// often.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// Freed mapped blocks kept for the next planner, and how much they may add up to: enough
// for every block of a planner over a 1024 × 1024 map. A program plans over the same map
// again and again; a fresh block costs a page fault for every page the search touches (a
// few microseconds each, which on a large map adds up to more than the search), a kept one
// only the clearing of what is asked for.
constexpr size_t kKeptBlocks = 8;
constexpr size_t kKeptBytes = size_t{128} << 20;

struct KeptBlock {
    void* storage = nullptr;
    size_t bytes = 0;
};

// The kept blocks, oldest first; the planner is used from one thread at a time, but nothing
// stops two threads from each running one.
std::mutex g_keptLock;
KeptBlock g_kept[kKeptBlocks];
size_t g_keptCount = 0;
size_t g_keptBytes = 0;

size_t MappedBytes(size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

// The smallest kept block of at least `bytes` bytes, taken out of the store; null when none.
KeptBlock TakeKeptBlock(size_t bytes) {
    std::lock_guard<std::mutex> lock(g_keptLock);
    size_t best = kKeptBlocks;
    for (size_t i = 0; i < g_keptCount; ++i) {
        if (g_kept[i].bytes >= bytes && (best == kKeptBlocks || g_kept[i].bytes < g_kept[best].bytes)) best = i;
    }
    if (best == kKeptBlocks) return {};
    const KeptBlock block = g_kept[best];
    std::memmove(&g_kept[best], &g_kept[best + 1], (g_keptCount - best - 1) * sizeof(KeptBlock));
    --g_keptCount;
    g_keptBytes -= block.bytes;
    return block;
}

// Keeps the block, giving the oldest kept ones back to the system while there are too many.
void KeepBlock(KeptBlock block) {
    KeptBlock released[kKeptBlocks + 1];
    size_t releasedCount = 0;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        if (block.bytes > kKeptBytes) {
            released[releasedCount++] = block;
        } else {
            while (g_keptCount > 0 && (g_keptCount == kKeptBlocks || g_keptBytes + block.bytes > kKeptBytes)) {
                released[releasedCount++] = g_kept[0];
                g_keptBytes -= g_kept[0].bytes;
                std::memmove(&g_kept[0], &g_kept[1], (g_keptCount - 1) * sizeof(KeptBlock));
                --g_keptCount;
            }
            g_kept[g_keptCount++] = block;
            g_keptBytes += block.bytes;
        }
    }
    for (size_t i = 0; i < releasedCount; ++i) munmap(released[i].storage, released[i].bytes);
}

// A fresh mapping of `bytes` (a whole number of huge pages), already zeroed by the system.
void* MapBlock(size_t bytes) {
    // Huge pages cover only whole, aligned 2 MiB stretches: the block is placed on a boundary
    // (a stretch more is mapped, and the ends beyond the boundaries are given back), so that
    // no part of it faults in 4 KiB at a time.
    void* mapping = mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) RaiseFatalError(kPlannerOutOfMemory);
    const auto start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t{kHugePageBytes - 1};
    if (aligned > start) munmap(mapping, aligned - start);
    const size_t after = start + kHugePageBytes - aligned;
    if (after > 0) munmap(reinterpret_cast<void*>(aligned + bytes), after);
    void* storage = reinterpret_cast<void*>(aligned);
    // Only a hint: where huge pages are off, the block simply keeps ordinary pages.
    madvise(storage, bytes, MADV_HUGEPAGE);
    return storage;
}

}  // namespace

void* AllocatePlannerStorage(size_t bytes, PlannerStorage kind, size_t& heldBytes, bool& mapped) {
    mapped = bytes >= kHugePageBytes;
    if (!mapped) {
        heldBytes = bytes;
        void* storage = kind == PlannerStorage::Zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
        if (storage == nullptr) RaiseFatalError(kPlannerOutOfMemory);
        return storage;
    }
    if (const KeptBlock kept = TakeKeptBlock(bytes); kept.storage != nullptr) {
        heldBytes = kept.bytes;
        if (kind == PlannerStorage::Zeroed) std::memset(kept.storage, 0, bytes);
        return kept.storage;
    }
    heldBytes = MappedBytes(bytes);
    return MapBlock(heldBytes);
}

void FreePlannerStorage(void* storage, size_t heldBytes, bool mapped) {
    if (storage == nullptr) return;
    if (mapped) {
        KeepBlock({storage, heldBytes});
    } else {
        std::free(storage);
    }
}

}  // namespace corvid
