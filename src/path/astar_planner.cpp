// The two planners the runtime builds: over HeapOpenList for the route commands, and over
// DequeOpenList, the reference the heap is checked against. Compiled once here.
#include "path/astar_planner.h"

#include <bit>

namespace corvid {

// 0x3FB504F3 is the float nearest to the square root of 2; the factor is the next one up.
static_assert(std::bit_cast<uint32_t>(kDiagonalStepFactor) == 0x3FB504F4u);

template class Planner<HeapOpenList>;
template class Planner<DequeOpenList>;
template class AStarPlanner<HeapOpenList>;
template class AStarPlanner<DequeOpenList>;

}  // namespace corvid
