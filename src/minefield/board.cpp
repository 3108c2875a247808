// The board: coordinates, neighbour counts, creating and resizing the grids, the reset.
#include <algorithm>
#include <cmath>
#include <vector>

#include "minefield/byte_words.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
int world_to_cell(double v)
{
    // Clamped first so that any world position maps to a whole number off the board. The
    // clamp passes NaN through, which would round to some cell of the board.
    if (std::isnan(v)) {
        return -1;
    }
    const double cell = std::clamp((v - 100) / 160, -1e9, 1e9);
    return static_cast<int>(std::lround(cell));
}

template <class F>
void for_each_grid(oGridControl& g, F&& f)
{
    f(g.mineGrid);
    f(g.clearedGrid);
    f(g.flagGrid);
    f(g.nearGrid);
    f(g.aboutToClearGrid);
    f(g.flagEaseGrid);
    f(g.removeEaseGrid);
    f(g.mineEaseGrid);
    f(g.previewEaseGrid);
    f(g.aboutToResetGrid);
}
} // namespace

int coord_to_grid_x(double v)
{
    return world_to_cell(v);
}

int coord_to_grid_y(double v)
{
    return world_to_cell(v);
}

bool inside_grid(const oGridControl& g, int x, int y)
{
    return x >= 0 && y >= 0 && x < g.gridWidth && y < g.gridHeight;
}

int cells_of(const oGridControl& g)
{
    return g.gridWidth * g.gridHeight;
}

bool game_in_progress(const oGridControl& g)
{
    return g.lost == 0 && g.won == 0 && g.resetting == 0 && g.firstPress == 0;
}

using byte_words::load8;
using byte_words::nonzero8;
using byte_words::packed;
using byte_words::store8;

// Eight cells at a time where the word's bytes are the cells in order; the rest one by one.
// Counts never exceed 9, so no byte carries into the next.
void scr_calculate_grid_near(oGridControl& g)
{
    const int w = g.mineGrid.width();
    const int h = g.mineGrid.height();
    if (w == 0 || h == 0) {
        return;
    }
    const std::uint8_t* mines = g.mineGrid.values().data();
    std::uint8_t* near = g.nearGrid.values().data();
    // Column sums of the three rows, then each cell's count from its three column sums. The
    // scratch holds the sums and a row of zeros standing in for the rows beyond the board.
    const auto width = static_cast<std::size_t>(w);
    g.nearColumnSums.assign(2 * width, 0);
    // Raw pointers: byte stores may alias anything, which would reload a vector's storage.
    std::uint8_t* sums = g.nearColumnSums.data();
    const std::uint8_t* zeros = sums + width;
    const std::size_t words = packed ? width / 8 : 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* here = mines + static_cast<std::size_t>(y) * width;
        const std::uint8_t* above = y > 0 ? here - width : zeros;
        const std::uint8_t* below = y + 1 < h ? here + width : zeros;
        std::uint8_t* out = near + static_cast<std::size_t>(y) * width;

        for (std::size_t i = 0; i < words * 8; i += 8) {
            store8(sums + i, nonzero8(load8(above + i)) + nonzero8(load8(here + i)) + nonzero8(load8(below + i)));
        }
        for (std::size_t x = words * 8; x < width; ++x) {
            sums[x] = static_cast<std::uint8_t>((above[x] != 0) + (here[x] != 0) + (below[x] != 0));
        }

        for (std::size_t i = 0; i < words * 8; i += 8) {
            const std::uint64_t middle = load8(sums + i);
            const std::uint64_t left = (middle << 8) | (i > 0 ? sums[i - 1] : 0);
            const std::uint64_t right = (middle >> 8) | (static_cast<std::uint64_t>(i + 8 < width ? sums[i + 8] : 0) << 56);
            // Mine cells keep their value.
            const std::uint64_t keep = nonzero8(load8(here + i)) * 0xFF;
            store8(out + i, (load8(out + i) & keep) | ((left + middle + right) & ~keep));
        }
        for (std::size_t x = words * 8; x < width; ++x) {
            if (here[x] == 0) {
                const int left = x > 0 ? sums[x - 1] : 0;
                const int right = x + 1 < width ? sums[x + 1] : 0;
                out[x] = static_cast<std::uint8_t>(left + sums[x] + right);
            }
        }
    }
}

void scr_grid_create_grids(oGridControl& g)
{
    for_each_grid(g, [&g](auto& grid) {
        grid.resize(g.gridWidth, g.gridHeight);
        grid.clear();
    });
    g.previewEaseList.clear();
    g.flagEaseList.clear();
    g.removeEaseList.clear();
    g.mineEaseList.clear();
    g.resetEaseList.clear();
    g.updateCellList.clear();
}

void scr_grid_update_size(oGridControl& g)
{
    scr_no_guess_cancel(g);
    g.gridWidth = global.gridWidth;
    g.gridHeight = global.gridHeight;
    g.gridMines = global.mineCount;
    for_each_grid(g, [&g](auto& grid) { grid.resize(g.gridWidth, g.gridHeight); });
    // Entries name cells of the old size; on a smaller board they would lie outside every
    // grid, and the reset that follows keeps the covers and previews still moving.
    g.flagEaseList.clear();
    g.removeEaseList.clear();
    g.mineEaseList.clear();
    g.previewEaseList.clear();
    g.previewUpdateList.clear();
    g.resetEaseList.clear();
    g.updateCellList.clear();
    g.toBeCleared.clear();
    g.fillQueue.clear();
    g.fieldWidth = g.gridWidth * 160.0 + 50;
    g.fieldHeight = g.gridHeight * 160.0 + 50;
    g.minesLeft = g.gridMines;
}

void scr_reset_grid(oGridControl& g)
{
    // A first press still waiting for its board was made on the board that goes now.
    scr_no_guess_cancel(g);
    g.firstPress = 1;
    for_each_grid(g, [](auto& grid) { grid.clear(); });
    g.mineEaseList.clear();
    g.previewEaseList.clear();
    g.resetEaseList.clear();
    g.flagEaseList.clear();
    g.updateCellList.clear();
    // Clears still pending from the old game's wave would open the new board, which has no
    // mines yet, in one sweep and leave a game that can never be won.
    g.toBeCleared.clear();
    g.won = 0;
    g.lost = 0;
    g.resetting = 0;
    g.hideOnReset = 0;
    g.hideOnResetTimer = 0;
    g.wonTimer = 0;
    g.gameplayTime = 0;
    g.importedBoard = 0;
    g.noGuessBoard = 0;
    g.hintUsed = 0;
    g.presses = 0;
    g.pressesUnknown = 0;
    g.hintX = -1;
    g.hintY = -1;
    g.hintTimer = 0;
    g.hintMessageTimer = 0;
    g.hintRequested = 0;
    g.minesLeft = g.gridMines;
    g.updateDrawing = 1;
    g.leftToClear = cells_of(g) - g.gridMines;
}

} // namespace vornisk
