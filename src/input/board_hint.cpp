// The hint on request: one certainly safe cell, marked for a moment.
#include "input/board_hint.hpp"

#include <algorithm>
#include <cmath>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/board_view.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/solver.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// The covered cell the solver finds certainly safe, nearest to (nearX, nearY) when that is a
// cell, as a cell index y * width + x; -1 when there is none.
int safe_cell_near(const oGridControl& g, int nearX, int nearY)
{
    const bool nearGiven = nearX >= 0 && nearY >= 0 && nearX < g.gridWidth && nearY < g.gridHeight;
    return find_safe_cell(board_view_of(g), nearGiven ? nearY * g.gridWidth + nearX : -1);
}

void show_message(oGridControl& g, int message)
{
    g.hintMessage = message;
    g.hintMessageTimer = hintShownSeconds;
    g.hintTimer = 0;
}
} // namespace

void scr_board_hint(oGridControl& g)
{
    if (!g.enabled || g.lost != 0 || g.won != 0) {
        return;
    }
    if (g.noGuessPending) {
        show_message(g, hintGenerating);
        return;
    }
    if (g.firstPress || g.resetting) {
        show_message(g, hintFirstPress);
        return;
    }
    oCamera* camera = runtime().find<oCamera>();
    int nearX = -1;
    int nearY = -1;
    if (camera != nullptr) {
        nearX = static_cast<int>(std::lround((camera->x + camera->width / 2 - 100) / 160));
        nearY = static_cast<int>(std::lround((camera->y + camera->height / 2 - 100) / 160));
    }
    const int cell = safe_cell_near(g, nearX, nearY);
    if (cell < 0) {
        show_message(g, hintNoSafeCell);
        return;
    }
    g.hintX = cell % g.gridWidth;
    g.hintY = cell / g.gridWidth;
    g.hintTimer = hintShownSeconds;
    g.hintMessage = hintNone;
    g.hintMessageTimer = 0;
    g.hintUsed = 1;
    if (camera != nullptr) {
        // Into view, centred on the cell, when it lies outside.
        const double wx = cell_world_middle(g.hintX);
        const double wy = cell_world_middle(g.hintY);
        if (wx - 80 < camera->x || wx + 80 > camera->x + camera->width || wy - 80 < camera->y ||
            wy + 80 > camera->y + camera->height) {
            camera->x = wx - camera->width / 2;
            camera->y = wy - camera->height / 2;
            g.updateDrawing = 1;
        }
    }
}

void scr_board_hint_step(oGridControl& g, double dt)
{
    if (g.hintRequested && g.locked == 1) {
        g.hintRequested = 0;
        scr_board_hint(g);
    }
    g.hintTimer = std::max(0.0, g.hintTimer - dt);
    g.hintMessageTimer = std::max(0.0, g.hintMessageTimer - dt);
    // A mark on a cell that has been uncovered since has done its work.
    if (g.hintTimer > 0 && (!g.clearedGrid.inside(g.hintX, g.hintY) || g.clearedGrid.get(g.hintX, g.hintY) != 0)) {
        g.hintTimer = 0;
    }
    if (g.hintTimer <= 0) {
        g.hintX = -1;
        g.hintY = -1;
    }
}

} // namespace vornisk
