// corvid-path-bench: what a grid route costs. Random n × n maps (20 % of the cells blocked,
// the others costing 1..255), routes from corner to corner at heuristic weights 0.5 and 1,
// for n = 64, 256, 512 and 1024. Three planners run on the same maps in the same run:
//   - FindGridRoute, the command a program calls (set-up and route writing included);
//   - the planner over its reference open list (the sorted deque), up to 512 × 512;
//   - Boost.Graph's astar_search on a directed grid graph (compressed sparse rows) with the
//     same cell costs (entering a cell costs its value over the largest, plus 1) and the
//     Manhattan heuristic. Weight 0.5 orders by g + h, as plain A*; weight 1 orders by h
//     alone, which Boost's g + h ordering approaches with h scaled by 10^7. Its graph is
//     built from each map outside the timing; its property maps are made in each route.
// Both are built here with the same compiler flags (the build type's), ours in the runtime
// library. Each runs once untimed on a map, then three times timed, the two taking turns.
// Reported per route: the median processor time in milliseconds and the mean nodes expanded
// (the reference list runs once per map, untimed beforehand).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <vector>

#include <malloc.h>

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include "corvid/core.h"
#include "corvid/path.h"
#include "path/astar_planner.h"

using namespace corvid;

namespace {

// Keeps the walked route alive so the compiler cannot drop the walk.
volatile size_t g_routeSteps = 0;

constexpr double kBlockedShare = 0.2;
constexpr int32_t kReferenceLargestSide = 512;

struct MapCase {
    int32_t side;
    int maps;  // random maps measured at this size
};

// Route times and node counts of one planner over the maps of one size and weight.
struct Timing {
    std::vector<double> milliseconds;
    double expanded = 0;
    int routes = 0;
    void AddTime(double ms) { milliseconds.push_back(ms); }
    void AddNodes(double nodes) {
        expanded += nodes;
        ++routes;
    }
    // The median route time: a busy machine now and then stalls a single run for much longer
    // than the run itself, which a mean would take in.
    double MedianMs() const {
        if (milliseconds.empty()) return 0;
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
};

// Timed runs of each planner per map, after one untimed run each.
constexpr int kTimedRounds = 3;

// The thread's processor time in milliseconds: the machines this runs on are often busy
// with other work, which wall-clock time would count against whichever planner it hit.
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// True when the far corner can be reached from the near one over open cells.
bool CornersJoined(const std::vector<double>& values, int32_t side) {
    std::vector<char> seen(values.size(), 0);
    std::vector<int32_t> pending = {0};
    seen[0] = 1;
    while (!pending.empty()) {
        const int32_t cell = pending.back();
        pending.pop_back();
        const int32_t x = cell % side, y = cell / side;
        for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= side || ny >= side) continue;
            const int32_t next = ny * side + nx;
            if (seen[next] || values[next] <= 0) continue;
            seen[next] = 1;
            pending.push_back(next);
        }
    }
    return seen.back() != 0;
}

// A map whose corners are joined by some route: timing maps without one would measure how
// a search exhausts the corner's enclosure rather than how it finds a route.
std::vector<double> RandomMap(int32_t side, std::mt19937& random) {
    std::bernoulli_distribution blocked(kBlockedShare);
    std::uniform_int_distribution<int> cost(1, 255);
    std::vector<double> values(static_cast<size_t>(side) * side);
    do {
        for (double& value : values) value = blocked(random) ? 0 : cost(random);
        values.front() = values.back() = 1;  // the corners the routes join
    } while (!CornersJoined(values, side));
    return values;
}

// Boost's search over a directed grid graph: an edge from each cell to each open straight
// neighbour, weighted by the cost of entering it (directed, because an undirected graph
// would let Boost relax each edge backwards at the forward cost). The graph is built from
// each map outside the timing; the property maps a search works in are made by each route,
// as our command makes its own.
class BoostRoute {
public:
    explicit BoostRoute(int32_t side) : side_(side) {}

