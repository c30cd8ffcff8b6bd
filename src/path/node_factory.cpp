// NodeFactory: reserving the pool of nodes a planner searches with.
#include "path/node_factory.h"

#include "path/planner_storage.h"

namespace corvid {

void NodeFactory::Reserve(int32_t count) {
    if (count <= 0) return;
    nodes_.reset();
    capacity_ = 0;
    inUse_ = 0;
    nodes_ = AllocatePlannerBlock<Node>(static_cast<size_t>(count), PlannerStorage::Uninitialised);
    capacity_ = count;
}

}  // namespace corvid
