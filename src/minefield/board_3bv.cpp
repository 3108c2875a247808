// The 3BV count: a flood over the empty cells marks every opening with its border, then the
// numbered cells left unmarked count one each.
#include "minefield/board_3bv.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vornisk {

namespace {
// Mines in the 3 x 3 block around each cell (a mine's own value is not read).
std::vector<std::uint8_t> mines_around(const Grid<std::uint8_t>& mines)
{
    const int w = mines.width();
    const int h = mines.height();
    std::vector<std::uint8_t> near(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (mines.get(x, y) == 0) {
                continue;
            }
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j) {
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i) {
                    ++near[mines.index_of(i, j)];
                }
            }
        }
    }
    return near;
}
} // namespace

int board_3bv(const Grid<std::uint8_t>& mines)
{
    const int w = mines.width();
    const int h = mines.height();
    const std::vector<std::uint8_t> near = mines_around(mines);
    std::vector<std::uint8_t> opened(near.size(), 0);
    std::vector<std::size_t> stack;
    const auto empty = [&](int x, int y) { return mines.get(x, y) == 0 && near[mines.index_of(x, y)] == 0; };
    int presses = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!empty(x, y) || opened[mines.index_of(x, y)] != 0) {
                continue;
            }
            // One press opens this empty cell's whole region and the numbers around it.
            ++presses;
            opened[mines.index_of(x, y)] = 1;
            stack.push_back(mines.index_of(x, y));
            while (!stack.empty()) {
                const std::size_t at = stack.back();
                stack.pop_back();
                const int cx = static_cast<int>(at % static_cast<std::size_t>(w));
                const int cy = static_cast<int>(at / static_cast<std::size_t>(w));
                for (int j = std::max(cy - 1, 0); j <= std::min(cy + 1, h - 1); ++j) {
                    for (int i = std::max(cx - 1, 0); i <= std::min(cx + 1, w - 1); ++i) {
                        const std::size_t n = mines.index_of(i, j);
                        if (opened[n] != 0) {
                            continue;
                        }
                        // Beside an empty cell there is no mine: every neighbour opens.
                        opened[n] = 1;
                        if (empty(i, j)) {
                            stack.push_back(n);
                        }
                    }
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (mines.get(x, y) == 0 && opened[mines.index_of(x, y)] == 0) {
                ++presses;
            }
        }
    }
    return presses;
}

} // namespace vornisk
