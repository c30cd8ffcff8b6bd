// The open list's contract: what the planner asks of the list of nodes waiting to be
// expanded. Two lists keep it, DequeOpenList (the reference) and HeapOpenList (the fast
// one), and must hand out nodes in the same order: lowest f first, and among equal f the
// node inserted first, where a node moved by Reinsert counts as inserted anew. The planner
// knows from its cell records whether a cell's node is open, so the lists are never asked to
// look for one.
#pragma once

#include <concepts>
#include <cstdint>

#include "path/node.h"

namespace corvid {

template <typename List>
concept OpenList = requires(List list, const List constList, Node* node, int32_t n) {
    list.Reserve(n, node);  // capacity, the node pool
    list.Clear();
    { constList.Empty() } -> std::same_as<bool>;
    { constList.Full() } -> std::same_as<bool>;
    { constList.Size() } -> std::same_as<int32_t>;
    { list.PushStart(node) } -> std::same_as<bool>;
    { list.PopBest() } -> std::same_as<Node*>;
    { constList.PeekBest() } -> std::same_as<const Node*>;
    { list.Insert(node) } -> std::same_as<bool>;
    { list.Reinsert(node) } -> std::same_as<bool>;  // a node in the list got a lower g and new f
};

}  // namespace corvid
