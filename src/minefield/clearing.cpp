// Play: flagging, uncovering, chords, the timed uncover wave and the instant fill.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>

#include "core/random.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/byte_words.hpp"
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

namespace {
// Entries the fill's work list has taken off its front before it moves the rest down: the
// list then holds only the fill's edge, a few thousand cells, whatever the region's size.
constexpr std::size_t fillQueueTaken = 4096;
constexpr std::size_t noStop = std::numeric_limits<std::size_t>::max();

// Whether a covered cell of the board holds a non-zero value in `grid`: eight cells a word
// where the word's bytes are the cells in order.
bool any_covered(const std::uint8_t* grid, const std::uint8_t* cleared, std::size_t cells)
{
    using namespace byte_words;
    std::size_t k = 0;
    if constexpr (packed) {
        for (; k + 8 <= cells; k += 8) {
            const std::uint64_t values = load8(grid + k);
            if (values != 0 && (nonzero8(values) & ~nonzero8(load8(cleared + k))) != 0) {
                return true;
            }
        }
    }
    for (; k < cells; ++k) {
        if (grid[k] != 0 && cleared[k] == 0) {
            return true;
        }
    }
    return false;
}

// The instant fill's working state: the grids as raw rows (they keep their storage through
// a fill; a reset only clears them) and the settings, which nothing in a fill changes.
//
// A large fill looks over the board once: when no covered cell holds a flag or a place in
// the timed wave, it stops reading those two grids for the rest of the fill, and when none
// holds a mine either, the mine grid too, so that it opens cells from the cleared and count
// grids alone. Nothing in an instant fill puts a mine, a flag or a wave entry on a covered
// cell (a reset in its course clears every grid), so the answer holds to its end.
//
// What the fill reads of each cell: all that the uncover rule asks; the mine besides the
// cleared and count grids (no covered cell is flagged or queued, and no reset is pending);
// the cleared and count grids alone (nor is any covered cell a mine).
enum class Reads { all, mines, none };

struct Fill {
    explicit Fill(oGridControl& grid)
        : g(grid), w(grid.gridWidth), h(grid.gridHeight), cleared(grid.clearedGrid.values().data()),
          queued(grid.aboutToClearGrid.values().data()), flags(grid.flagGrid.values().data()),
          mines(grid.mineGrid.values().data()), near(grid.nearGrid.values().data()),
          covers(grid.removeEaseGrid.values().data()), tween(global.tweenEnabled != 0),
          instant(global.clearAnimation == 0)
    {
        assert(g.clearedGrid.width() == w && g.clearedGrid.height() == h &&
               g.mineGrid.size() == g.clearedGrid.size() && g.nearGrid.size() == g.clearedGrid.size() &&
               g.flagGrid.size() == g.clearedGrid.size() && g.aboutToClearGrid.size() == g.clearedGrid.size() &&
               g.removeEaseGrid.size() == g.clearedGrid.size());
    }

    // What the cells left to open need read: the look over the board above, made only once
    // the fill has worked off a 32nd of the board's cells (at least 1024). The look costs
    // about a hundredth of what the fill spends on a cell, for every cell of the board, so
    // it costs at most about a third of the fill before it, and a small fill skips it.
    std::size_t lookAfter() const { return std::max<std::size_t>(1024, g.clearedGrid.size() / 32); }
    Reads reads_from_here() const
    {
        const std::size_t cells = g.clearedGrid.size();
        if (!instant || g.resetting != 0 || any_covered(flags, cleared, cells) || any_covered(queued, cleared, cells)) {
            return Reads::all;
        }
        return any_covered(mines, cleared, cells) ? Reads::mines : Reads::none;
    }

