// The board import: a board from one line of text, rows separated by the letter "n".
//
// One character per cell: "F" a flagged mine, " " an uncovered cell, "M" a mine, anything
// else (or a row too short to reach the cell) a covered safe cell. Row 0 gives the width.
#pragma once

#include <cstddef>
#include <string_view>

#include "persist/reader.hpp"

namespace vornisk {

class oGridControl;

// The longest import text the prompt takes: every board within maxBoardCells written one byte
// a cell, its row separators included (the tallest, one cell wide, needs two bytes a row).
inline constexpr std::size_t maxImportTextBytes = 2 * static_cast<std::size_t>(maxBoardCells);

// Replaces the board by the one the text describes, at once, with the mines already placed;
// the configured size follows it (written with the next settings write). A text without
// rows, with an empty row 0 or with more than maxBoardCells cells is ignored (false, one
// log line). The board's mine total becomes the mines of the text; the configured mine count
// stays. The camera is not moved.
bool scr_external_import(oGridControl& g, std::string_view text);

// F12's answer: the board import, taken only when no game is ending or ended (before the
// first press, or in a game in progress); otherwise one log line says why it was ignored.
bool scr_game_import(oGridControl& g, std::string_view text);

} // namespace vornisk
