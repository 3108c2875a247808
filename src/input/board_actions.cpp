// The actions of a press on the board.
#include "input/board_actions.hpp"

#include <cstddef>

#include "core/globals.hpp"
#include "input/pointer_tracker.hpp"
#include "look/sound.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

void scr_execute_clear(oGridControl& g, int x, int y, int slot)
{
    if (g.resetting) {
        scr_reset_grid(g);
    }
    if (g.flagGrid.get(x, y) != 0) {
        return;
    }
    if (g.firstPress) {
        scr_grid_mines_from_press(g, x, y);
        // Flags placed before the first uncover count from now on.
        g.minesLeft -= g.flagGrid.region_sum(0, 0, g.gridWidth - 1, g.gridHeight - 1);
        g.firstPress = 0;
    }
    if (g.clearedGrid.get(x, y) == 0) {
        scr_clear_place(g, x, y);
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

void scr_execute_flag(oGridControl& g, int x, int y, int /*slot*/)
{
    scr_flag_cell(g, x, y);
    if (!global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

} // namespace vornisk