    // The uncover of a covered, unqueued cell (i, j) at k. Nearly every cell of a region is
    // safe, unflagged and met with no reset pending: scr_clear_place for it is done here in
    // line; any other goes through scr_clear_place, with the counter brought up to date.
    template <Reads R>
    void open(int i, int j, std::size_t k)
    {
        const bool whole = R == Reads::all    ? g.resetting || flags[k] != 0 || mines[k] != 0 || !instant
                           : R == Reads::mines ? mines[k] != 0
                                               : false;
        if (whole) {
            finish();
            scr_clear_place(g, i, j);
            soundsWait = true;
            return;
        }
        if (tween) {
            g.removeEaseList.push({i, j});
        } else {
            covers[k] = 1;
            g.updateCellList.push({i, j});
        }
        cleared[k] = 1;
        // Nothing takes sounds from the list during a fill: once a cell finds it full, so
        // do the rest.
        if (soundsWait) {
            const std::size_t waiting = g.soundsToPlay.size();
            scr_sound_queue_clear(g);
            soundsWait = g.soundsToPlay.size() != waiting;
        }
        ++opened;
        if (near[k] == 0) {
            g.fillQueue.push_back(static_cast<std::int32_t>(k));
        }
    }
    // The cells opened in line leave leftToClear.
    void finish()
    {
        g.leftToClear -= opened;
        opened = 0;
    }

    // The block of (cx, cy), each cell tested as it is reached.
    template <Reads R>
    void open_block(int cx, int cy)
    {
        const int x2 = std::min(cx + 1, w - 1);
        const int y1 = std::max(cy - 1, 0);
        const int y2 = std::min(cy + 1, h - 1);
        for (int i = std::max(cx - 1, 0); i <= x2; ++i) {
            for (int j = y1; j <= y2; ++j) {
                const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i);
                if (cleared[k] == 0 && (R != Reads::all || queued[k] == 0)) {
                    open<R>(i, j, k);
                }
            }
        }
    }

    // Works the list off, first in, first out, until it is empty or `stopAt` entries have
    // been taken from it in all; true when it is empty.
    template <Reads R>
    bool work_off(std::size_t stopAt)
    {
        while (head < g.fillQueue.size()) {
            if (taken == stopAt) {
                return false;
            }
            const std::int32_t at = g.fillQueue[head++];
            ++taken;
            open_block<R>(at % w, at / w);
            if (head >= fillQueueTaken && 2 * head >= g.fillQueue.size()) {
                g.fillQueue.erase(g.fillQueue.begin(), g.fillQueue.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        return true;
    }

    oGridControl& g;
    const int w;
    const int h;
    std::uint8_t* cleared;
    const std::uint8_t* queued;
    const std::uint8_t* flags;
    const std::uint8_t* mines;
    const std::uint8_t* near;
    float* covers;
    const bool tween;
    const bool instant;
    bool soundsWait = true;
    int opened = 0;
    // The list's first entry still to be worked, and the entries taken from it so far.
    std::size_t head = 0;
    std::size_t taken = 0;
};
} // namespace

void scr_clear_all_around_recursive_instant(oGridControl& g, int x, int y)
{
    // A region can hold millions of cells, so it is opened from a work list rather than
    // by recursion. Uncovering a cell of the region only queues it here; the outermost
    // call works the queue off, first in, first out.
    g.fillQueue.push_back(cell_index(g, x, y));
    if (g.filling) {
        return;
    }
    g.filling = true;
    Fill fill(g);
    // Room for every cell the fill may open, made once: grown by doubling, a list that
    // comes to hold millions of covers would be copied and its new memory touched again
    // at each step. Untouched room costs no memory until it is used.
    if (fill.tween) {
        g.removeEaseList.reserve(g.removeEaseList.size() + static_cast<std::size_t>(std::max(g.leftToClear, 0)));
    }
    if (!fill.work_off<Reads::all>(fill.lookAfter())) {
        switch (fill.reads_from_here()) {
        case Reads::all:
            fill.work_off<Reads::all>(noStop);
            break;
        case Reads::mines:
            fill.work_off<Reads::mines>(noStop);
            break;
        case Reads::none:
            fill.work_off<Reads::none>(noStop);
            break;
        }
    }
    fill.finish();
    g.fillQueue.clear();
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
