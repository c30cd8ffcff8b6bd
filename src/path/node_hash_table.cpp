// NodeHashTable: making the closed set's buckets and clearing them back into the node pool;
// insertion and lookup sit in the header, on the search's path.
#include "path/node_hash_table.h"

#include <algorithm>
#include <cstring>


namespace corvid {

NodeHashTable::NodeHashTable() { Reserve(0); }

void NodeHashTable::Reserve(int32_t bits) {
    bits = std::clamp(bits, 0, kMaxBits) & ~1;
    buckets_.reset();
    const size_t count = size_t{1} << bits;
    buckets_ = AllocatePlannerBlock<Node*>(count);
    bits_ = bits;
    mask_ = (uint32_t{1} << (bits / 2)) - 1;
    foundLink_ = nullptr;
    size_ = 0;
}

void NodeHashTable::Clear(NodeFactory& factory) {
    foundLink_ = nullptr;
    if (size_ == 0) return;  // every bucket is empty already
    // Handing a node back only lowers the pool's count, so the chains need not be walked.
    factory.ReturnNodes(size_);
    std::memset(buckets_.get(), 0, (size_t{1} << bits_) * sizeof(Node*));
    size_ = 0;
}

}  // namespace corvid
