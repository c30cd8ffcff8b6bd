// The open list's contract: what the planner asks of the list of nodes waiting to be
// expanded. Two lists keep it, DequeOpenList (the reference) and HeapOpenList (the fast
// one), and must hand out nodes in the same order: lowest f first, and among equal f the
// node inserted first, where a node moved by Reinsert counts as inserted anew.
#pragma once

#include <concepts>
#include <cstdint>

#include "path/node.h"

namespace corvid {

template <typename List>
concept OpenList = requires(List list, const List constList, Node* node, int32_t n) {
    list.Reserve(n, n, n);  // capacity, grid width, grid height
    list.Clear();
    { constList.Empty() } -> std::same_as<bool>;
    { constList.Full() } -> std::same_as<bool>;
    { constList.Size() } -> std::same_as<int32_t>;
    { list.PushStart(node) } -> std::same_as<bool>;
    { list.PopBest() } -> std::same_as<Node*>;
    { constList.PeekBest() } -> std::same_as<const Node*>;
    { constList.Find(n, n) } -> std::same_as<int32_t>;  // a position, or -1
    list.PrefetchCell(n, n);
    { constList.At(n) } -> std::same_as<Node*>;
    { list.Insert(node) } -> std::same_as<bool>;
    { list.Reinsert(n) } -> std::same_as<bool>;
};

}  // namespace corvid
