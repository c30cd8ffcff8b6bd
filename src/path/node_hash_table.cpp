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
    // Every chained node is one of the pool's nodes in use, so emptying the bucket of each of
    // those empties the table; when they are few beside the buckets (a short route on a large
    // map), that is much less to write than the whole bucket array.
    const size_t bucketCount = size_t{1} << bits_;
    const auto inUse = static_cast<size_t>(factory.InUse());
    if (inUse < bucketCount / 8) {
        for (size_t index = 0; index < inUse; ++index) {
            const Node* node = factory.At(static_cast<uint32_t>(index));
            buckets_[BucketOf(node->x, node->y)] = nullptr;
        }
    } else {
        std::memset(buckets_.get(), 0, bucketCount * sizeof(Node*));
    }
    factory.ReturnNodes(size_);
    size_ = 0;
}

}  // namespace corvid
