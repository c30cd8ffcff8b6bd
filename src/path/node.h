// Node: one visited cell of a route search. Every node lives in the planner's pool and sits
// either in the open list or in the closed set, never in both.
#pragma once

#include <cstdint>

namespace corvid {

struct Node {
    Node* parent;      // the node this cell was reached from; null for the start
    int32_t x;
    int32_t y;
    float f;           // the ordering key in the open list
    float g;           // cost of the best known way from the start
    Node* bucketLink;  // next node in the same closed-set bucket
};

}  // namespace corvid