    void BuildGraph(const std::vector<double>& enteringCost) {
        std::vector<std::pair<size_t, size_t>> edges;
        std::vector<EdgeCost> costs;
        for (int32_t y = 0; y < side_; ++y) {
            for (int32_t x = 0; x < side_; ++x) {
                for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}}) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= side_ || ny >= side_) continue;
                    const size_t target = static_cast<size_t>(ny) * side_ + nx;
                    if (!std::isfinite(enteringCost[target])) continue;
                    edges.emplace_back(static_cast<size_t>(y) * side_ + x, target);
                    costs.push_back({enteringCost[target]});
                }
            }
        }
        graph_ = Graph(boost::edges_are_sorted, edges.begin(), edges.end(), costs.begin(),
                       static_cast<size_t>(side_) * side_);
    }

    // Runs one search; returns the route cost (infinite without a route) and counts expansions.
    double Run(double heuristicScale, long& expanded) {
        const size_t cells = static_cast<size_t>(side_) * side_;
        std::vector<Vertex> predecessor(cells);
        std::vector<double> distance(cells);
        std::vector<double> rank(cells);
        std::vector<boost::default_color_type> colour(cells);
        const auto index = get(boost::vertex_index, graph_);
        const Vertex start = 0;
        const Vertex goal = static_cast<Vertex>(side_) * side_ - 1;
        Heuristic heuristic(side_, goal, heuristicScale);
        GoalVisitor visitor(goal, expanded);
        expanded = 0;
        try {
            boost::astar_search(graph_, start, heuristic,
                                boost::weight_map(get(&EdgeCost::cost, graph_))
                                    .predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                                    .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                                    .rank_map(boost::make_iterator_property_map(rank.begin(), index))
                                    .color_map(boost::make_iterator_property_map(colour.begin(), index))
                                    .visitor(visitor));
        } catch (const GoalReached&) {
            // Walk the route back as the command does when it writes its array.
            size_t steps = 0;
            for (Vertex at = goal; at != start && steps < predecessor.size(); at = predecessor[at]) ++steps;
            g_routeSteps = steps;
            return distance[goal];
        }
        return std::numeric_limits<double>::infinity();
    }

private:
    struct EdgeCost {
        double cost;
    };
    using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
    using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

    struct GoalReached {};
    class Heuristic : public boost::astar_heuristic<Graph, double> {
    public:
        Heuristic(int32_t side, Vertex goal, double scale)
            : side_(side), goalX_(static_cast<int64_t>(goal % side)), goalY_(static_cast<int64_t>(goal / side)),
              scale_(scale) {}
        double operator()(Vertex v) const {
            const int64_t x = static_cast<int64_t>(v % side_), y = static_cast<int64_t>(v / side_);
            return scale_ * static_cast<double>(std::abs(goalX_ - x) + std::abs(goalY_ - y));
        }

    private:
        size_t side_;
        int64_t goalX_, goalY_;
        double scale_;
    };
    class GoalVisitor : public boost::default_astar_visitor {
    public:
        GoalVisitor(Vertex goal, long& expanded) : goal_(goal), expanded_(&expanded) {}
        void examine_vertex(Vertex v, const Graph&) {
            ++*expanded_;
            if (v == goal_) throw GoalReached{};
        }

    private:
        Vertex goal_;
        long* expanded_;
    };

    int32_t side_;
    Graph graph_;
};

std::vector<double> EnteringCosts(const std::vector<double>& values) {
    const double largest = *std::max_element(values.begin(), values.end());
    std::vector<double> costs(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        costs[i] = values[i] > 0 ? static_cast<double>(static_cast<float>(values[i]) / static_cast<float>(largest) + 1.0f)
                                 : std::numeric_limits<double>::infinity();
    }
    return costs;
}

template <typename OpenList>
long ExpandedBy(const std::vector<double>& values, int32_t side, float weight, float& cost) {
    PlannerParams params{};
    params.goalX = side - 1;
    params.goalY = side - 1;
    params.DiagonalCost = 1;
    params.closedSetBits = 20;
    params.weight = weight;
    params.width = side;
    params.height = side;
    params.values = values.data();
    AStarPlanner<OpenList> planner;
    planner.Setup(params);
    planner.BeginSearch();
    planner.Search();
    cost = planner.PathCost();
    return static_cast<long>(planner.NodesExpanded());
}

}  // namespace

