// The game lifecycle of the board: its part of the step (animation, reset, timers, the
// finding of a win), and the state changes the screens' entry points are made of.
#include <algorithm>

#include "core/numeric.hpp"
#include "core/random.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
void end_of_reset(oGridControl& g)
{
    if (!g.resetEaseList.empty() && g.hideOnResetTimer < 0.9999) {
        return;
    }
    if (g.hideOnReset) {
        g.enabled = 0;
        g.locked = 1;
        scr_reset_grid(g);
        // The board is hidden now: an end wave left running would carry on around the old
        // press point once the next game enables the board.
        g.finalActive = 0;
    }
    g.firstPress = 1;
}
} // namespace

void scr_game_board_step(oGridControl& g, double dt)
{
    scr_animate_cells(g);
    if (g.resetting) {
        scr_animate_reset(g);
        end_of_reset(g);
    }
    if (g.firstPress || g.resetting) {
        // The timer and the mines counter roll back smoothly.
        g.gameplayTime = lerp_time(g.gameplayTime, 0, 0.1, dt);
        g.minesLeft = lerp_time(g.minesLeft, g.gridMines, 0.1, dt);
    }
    if (g.hideOnReset) {
        g.hideOnResetTimer = std::clamp(g.hideOnResetTimer + dt, 0.0, 1.0);
    }
    scr_process_delayed_clears(g);
    scr_sound_update(g);
}

void scr_game_find_end(oGridControl& g, double dt)
{
    if (g.won == 0 && g.leftToClear <= 0 && g.enabled && !g.firstPress && g.lost == 0) {
        g.finalPressTime = 0;
        g.finalActive = 1;
        g.finalLost = 0;
        g.won = 1;
    }
    if (g.finalActive) {
        g.finalPressTime += dt;
        g.updateDrawing = 1;
        if ((g.finalLost && g.finalPressTime > 3) || g.finalPressTime > 8) {
            g.finalActive = 0;
        }
    }
}

void scr_game_seed_reset(oGridControl& g)
{
    // The board is swept away: a generation for its first press is no longer wanted.
    scr_no_guess_cancel(g);
    for (int i = 0; i < 3; ++i) {
        const int x = random_irange(0, g.gridWidth - 1);
        const int y = random_irange(0, g.gridHeight - 1);
        scr_reset_place_recursive(g, x, y);
    }
    // The old game's pending clears and fading covers must not act on the next board; the
    // ripple takes every cell from where it stands.
    g.toBeCleared.clear();
    g.removeEaseList.clear();
}

void scr_game_win_settled(oGridControl& g)
{
    g.won = 2;
    g.wonTimer = 0;
    g.lost = 2;
}

void scr_game_lost(oGridControl& g)
{
    g.finalPressTime = 0;
    g.finalActive = 1;
    g.finalLost = 1;
    g.locked = 2;
    g.lost = 2;
}

void scr_game_enable(oGridControl& g)
{
    g.enabled = 1;
}

void scr_game_start(oGridControl& g, bool rebootGrid, bool updateSize)
{
    g.enabled = 1;
    // Whatever ended before (a win or loss wave cut short by leaving) stays with that game.
    g.finalActive = 0;
    // A hiding reset always leaves a board before its first press, so a game in progress
    // behind the main menu was imported there: it is the game to play, not one to sweep away.
    const bool imported = !updateSize && game_in_progress(g);
    if ((rebootGrid || updateSize) && !imported) {
        if (updateSize || global.gridWidth != g.gridWidth || global.gridHeight != g.gridHeight ||
            global.mineCount != g.gridMines) {
            scr_grid_update_size(g);
        }
        scr_reset_grid(g);
        // The reset keeps covers still fading; on the new board every cell is covered again.
        g.removeEaseList.clear();
        g.previewUpdateList.clear();
        g.locked = 1;
        g.firstPress = 1;
    }
}

int scr_game_open_settings(oGridControl& g)
{
    const int kept = g.locked;
    g.locked = 0;
    return kept;
}

void scr_game_back_from_settings(oGridControl& g, bool inGame, int keptLocked)
{
    if (inGame) {
        // A win settled while the screen was open is over: its handling goes on from here.
        // (A finished game being restarted keeps won 2 until the next press, and its lock.)
        g.locked = g.won == 1 ? 2 : keptLocked;
    }
    g.updateDrawing = 1;
}

void scr_game_retry(oGridControl& g)
{
    scr_game_seed_reset(g);
    g.resetting = 1;
    g.locked = 1;
}

const char* scr_game_import_refusal(const oGridControl& g)
{
    if (g.won == 1) {
        return "a game is being won";
    }
    if (g.won != 0 || g.lost != 0) {
        return "the game is over";
    }
    if (g.resetting != 0) {
        return "the board is being reset";
    }
    return nullptr;
}

} // namespace vornisk
