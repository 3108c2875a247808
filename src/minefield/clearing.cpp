// Play: flagging, uncovering, chords, the timed uncover wave and the instant fill.
#include "core/random.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
bool covered_and_unqueued(const oGridControl& g, int x, int y)
{
    return g.clearedGrid.get(x, y) == 0 && g.aboutToClearGrid.get(x, y) == 0;
}

std::int32_t cell_index(const oGridControl& g, int x, int y)
{
    return y * g.gridWidth + x;
}
} // namespace

void scr_flag_cell(oGridControl& g, int x, int y)
{
    if (g.resetting) {
        scr_reset_grid(g);
    }
    std::uint8_t& flag = g.flagGrid.at(x, y);
    flag = flag != 0 ? 0 : 1;
    scr_sound_flag_toggled(g, flag != 0);
    g.minesLeft += flag != 0 ? -1 : 1;
    g.minesGuiBounce = 1;
    if (global.tweenEnabled) {
        g.flagEaseList.push({x, y});
    } else {
        g.flagEaseGrid.set(x, y, flag);
        g.updateCellList.push({x, y});
    }
}

void scr_clear_place(oGridControl& g, int x, int y)
{
    if (g.resetting) {
        scr_reset_grid(g);
    }
    if (global.tweenEnabled) {
        g.removeEaseList.push({x, y});
    } else {
        g.removeEaseGrid.set(x, y, 1);
        g.updateCellList.push({x, y});
    }
    if (g.flagGrid.get(x, y) != 0) {
        scr_flag_cell(g, x, y);
    }
    const bool mine = g.mineGrid.get(x, y) != 0;
    if (g.clearedGrid.get(x, y) == 0) {
        g.clearedGrid.set(x, y, 1);
        // A mine never counts as a cleared cell, the second of a chord no more than the first.
        if (!mine) {
            scr_sound_queue_clear(g);
            g.leftToClear -= 1;
        }
    }
    if (mine) {
        if (g.lost == 0) {
            g.lost = 1;
            scr_sound_explode();
        }
        g.mineEaseList.push({x, y});
    } else if (g.nearGrid.get(x, y) == 0) {
        if (global.clearAnimation) {
            scr_clear_all_around_recursive(g, x, y);
        } else {
            scr_clear_all_around_recursive_instant(g, x, y);
        }
    }
}

void scr_clear_all_around_recursive(oGridControl& g, int x, int y)
{
    for_each_in_block(g, x, y, [&g](int i, int j) {
        if (covered_and_unqueued(g, i, j)) {
            g.toBeCleared.push({i, j, g.gameTime + random_range(-0.02, 0.02)});
            g.aboutToClearGrid.set(i, j, 1);
        }
    });
}

void scr_clear_all_around_recursive_instant(oGridControl& g, int x, int y)
{
    // A region can hold millions of cells, so it is opened from a work list rather than
    // by recursion. Uncovering a cell of the region only queues it here; the outermost
    // call works the queue off.
    g.fillQueue.push_back(cell_index(g, x, y));
    if (g.filling) {
        return;
    }
    g.filling = true;
    while (!g.fillQueue.empty()) {
        const std::int32_t at = g.fillQueue.front();
        g.fillQueue.pop_front();
        for_each_in_block(g, at % g.gridWidth, at / g.gridWidth, [&g](int i, int j) {
            if (covered_and_unqueued(g, i, j)) {
                scr_clear_place(g, i, j);
            }
        });
    }
    g.filling = false;
}

void scr_process_delayed_clears(oGridControl& g)
{
    g.toBeCleared.walk([&g](const DelayedClear& entry) {
        if (!listed_cell_on_board(g, entry)) {
            return false;
        }
        if (g.gameTime - entry.due > 0.05) {
            if (g.clearedGrid.get(entry.x, entry.y) == 0) {
                scr_clear_place(g, entry.x, entry.y);
            }
            return false;
        }
        return true;
    });
}

void scr_clear_near(oGridControl& g, int x, int y)
{
    for_each_in_block(g, x, y, [&g](int i, int j) {
        if (g.clearedGrid.get(i, j) == 0 && g.flagGrid.get(i, j) == 0) {
            scr_clear_place(g, i, j);
        }
    });
}

} // namespace vornisk
