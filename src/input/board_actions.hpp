// The two actions of a press on the board: uncover and flag, with what they take from the
// pointer (the end wave's origin) and the phone's vibration.
#pragma once

namespace vornisk {

class oGridControl;

// Uncovers (x, y) unless it is flagged; the first press places the mines first. `slot` is
// the pointer that pressed (its position starts the end wave), or -1 for none.
void scr_execute_clear(oGridControl& g, int x, int y, int slot);
// With "No Guessing" on, the first press waits for its board (minefield/board_generation):
// it is ignored, as every other press and flag, until the board is in place, and then made
// here on the cell first pressed.
void scr_execute_pending_clear(oGridControl& g);
// Toggles the flag of (x, y).
void scr_execute_flag(oGridControl& g, int x, int y, int slot);

} // namespace vornisk
