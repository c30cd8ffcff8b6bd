// A search never allocates: everything it needs is reserved by Setup. This binary counts
// every way the planner could take memory between BeginSearch and EndSearch: the global
// operator new (replaced here) and the C allocation functions and mmap (wrapped at link
// time for the runtime's objects, see CMakeLists.txt).
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "path/astar_planner.h"
#include "path/random_cost_map.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void Count() {
    if (g_counting) ++g_allocations;
}

void* CountedAllocation(std::size_t size) {
    Count();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void* __real_mmap(void* address, size_t length, int protection, int flags, int file, off_t offset);
void* __wrap_malloc(size_t size) {
    Count();
    return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
    Count();
    return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
    Count();
    return __real_realloc(block, size);
}
void* __wrap_mmap(void* address, size_t length, int protection, int flags, int file, off_t offset) {
    Count();
    return __real_mmap(address, length, protection, flags, file, offset);
}
}

namespace corvid::testing {
namespace {

template <typename List>
long AllocationsDuringSearch(const PlannerParams& params) {
    AStarPlanner<List> planner;
    g_allocations = 0;
    g_counting = true;
    EXPECT_TRUE(planner.Setup(params));
    g_counting = false;
    EXPECT_GE(g_allocations, 4) << "set-up takes its blocks, and the count sees them";
    g_allocations = 0;
    g_counting = true;
    planner.BeginSearch();
    planner.Search();
    planner.EndSearch();
    g_counting = false;
    return g_allocations;
}

TEST(SearchAllocation, NeitherPlannerAllocatesWhileSearching) {
    std::mt19937 random(1408);
    // Large enough that the planner's big blocks are mapped rather than taken from malloc.
    const int32_t side = 300;
    std::vector<double> values = RandomCostValues(side, side, 0.1, 100, random);
    // Corners and their neighbours open, so there is a route: without one, weight 1 would
    // reopen closed cells over and over before giving up, for no gain to this test.
    for (const size_t cell : {size_t{0}, size_t{1}, size_t{side}, values.size() - 1, values.size() - 2,
                              values.size() - 1 - side}) {
        values[cell] = 1;
    }
    for (float weight : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("weight " + std::to_string(weight));
        PlannerParams params{};
        params.goalX = side - 1;
        params.goalY = side - 1;
        params.DiagonalCost = 1;
        params.AllowDiagonal = weight == 0.5f;
        params.closedSetBits = 16;
        params.weight = weight;
        params.width = side;
        params.height = side;
        params.values = values.data();
        EXPECT_EQ(AllocationsDuringSearch<HeapOpenList>(params), 0);
        EXPECT_EQ(AllocationsDuringSearch<DequeOpenList>(params), 0);
    }
}

}  // namespace
}  // namespace corvid::testing
