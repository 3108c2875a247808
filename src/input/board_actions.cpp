// The actions of a press on the board.
#include "input/board_actions.hpp"

#include <cstddef>

#include "core/globals.hpp"
#include "input/board_gestures.hpp"
#include "input/pointer_tracker.hpp"
#include "look/sound.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
enum class Cleared { flagged, uncovered, already };

// The clear action's share that the pointer and the keys have in common: a pending reset is
// finished, a flagged cell is left alone, the first uncover places the mines.
Cleared clear_at(oGridControl& g, int x, int y)
{
    if (g.resetting) {
        scr_reset_grid(g);
    }
    if (g.flagGrid.get(x, y) != 0) {
        return Cleared::flagged;
    }
    if (g.firstPress) {
        scr_grid_mines_from_press(g, x, y);
        // Flags placed before the first uncover count from now on.
        g.minesLeft -= g.flagGrid.region_sum(0, 0, g.gridWidth - 1, g.gridHeight - 1);
        g.firstPress = 0;
    }
    if (g.clearedGrid.get(x, y) != 0) {
        return Cleared::already;
    }
    scr_clear_place(g, x, y);
    return Cleared::uncovered;
}

// The end waves start from the middle of a cell a key acted on.
void press_at_cell(oGridControl& g, int x, int y)
{
    g.finalPressX = 100 + 160.0 * x;
    g.finalPressY = 100 + 160.0 * y;
}
} // namespace

void scr_execute_clear(oGridControl& g, int x, int y, int slot)
{
    const Cleared cleared = clear_at(g, x, y);
    if (cleared == Cleared::flagged) {
        return;
    }
    if (cleared == Cleared::uncovered) {
        const oInput* input = g.inputController.get();
        if (input != nullptr && slot >= 0 && slot < pointerSlots) {
            const auto i = static_cast<std::size_t>(slot);
            // With switched controls the uncover comes from a long press that is still held.
            g.finalPressX = global.switchedControls ? input->touchX[i] : input->touchReleaseX[i];
            g.finalPressY = global.switchedControls ? input->touchY[i] : input->touchReleaseY[i];
        }
    }
    if (global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

void scr_key_clear(oGridControl& g, int x, int y)
{
    if (clear_at(g, x, y) == Cleared::uncovered) {
        press_at_cell(g, x, y);
    }
}

bool scr_key_chord(oGridControl& g, int x, int y)
{
    if (g.resetting || g.clearedGrid.get(x, y) == 0 || !scr_chord_flags_match(g, x, y)) {
        return false;
    }
    scr_clear_near(g, x, y);
    press_at_cell(g, x, y);
    return true;
}

void scr_execute_flag(oGridControl& g, int x, int y, int /*slot*/)
{
    scr_flag_cell(g, x, y);
    if (!global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

} // namespace vornisk
