// The planner's large blocks are kept when freed and handed to the next planner: a kept block
// asked for cleared comes back cleared, and routes over large maps come out the same whatever
// the blocks they run in held before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "corvid/path.h"
#include "path/planner_storage.h"
#include "path/random_cost_map.h"

namespace corvid::testing {
namespace {

TEST(PlannerStorage, AKeptBlockAskedForClearedComesBackCleared) {
    constexpr size_t kBytes = size_t{3} << 20;  // large enough to be kept
    uint8_t* first = nullptr;
    {
        PlannerBlock<uint8_t> block = AllocatePlannerBlock<uint8_t>(kBytes, PlannerStorage::Uninitialised);
        first = block.get();
        std::memset(block.get(), 0xAB, kBytes);
    }
    // A smaller request takes the kept block (the smallest that fits), dirty as it was left.
    PlannerBlock<uint8_t> again = AllocatePlannerBlock<uint8_t>(kBytes - 4096);
    ASSERT_EQ(again.get(), first);
    for (size_t i = 0; i < kBytes - 4096; ++i) ASSERT_EQ(again[i], 0) << "byte " << i;
}

TEST(PlannerStorage, RoutesOverLargeMapsRepeatWhateverTheirBlocksHeldBefore) {
    constexpr int32_t kSide = 600;
    std::mt19937 random(1407);
    const std::vector<double> first = RandomCostValues(kSide, kSide, 0.2, 255, random);
    const std::vector<double> second = RandomCostValues(kSide, kSide, 0.3, 3, random);
    const VarArray<double> firstMap = MapArray<double>(kSide, kSide, first);
    const VarArray<double> secondMap = MapArray<double>(kSide, kSide, second);
    for (const double weight : {1.0, 0.9}) {
        SCOPED_TRACE(weight);
        VarArray<int32_t> routes[4];
        // Each map in turn, twice: the second time round each runs in blocks the other map's
        // search left behind.
        for (int run = 0; run < 4; ++run) {
            const VarArray<double>& map = run % 2 == 0 ? firstMap : secondMap;
            FindGridRoute(map, routes[run], weight, 0, 0, kSide - 1, kSide - 1);
        }
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(ArrayBounds(routes[run], 0), ArrayBounds(routes[run + 2], 0));
            for (int32_t row = 0; row < ArrayBounds(routes[run], 0); ++row) {
                ASSERT_EQ(ArrayAt(routes[run], row, 0), ArrayAt(routes[run + 2], row, 0)) << "row " << row;
                ASSERT_EQ(ArrayAt(routes[run], row, 1), ArrayAt(routes[run + 2], row, 1)) << "row " << row;
            }
        }
    }
}

}  // namespace
}  // namespace corvid::testing
