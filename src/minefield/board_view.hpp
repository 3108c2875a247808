// The board as the player sees it: covered cells, flags and the numbers of uncovered cells.
#pragma once

#include <cstdint>
#include <vector>

namespace vornisk {

class oGridControl;

inline constexpr std::int8_t viewCovered = -1;
inline constexpr std::int8_t viewFlagged = -2;

struct BoardView {
    int width = 0;
    int height = 0;
    // Mines on the whole board, flagged or not: the count the player is told.
    int mines = 0;
    // Row by row (index y * width + x): viewCovered, viewFlagged, or the number 0..8 of an
    // uncovered cell.
    std::vector<std::int8_t> cells;
    // The player's flags may be wrong, so by default a flag is a covered cell like any other;
    // with trustFlags every flag is taken as a mine.
    bool trustFlags = false;

    int cell_count() const { return width * height; }
};

// The current board of the grid controller; before the first press every cell is covered.
BoardView board_view_of(const oGridControl& g);

} // namespace vornisk
