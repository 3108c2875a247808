// The actions of a press on the board.
#include "input/board_actions.hpp"

#include <cstddef>

#include "core/globals.hpp"
#include "input/board_gestures.hpp"
#include "input/pointer_tracker.hpp"
#include "look/sound.hpp"
#include "minefield/board_generation.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
enum class Cleared { waiting, flagged, uncovered, already };

// The mines are in place: flags placed before the first uncover count from now on.
void first_press_made(oGridControl& g)
{
    g.minesLeft -= g.flagGrid.region_sum(0, 0, g.gridWidth - 1, g.gridHeight - 1);
    g.firstPress = 0;
}

// The clear action's share that the pointer and the keys have in common: a pending reset is
// finished, a flagged cell is left alone, the first uncover places the mines. With "No
// Guessing" on, the first uncover starts making its board instead and the board takes no
// press until it is there; (pressX, pressY) is where the end waves will start from.
Cleared clear_at(oGridControl& g, int x, int y, double pressX, double pressY)
{
    if (g.noGuessPending) {
        return Cleared::waiting;
    }
    if (g.resetting) {
        scr_reset_grid(g);
    }
    if (g.flagGrid.get(x, y) != 0) {
        return Cleared::flagged;
    }
    ++g.presses;
    if (g.firstPress) {
        if (global.noGuess) {
            // The press completes once its board is made (scr_execute_pending_clear).
            scr_no_guess_start(g, x, y, pressX, pressY);
            return Cleared::waiting;
        }
        scr_grid_mines_from_press(g, x, y);
        first_press_made(g);
    }
    if (g.clearedGrid.get(x, y) != 0) {
        return Cleared::already;
    }
    scr_clear_place(g, x, y);
    return Cleared::uncovered;
}
} // namespace

void scr_execute_clear(oGridControl& g, int x, int y, int slot)
{
    if (g.noGuessPending) {
        return;
    }
    double pressX = g.finalPressX;
    double pressY = g.finalPressY;
    const oInput* input = g.inputController.get();
    const bool fromPointer = input != nullptr && slot >= 0 && slot < pointerSlots;
    if (fromPointer) {
        const auto i = static_cast<std::size_t>(slot);
        // With switched controls the uncover comes from a long press that is still held.
        pressX = global.switchedControls ? input->touchX[i] : input->touchReleaseX[i];
        pressY = global.switchedControls ? input->touchY[i] : input->touchReleaseY[i];
    }
    const Cleared cleared = clear_at(g, x, y, pressX, pressY);
    if (cleared == Cleared::flagged) {
        return;
    }
    if (cleared == Cleared::uncovered && fromPointer) {
        g.finalPressX = pressX;
        g.finalPressY = pressY;
    }
    if (global.switchedControls && global.vibrate) {
        vibration_request();
    }
}

void scr_key_clear(oGridControl& g, int x, int y)
{
    if (clear_at(g, x, y, cell_world_middle(x), cell_world_middle(y)) == Cleared::uncovered) {
        g.finalPressX = cell_world_middle(x);
        g.finalPressY = cell_world_middle(y);
    }
}

bool scr_key_chord(oGridControl& g, int x, int y)
{
    if (g.noGuessPending || g.resetting || g.clearedGrid.get(x, y) == 0 || !scr_chord_flags_match(g, x, y)) {
        return false;
    }
    scr_clear_near(g, x, y);
    ++g.presses;
    g.finalPressX = cell_world_middle(x);
    g.finalPressY = cell_world_middle(y);
    return true;
}

void scr_execute_pending_clear(oGridControl& g)
{
    g.noGuessPending = 0;
    g.generationFailed = 0;
    first_press_made(g);
    const int x = g.pendingPressX;
    const int y = g.pendingPressY;
    if (g.clearedGrid.get(x, y) == 0) {
        scr_clear_place(g, x, y);
        g.finalPressX = g.pendingFinalX;
        g.finalPressY = g.pendingFinalY;
    }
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
