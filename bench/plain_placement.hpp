// The plain reference of the first-press placement, on the plain fill's board (its byte grids
// of mines and of neighbour counts): n mines on cells drawn uniformly, never in the 5 x 5
// block of the pressed cell, then every cell's count of mines in its 3 x 3 block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "plain_fill.hpp"

namespace vornisk::bench {

// Places n mines on the board's mine grid for a press on (px, py) and counts them into its
// count grid; n must leave at least half the cells outside the press block free. `sums` is a
// row of scratch. Returns the mines placed.
inline int plain_place(PlainBoard& b, std::vector<std::uint8_t>& sums, std::mt19937_64& random, int n, int px, int py)
{
    const int w = b.width;
    const int h = b.height;
    sums.resize(static_cast<std::size_t>(w));
    std::fill(b.mine.begin(), b.mine.end(), 0);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(b.cells()) - 1);
    for (int placed = 0; placed < n;) {
        const int cell = pick(random);
        const int x = cell % w;
        const int y = cell / w;
        const bool inBlock = x >= px - 2 && x <= px + 2 && y >= py - 2 && y <= py + 2;
        if (!inBlock && b.mine[static_cast<std::size_t>(cell)] == 0) {
            b.mine[static_cast<std::size_t>(cell)] = 1;
            ++placed;
        }
    }
    // Column sums of three rows, then three columns of them.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* here = b.mine.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            sums[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(here[x] + (y > 0 ? here[x - w] : 0) + (y + 1 < h ? here[x + w] : 0));
        }
        std::uint8_t* out = b.near.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<std::uint8_t>(sums[static_cast<std::size_t>(x)] + (x > 0 ? sums[static_cast<std::size_t>(x - 1)] : 0) +
                                               (x + 1 < w ? sums[static_cast<std::size_t>(x + 1)] : 0));
        }
    }
    return n;
}

} // namespace vornisk::bench
