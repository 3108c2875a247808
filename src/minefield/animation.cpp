// The cell animation queues: flags, chord previews, covers, the mine wave and the reset ripple.
#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "core/random.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

void scr_pop_bombs_recursive(oGridControl& g, int x, int y)
{
    for_each_in_block(g, x, y, [&g](int i, int j) {
        if (g.mineEaseGrid.get(i, j) == 0) {
            scr_sound_mine_pop(g);
            g.mineEaseList.push({i, j});
            g.mineEaseGrid.set(i, j, static_cast<float>(random_range(-0.1, 0.1) + global.deltaTimeGameS));
        }
    });
}

void scr_reset_place_recursive(oGridControl& g, int x, int y)
{
    for_each_in_block(g, x, y, [&g](int i, int j) {
        if (g.aboutToResetGrid.get(i, j) == 0) {
            g.resetEaseList.push({i, j});
            g.aboutToResetGrid.set(i, j, static_cast<float>(random_range(-0.5, -0.1) + global.deltaTimeGameS));
        }
    });
}

namespace {
// Fewer covers than this always get their single-cell redraws.
constexpr std::size_t bulkCoverEntries = 65536;
} // namespace

void scr_animate_cells(oGridControl& g)
{
    const double dt = global.deltaTimeGameS;

    // A flag toggled back while still moving stands in the list twice; both entries move
    // it and both leave once it settles.
    g.flagEaseList.walk([&](CellEntry e) {
        if (!listed_cell_on_board(g, e)) {
            return false;
        }
        const double v = value_shift(g.flagEaseGrid.get(e.x, e.y), g.flagGrid.get(e.x, e.y), 3 * dt);
        g.flagEaseGrid.set(e.x, e.y, static_cast<float>(v));
        if (v == 0 || v == 1) {
            g.updateCellList.push(e);
            return false;
        }
        return true;
    });

    g.previewUpdateList.walk([&](CellEntry e) {
        if (listed_cell_on_board(g, e)) {
            g.previewEaseGrid.at(e.x, e.y) += static_cast<float>(12 * dt);
        }
        return false;
    });

    g.previewEaseList.walk([&](CellEntry e) {
        if (!listed_cell_on_board(g, e)) {
            return false;
        }
        const double v = g.previewEaseGrid.get(e.x, e.y) - 7.5 * dt;
        g.previewEaseGrid.set(e.x, e.y, static_cast<float>(std::clamp(v, 0.0, 1.0)));
        if (v <= 0) {
            g.updateCellList.push(e);
            return false;
        }
        return true;
    });

    // After an instant fill this list can hold every cell of a huge board: a tight pass, and
    // when it holds a large part of the board, one full redraw in place of millions of
    // single-cell ones (the canvas would draw all those cells this frame anyway).
    const int w = g.removeEaseGrid.width();
    const int h = g.removeEaseGrid.height();
    float* covers = g.removeEaseGrid.values().data();
    const bool bulk = g.removeEaseList.size() > bulkCoverEntries && g.removeEaseList.size() > g.removeEaseGrid.size() / 8;
    if (bulk) {
        g.updateDrawing = 1;
    }
    const double step = 3 * dt;
    g.removeEaseList.retain([&](CellEntry e) {
        // The guard every list walk has, on the grid it writes.
        if (e.x < 0 || e.y < 0 || e.x >= w || e.y >= h) {
            return false;
        }
        float& cover = covers[static_cast<std::size_t>(e.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(e.x)];
        const double v = cover + step;
        cover = static_cast<float>(std::min(v, 1.0));
        if (v >= 1) {
            if (!bulk) {
                g.updateCellList.push(e);
            }
            return false;
        }
        return true;
    });

    if (!g.mineEaseList.empty()) {
        g.updateDrawing = 1;
    }
    g.mineEaseList.walk([&](CellEntry e) {
        if (!listed_cell_on_board(g, e)) {
            return false;
        }
        const double v = g.mineEaseGrid.get(e.x, e.y) + 3 * dt;
        g.mineEaseGrid.set(e.x, e.y, static_cast<float>(std::min(v, 1.0)));
        // The window spans a few frames around one half; only cells still at 0 join.
        if (std::fabs(v - 0.5) < 4 * dt) {
            scr_pop_bombs_recursive(g, e.x, e.y);
        }
        return v < 1;
    });
}

void scr_animate_reset(oGridControl& g)
{
    const double dt = global.deltaTimeGameS;
    if (!g.resetEaseList.empty()) {
        g.updateDrawing = 1;
    }
    g.resetEaseList.walk([&](CellEntry e) {
        if (!listed_cell_on_board(g, e)) {
            return false;
        }
        const int x = e.x;
        const int y = e.y;
        bool done = false;
        // One change per frame and cell: first its mine shrinks away, then its flag, then
        // it gets its cover back (or, on the way to the main menu, is uncovered).
        if (g.mineGrid.get(x, y) != 0) {
            const double v = g.mineEaseGrid.get(x, y) - 2 * dt;
            g.mineEaseGrid.set(x, y, static_cast<float>(std::max(v, 0.0)));
            if (v <= 0) {
                g.mineGrid.set(x, y, 0);
                scr_sound_ripple_mine(g);
            }
        } else if (g.flagGrid.get(x, y) != 0) {
            const double v = g.flagEaseGrid.get(x, y) - 2 * dt;
            g.flagEaseGrid.set(x, y, static_cast<float>(std::max(v, 0.0)));
            if (v <= 0) {
                g.flagGrid.set(x, y, 0);
                scr_sound_ripple_flag(g);
            }
        } else if (!g.hideOnReset && g.clearedGrid.get(x, y) != 0) {
            const double v = g.removeEaseGrid.get(x, y) - 2 * dt;
            g.removeEaseGrid.set(x, y, static_cast<float>(std::max(v, 0.0)));
            if (v <= 0) {
                g.clearedGrid.set(x, y, 0);
            }
        } else if (g.hideOnReset) {
            g.clearedGrid.set(x, y, 1);
            const double v = std::min(g.removeEaseGrid.get(x, y) + 2 * dt, 1.0);
            g.removeEaseGrid.set(x, y, static_cast<float>(v));
            done = v == 1;
        } else {
            done = true;
        }

        const double clock = g.aboutToResetGrid.get(x, y) + 3 * dt;
        g.aboutToResetGrid.set(x, y, static_cast<float>(clock));
        if (std::fabs(clock - 0.2) < 4 * dt) {
            scr_reset_place_recursive(g, x, y);
        }
        return !(done && clock > 0.4);
    });
}

} // namespace vornisk
