// The plain reference of the instant fill: a board of three bytes a cell (mine, neighbour
// count, open) and a first-in first-out queue of cell indices, opening a pressed cell and,
// when it counts no mine, the whole empty region around it with its border of numbers,
// each 3 x 3 block visited column by column as the game does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornisk::bench {

struct PlainBoard {
    PlainBoard(int w, int h)
        : width(w), height(h), mine(cells(), 0), near(cells(), 0), open(cells(), 0)
    {
    }
    std::size_t cells() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

    int width;
    int height;
    std::vector<std::uint8_t> mine;
    std::vector<std::uint8_t> near;
    std::vector<std::uint8_t> open;
};

// Opens (x, y) and the region it starts; returns the cells opened. `queue` is emptied first
// and keeps its storage.
inline int plain_fill(PlainBoard& b, std::vector<std::int32_t>& queue, int x, int y)
{
    const int w = b.width;
    queue.clear();
    int opened = 0;
    const auto open = [&](int i) {
        b.open[static_cast<std::size_t>(i)] = 1;
        ++opened;
        if (b.mine[static_cast<std::size_t>(i)] == 0 && b.near[static_cast<std::size_t>(i)] == 0) {
            queue.push_back(i);
        }
    };
    open(y * w + x);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        const int cx = at % w;
        const int cy = at / w;
        const int y1 = std::max(cy - 1, 0);
        const int y2 = std::min(cy + 1, b.height - 1);
        for (int i = std::max(cx - 1, 0); i <= std::min(cx + 1, w - 1); ++i) {
            for (int j = y1; j <= y2; ++j) {
                const int cell = j * w + i;
                if (b.open[static_cast<std::size_t>(cell)] == 0) {
                    open(cell);
                }
            }
        }
    }
    return opened;
}

} // namespace vornisk::bench
