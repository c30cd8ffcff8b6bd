// Where the planner's blocks come from: the ordinary allocator, or for large zeroed blocks a
// mapping of their own advised for huge pages.
#include "path/planner_storage.h"

#include <sys/mman.h>

#include <cstdlib>

#include "corvid/app.h"

namespace corvid {
namespace {

// From this size on a zeroed block is mapped on its own, in huge pages where possible.
constexpr size_t kHugePageBytes = size_t{2} << 20;

}  // namespace

void* AllocatePlannerStorage(size_t bytes, PlannerStorage kind, bool& mapped) {
    mapped = kind == PlannerStorage::Zeroed && bytes >= kHugePageBytes;
    if (mapped) {
        void* storage = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (storage == MAP_FAILED) RaiseFatalError(kPlannerOutOfMemory);
        // Only a hint: where huge pages are off, the block simply keeps ordinary pages.
        madvise(storage, bytes, MADV_HUGEPAGE);
        return storage;
    }
    void* storage = kind == PlannerStorage::Zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (storage == nullptr) RaiseFatalError(kPlannerOutOfMemory);
    return storage;
}

void FreePlannerStorage(void* storage, size_t bytes, bool mapped) {
    if (storage == nullptr) return;
    if (mapped) {
        munmap(storage, bytes);
    } else {
        std::free(storage);
    }
}

}  // namespace corvid
