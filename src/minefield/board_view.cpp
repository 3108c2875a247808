// What the player sees of the grid controller's board.
#include "minefield/board_view.hpp"

#include "minefield/grid_control.hpp"

namespace vornisk {

// Takes a snapshot of the controller's grids, returned by value: every cell starts as covered,
// then one row-by-row pass overwrites the uncovered and flagged ones, and trustFlags stays false.
BoardView board_view_of(const oGridControl& g)
{
    BoardView view;
    view.width = g.gridWidth;
    view.height = g.gridHeight;
    view.mines = g.gridMines;
    view.cells.assign(static_cast<std::size_t>(cells_of(g)), viewCovered);
    const bool placed = g.firstPress == 0;
    for (int y = 0; y < g.gridHeight; ++y) {
        for (int x = 0; x < g.gridWidth; ++x) {
            std::int8_t& cell = view.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.gridWidth) +
                                           static_cast<std::size_t>(x)];
            // Uncovered outranks flagged, so a cell with both shows its number; while firstPress
            // is set clearedGrid is ignored, yet flags still show.
            if (placed && g.clearedGrid.get(x, y) != 0) {
                cell = static_cast<std::int8_t>(g.nearGrid.get(x, y));
            } else if (g.flagGrid.get(x, y) != 0) {
                cell = viewFlagged;
            }
        }
    }
    return view;
}

} // namespace vornisk
