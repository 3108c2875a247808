// First-press mine placement: the pressed cell and, room permitting, its 5 x 5 block stay free.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/log.hpp"
#include "core/random.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// Uniform cell indices. The draw is the slowest part of a placement, so while the square of
// the cell count fits the draw's range, one draw gives two independent indices.
class CellPicker {
public:
    explicit CellPicker(int cells) : cells_(cells), paired_(cells > 0 && cells <= 46340) {}
    int next()
    {
        if (!paired_) {
            return random_irange(0, cells_ - 1);
        }
        if (spare_ >= 0) {
            return std::exchange(spare_, -1);
        }
        const int draw = random_irange(0, cells_ * cells_ - 1);
        spare_ = draw % cells_;
        return draw / cells_;
    }

private:
    int cells_;
    bool paired_;
    int spare_ = -1;
};
} // namespace

void scr_grid_place_random_mines(oGridControl& g, int n)
{
    const int cells = cells_of(g);
    // Above half the cells the free cells are placed instead, so no pick ever has to look
    // for one of fewer than half the cells.
    const bool inverted = static_cast<double>(n) / cells > 0.5;
    int count = inverted ? cells - n : n;
    std::uint8_t* mines = g.mineGrid.values().data();
    // A uniform cell index is the same choice as its column and row drawn apart.
    CellPicker picker(cells);
    while (count > 0) {
        std::uint8_t& cell = mines[picker.next()];
        if (cell == 0) {
            cell = 1;
            --count;
        }
    }
    if (inverted) {
        for (std::uint8_t& cell : g.mineGrid.values()) {
            cell = cell != 0 ? 0 : 1;
        }
    }
}

namespace {
struct Block {
    int x1, y1, x2, y2;
    int cells() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
};

int block_mines(const oGridControl& g, const Block& b)
{
    return static_cast<int>(g.mineGrid.region_sum(b.x1, b.y1, b.x2, b.y2));
}

void set_block(oGridControl& g, const Block& b, std::uint8_t value)
{
    for (int x = b.x1; x <= b.x2; ++x) {
        for (int y = b.y1; y <= b.y2; ++y) {
            g.mineGrid.set(x, y, value);
        }
    }
}

// Moves the mines of the press block onto random free cells outside it; what finds no room
// goes back into the block, never onto the pressed cell unless every cell is a mine.
void relocate_from_block(oGridControl& g, const Block& b, int px, int py)
{
    // Row by row rather than column by column: the list is shuffled, so its order does not
    // matter, and rows follow the grid's memory. Appended without a branch on the mine.
    std::vector<CellEntry> outside(static_cast<std::size_t>(cells_of(g)));
    std::size_t freeCount = 0;
    const std::uint8_t* mines = g.mineGrid.values().data();
    CellEntry* list = outside.data();
    const int bx1 = b.x1;
    const int bx2 = b.x2;
    for (int y = 0; y < g.gridHeight; ++y) {
        const bool rowInBlock = y >= b.y1 && y <= b.y2;
        for (int x = 0; x < g.gridWidth; ++x, ++mines) {
            list[freeCount] = {x, y};
            freeCount += static_cast<std::size_t>((*mines == 0) & !(rowInBlock & (x >= bx1) & (x <= bx2)));
        }
    }
    outside.resize(freeCount);
    // Only the first k cells of the shuffled list are used, so only they are shuffled into
    // place: the same uniform choice as a whole shuffle, with a draw per mine moved rather
    // than per free cell.
    int k = block_mines(g, b);
    for (std::size_t i = 0; i < outside.size() && k > 0; ++i) {
        const auto j = static_cast<std::size_t>(random_irange(static_cast<int>(i), static_cast<int>(outside.size() - 1)));
        std::swap(outside[i], outside[j]);
        g.mineGrid.set(outside[i].x, outside[i].y, 1);
        --k;
    }
    if (k == 0) {
        set_block(g, b, 0);
        return;
    }
    if (k >= b.cells()) {
        set_block(g, b, 1);
        return;
    }
    set_block(g, b, 0);
    // One line for the whole refill: a line per mine put back floods the log on a crowded board.
    log("Put back ", k, " mines inside the press block");
    while (k > 0) {
        const int x = random_irange(b.x1, b.x2);
        const int y = random_irange(b.y1, b.y2);
        if ((x != px || y != py) && g.mineGrid.get(x, y) == 0) {
            g.mineGrid.set(x, y, 1);
            --k;
        }
    }
}
} // namespace

namespace {
// The counters and numbers of the mines now on the board.
void recount_placed(oGridControl& g)
{
    const auto& mines = g.mineGrid.values();
    const int placed = static_cast<int>(mines.size() - static_cast<std::size_t>(std::count(mines.begin(), mines.end(), 0)));
    g.minesLeft = placed;
    g.gridMines = placed;
    g.leftToClear = cells_of(g) - placed;
    scr_calculate_grid_near(g);
}
} // namespace

bool scr_grid_take_mines(oGridControl& g, const std::vector<std::uint8_t>& mines)
{
    if (mines.size() != g.mineGrid.values().size()) {
        log("A mine grid of ", mines.size(), " cells does not fit the board's ", g.mineGrid.values().size());
        return false;
    }
    std::transform(mines.begin(), mines.end(), g.mineGrid.values().begin(),
                   [](std::uint8_t m) { return static_cast<std::uint8_t>(m != 0 ? 1 : 0); });
    recount_placed(g);
    return true;
}

void scr_grid_mines_from_press(oGridControl& g, int px, int py)
{
    const Block block{std::max(px - 2, 0), std::max(py - 2, 0), std::min(px + 2, g.gridWidth - 1),
                      std::min(py + 2, g.gridHeight - 1)};
    const std::int64_t startUs = platform().clock->now_us();
    const int cells = cells_of(g);

    bool relocate = true;
    if (g.gridMines < cells - 9) {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            g.mineGrid.clear();
            scr_grid_place_random_mines(g, g.gridMines);
            // The third placement is not tested: the relocation step frees its block.
            if (attempt < 3 && block_mines(g, block) == 0) {
                relocate = false;
                break;
            }
        }
    } else {
        g.mineGrid.clear();
        scr_grid_place_random_mines(g, g.gridMines);
    }
    if (relocate) {
        relocate_from_block(g, block, px, py);
    }
    recount_placed(g);

    const double elapsedMs = static_cast<double>(platform().clock->now_us() - startUs) / 1000;
    log("Calculated the grid in ", elapsedMs, " ms");
}

} // namespace vornisk
