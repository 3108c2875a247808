// Grid labels.
#include "minefield/grid_label.hpp"

#include <algorithm>

#include "minefield/grid_control.hpp"

namespace vornisk {

std::string scr_format_gridstring(int width, int height, int mines)
{
    return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(mines) + "*";
}

std::string scr_format_gridstring_unordered(int a, int b, int mines)
{
    // Sorting the sides gives 30 by 16 and 16 by 30 with 99 mines the same text, "16x30 99*".
    return scr_format_gridstring(std::min(a, b), std::max(a, b), mines);
}

std::string scr_record_key(int a, int b, int mines, bool noGuess)
{
    std::string key = scr_format_gridstring_unordered(a, b, mines);
    if (noGuess) {
        // Appended after the whole label, so the two kinds of board never share a key at equal
        // size and mine count.
        key += noGuessRecordMark;
    }
    return key;
}

std::string scr_board_record_key(const oGridControl& g)
{
    return scr_record_key(g.gridWidth, g.gridHeight, g.gridMines, g.noGuessBoard != 0);
}

} // namespace vornisk
