// Playing by the solver, a safe cell at a time or a whole round of them.
#include "game/solver_play.hpp"

#include "input/board_actions.hpp"
#include "minefield/board_view.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/solver.hpp"

namespace vornisk {

namespace {
bool playing(const oGridControl& g)
{
    return g.enabled && g.lost == 0 && g.won == 0;
}

// The first press, and the frame that completes it when its board had to be made.
void first_press(oGridControl& g, const std::function<void()>& runFrame)
{
    scr_execute_clear(g, g.gridWidth / 2, g.gridHeight / 2, -1);
    if (g.noGuessPending) {
        g.generation.wait();
        runFrame();
    }
}
} // namespace

long scr_solve_steps(oGridControl& g, long presses, const std::function<void()>& runFrame)
{
    long made = 0;
    if (made < presses && playing(g) && (g.firstPress || g.resetting)) {
        first_press(g, runFrame);
        made += g.firstPress ? 0 : 1;
        // A board that did not come (or a dropped press) leaves the player to choose.
        if (g.firstPress) {
            return made;
        }
    }
    while (made < presses && playing(g)) {
        // One solver round gives every cell it proves safe; each is pressed unless an earlier
        // press of the round has opened it already.
        const SolveResult round = solve(board_view_of(g));
        long pressed = 0;
        for (const int cell : round.safe) {
            const int x = cell % g.gridWidth;
            const int y = cell / g.gridWidth;
            if (made >= presses || !playing(g)) {
                break;
            }
            if (g.clearedGrid.get(x, y) != 0) {
                continue;
            }
            if (g.flagGrid.get(x, y) != 0) {
                // A wrong flag on a safe cell: taken off, as the player would, to press it.
                scr_execute_flag(g, x, y, -1);
            }
            scr_execute_clear(g, x, y, -1);
            ++made;
            ++pressed;
        }
        if (pressed == 0) {
            break;
        }
    }
    return made;
}

} // namespace vornisk
