// Random cost maps for the route tests: a share of blocked cells and the open ones drawn
// from a few cost levels (few levels make many equal keys, which is where expansion order is
// decided by the tie rule).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "corvid/core.h"

namespace corvid::testing {

struct Cell {
    int32_t x;
    int32_t y;
    bool operator==(const Cell&) const = default;
};

// width × height values, x fastest; blocked cells are 0 or negative, open ones 1..costLevels.
inline std::vector<double> RandomCostValues(int32_t width, int32_t height, double blockedShare, int32_t costLevels,
                                            std::mt19937& random) {
    std::bernoulli_distribution blocked(blockedShare);
    std::uniform_int_distribution<int32_t> level(1, costLevels);
    std::uniform_int_distribution<int32_t> blockedValue(-3, 0);
    std::vector<double> values(static_cast<size_t>(width) * height);
    for (double& value : values) value = blocked(random) ? blockedValue(random) : level(random);
    return values;
}

template <ArrayNumber T>
VarArray<T> MapArray(int32_t width, int32_t height, const std::vector<double>& values) {
    VarArray<T> map;
    ArrayDim(map, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) ArrayAt(map, x, y) = static_cast<T>(values[size_t(y) * width + x]);
    return map;
}

inline Cell RandomCell(int32_t width, int32_t height, std::mt19937& random) {
    return {std::uniform_int_distribution<int32_t>(0, width - 1)(random),
            std::uniform_int_distribution<int32_t>(0, height - 1)(random)};
}

}  // namespace corvid::testing
