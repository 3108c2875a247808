// The actions of a press on the board.
#include "input/board_actions.hpp"

#include <cstddef>

#include "core/globals.hpp"
#include "input/pointer_tracker.hpp"
#include "look/sound.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
// The mines are in place: flags placed before the first uncover count from now on.
void first_press_made(oGridControl& g)
{
    g.minesLeft -= g.flagGrid.region_sum(0, 0, g.gridWidth - 1, g.gridHeight - 1);
    g.firstPress = 0;
}

// Uncovers the pressed cell; the end wave will start at (pressX, pressY) when given.
void uncover_pressed(oGridControl& g, int x, int y, const double* pressX, const double* pressY)
{
    if (g.clearedGrid.get(x, y) != 0) {
        return;
    }
    scr_clear_place(g, x, y);
    if (pressX != nullptr) {
        g.finalPressX = *pressX;
        g.finalPressY = *pressY;
    }
}
} // namespace

void scr_execute_clear(oGridControl& g, int x, int y, int slot)
{
    // The first press still waits for its board: the board takes no other press meanwhile.
    if (g.noGuessPending) {
        return;
    }
    if (g.resetting) {
        scr_reset_grid(g);
    }
    if (g.flagGrid.get(x, y) != 0) {
        return;
    }
    ++g.presses;
    double pressX = 0;
    double pressY = 0;
    bool fromPointer = false;
    const oInput* input = g.inputController.get();
    if (input != nullptr && slot >= 0 && slot < pointerSlots) {
        const auto i = static_cast<std::size_t>(slot);
        // With switched controls the uncover comes from a long press that is still held.
        pressX = global.switchedControls ? input->touchX[i] : input->touchReleaseX[i];
        pressY = global.switchedControls ? input->touchY[i] : input->touchReleaseY[i];
        fromPointer = true;
    }
    if (g.firstPress) {
        if (global.noGuess) {
            // The press completes once its board is made (scr_execute_pending_clear).
            scr_no_guess_start(g, x, y, fromPointer ? pressX : g.finalPressX, fromPointer ? pressY : g.finalPressY);
        } else {
            scr_grid_mines_from_press(g, x, y);
            first_press_made(g);
        }
    }
    if (!g.noGuessPending) {
        uncover_pressed(g, x, y, fromPointer ? &pressX : nullptr, fromPointer ? &pressY : nullptr);
    }
    if (global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

void scr_execute_pending_clear(oGridControl& g)
{
    g.noGuessPending = 0;
    g.generationFailed = 0;
    first_press_made(g);
    uncover_pressed(g, g.pendingPressX, g.pendingPressY, &g.pendingFinalX, &g.pendingFinalY);
}

void scr_execute_flag(oGridControl& g, int x, int y, int /*slot*/)
{
    if (g.noGuessPending) {
        return;
    }
    scr_flag_cell(g, x, y);
    ++g.presses;
    if (!global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

} // namespace vornisk
