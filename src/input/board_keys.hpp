// Keyboard play on the board: the cell cursor, its moves and jumps, uncover, chord and flag
// at the cursor, a new game, zoom about the cursor, and the view that follows the cursor.
// The keys act through the same board actions as the pointer (input/board_actions.hpp).
#pragma once

#include "core/key_bindings.hpp"
#include "minefield/cell_list.hpp"

namespace vornisk {

class oCamera;
class oGridControl;

// What the keys reach on the floors above: the new game, which also leaves the saved game
// and the game-end card. Registered by the floor that wires the game.
struct BoardKeysLinks {
    void (*newGame)(oGridControl& g) = nullptr;
};
void scr_board_keys_links(const BoardKeysLinks& links);

// Every frame while the board is enabled, after the gestures: a moving pointer hides the
// cursor; with locked 1 the frame's board keys act in the order they came; the view
// follows the shown cursor, and its ring eases toward it.
void scr_board_keys(oGridControl& g);

// Where a cursor move or jump of `action` takes the cursor from (x, y): one cell, five
// cells, the row's or column's end (clamped to the board, never wrapping), or the next or
// previous covered, unflagged cell beside an uncovered one in reading order, wrapping round
// the board. (x, y) itself when the action is no move or there is nowhere to go.
CellEntry scr_key_cursor_target(const oGridControl& g, KeyAction action, int x, int y);

// Moves the view toward keeping cell (x, y) and a margin of one cell round it in view,
// by `share` (0 to 1) of the way; the cell itself is always brought fully into view when the
// view can hold it. Then the view's bounds apply. True when the view moved.
bool scr_camera_follow_cell(oCamera& camera, const oGridControl& g, int x, int y, double share);

} // namespace vornisk
