// The plain reference of the first-press placement: a byte grid of mines and one of
// neighbour counts; n mines on cells drawn uniformly, never in the 5 x 5 block of the pressed
// cell, then every cell's count of mines in its 3 x 3 block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace vornisk::bench {

struct PlainMines {
    PlainMines(int w, int h) : width(w), height(h), mine(cells(), 0), near(cells(), 0), sums(static_cast<std::size_t>(w), 0) {}
    std::size_t cells() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

    int width;
    int height;
    std::vector<std::uint8_t> mine;
    std::vector<std::uint8_t> near;
    std::vector<std::uint8_t> sums;
};

// Places n mines for a press on (px, py); n must leave at least half the cells outside the
// press block free. Returns the mines placed.
inline int plain_place(PlainMines& b, std::mt19937_64& random, int n, int px, int py)
{
    const int w = b.width;
    const int h = b.height;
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
            b.sums[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(here[x] + (y > 0 ? here[x - w] : 0) + (y + 1 < h ? here[x + w] : 0));
        }
        std::uint8_t* out = b.near.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<std::uint8_t>(b.sums[static_cast<std::size_t>(x)] + (x > 0 ? b.sums[static_cast<std::size_t>(x - 1)] : 0) +
                                               (x + 1 < w ? b.sums[static_cast<std::size_t>(x + 1)] : 0));
        }
    }
    return n;
}

} // namespace vornisk::bench
