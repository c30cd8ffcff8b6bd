// Corvid path finding: routes over a grid of cell costs. A program hands a two-dimensional
// cost map (first index x, second y), a start and a goal cell and a heuristic weight, and
// gets the route cell by cell in a two-dimensional array: row 0 is the start, the last row
// the goal, column 0 holds x and column 1 holds y. Steps go to the four straight neighbours.
//
// A cell costing 0 or less is blocked; the others act only through their ratio to the
// largest cost. The weight (clamped to 0..1) moves the search from cheapest route (0)
// through plain A* (0.5) to heading straight for the goal (1). Above 0.5 a cell already
// finished is opened again whenever a cheaper way into it turns up, so on a large map whose
// goal cannot be reached a weight near 1 can search for a long time (a walled-off goal on
// 300 x 300 cells: about half a minute at weight 1); such maps are best asked with 0.5.
//
// Every form returns the number of route points. Start or goal off the map, start equal to
// goal, a map of fewer than two dimensions or without a positive cost: 0, and the route
// array is left as it was. No route: 0, and the route array is emptied.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// The route over a number map, into an integer array.
int32_t FindGridRoute(const VarArray<double>& costMap, VarArray<int32_t>& route, double weight, int32_t startX,
                      int32_t startY, int32_t goalX, int32_t goalY);
// The route over a number map, into a number array.
int32_t FindGridRouteNumbers(const VarArray<double>& costMap, VarArray<double>& route, double weight,
                             int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);
// The route over an integer map, into an integer array.
int32_t FindGridRouteIntMap(const VarArray<int32_t>& costMap, VarArray<int32_t>& route, double weight,
                            int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);

}  // namespace corvid