// Arguments: "--no-reference" leaves the slow reference list out; a number measures that map
// size alone.
int main(int argc, char** argv) {
    // Both planners allocate per route. By its own rules the C allocator sometimes keeps a
    // freed block and sometimes gives it back to the system, which costs the next route a
    // page fault per page; which it does depends on what the other planner allocated before.
    // Told to keep all it gets, it makes neither pay for the other's history.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    bool withReference = true;
    int32_t onlySide = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-reference") == 0) {
            withReference = false;
        } else {
            onlySide = std::atoi(argv[i]);
        }
    }
    const MapCase cases[] = {{64, 200}, {256, 30}, {512, 10}, {1024, 4}};
    std::printf("%-6s %-6s | %-22s | %-22s | %-22s | %s\n", "map", "weight", "FindGridRoute ms/nodes",
                "reference list ms/nodes", "Boost astar ms/nodes", "Boost / ours");
    for (const MapCase& mapCase : cases) {
        const int32_t side = mapCase.side;
        if (onlySide != 0 && side != onlySide) continue;
        BoostRoute boostRoute(side);
        for (double weight : {0.5, 1.0}) {
            std::mt19937 random(static_cast<uint32_t>(side));
            Timing ours, reference, boost;
            int noRoute = 0;
            double worstCostGap = 0;
            for (int map = 0; map < mapCase.maps; ++map) {
                const std::vector<double> values = RandomMap(side, random);
                VarArray<double> costMap;
                ArrayDim(costMap, side, side);
                std::copy(values.begin(), values.end(), costMap.elements);
                boostRoute.BuildGraph(EnteringCosts(values));

                // Each planner runs once untimed first, so that both start from warm caches
                // (the map, the graph, memory the allocator or the planner kept from the last
                // map), as a program planning over its map again and again would; then they
                // take turns, the first of each round changing from round to round, so that
                // whatever else the machine does weighs on both alike.
                VarArray<int32_t> route;
                const double heuristicScale = weight < 1.0 ? weight / (1.0 - weight) : 1e7;
                long boostExpanded = 0;
                const int32_t points = FindGridRoute(costMap, route, weight, 0, 0, side - 1, side - 1);
                const double boostCost = boostRoute.Run(heuristicScale, boostExpanded);
                for (int round = 0; round < kTimedRounds; ++round) {
                    for (int turn = 0; turn < 2; ++turn) {
                        const double started = CpuMs();
                        if ((turn + round + map) % 2 == 0) {
                            FindGridRoute(costMap, route, weight, 0, 0, side - 1, side - 1);
                            ours.AddTime(CpuMs() - started);
                        } else {
                            boostRoute.Run(heuristicScale, boostExpanded);
                            boost.AddTime(CpuMs() - started);
                        }
                    }
                }
                float ourCost = 0;
                ours.AddNodes(static_cast<double>(ExpandedBy<HeapOpenList>(values, side, float(weight), ourCost)));
                boost.AddNodes(static_cast<double>(boostExpanded));
                if (points == 0) ++noRoute;

                if (withReference && side <= kReferenceLargestSide) {
                    float referenceCost = 0;
                    const double started = CpuMs();
                    const long expanded = ExpandedBy<DequeOpenList>(values, side, float(weight), referenceCost);
                    reference.AddTime(CpuMs() - started);
                    reference.AddNodes(static_cast<double>(expanded));
                    if (referenceCost != ourCost) std::printf("  the reference list found another route!\n");
                }

                if (weight < 1.0 && points > 0) {
                    worstCostGap = std::max(worstCostGap, std::abs(boostCost - ourCost) / boostCost);
                }
            }
            const auto cell = [](const Timing& timing) {
                static char text[4][64];
                static int next = 0;
                char* out = text[next++ % 4];
                if (timing.routes == 0) {
                    std::snprintf(out, 64, "%22s", "-");
                } else {
                    std::snprintf(out, 64, "%10.3f %11.0f", timing.MedianMs(), timing.expanded / timing.routes);
                }
                return out;
            };
            std::printf("%4d^2 %-6.1f | %s | %s | %s | %5.2f", side, weight, cell(ours), cell(reference), cell(boost),
                        boost.MedianMs() / ours.MedianMs());
            if (weight < 1.0) std::printf("   (route cost vs Boost: worst gap %.1e)", worstCostGap);
            if (noRoute > 0) std::printf("   %d of %d maps without a route", noRoute, mapCase.maps);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
