// Invariants of a running game: counters against the grids, value ranges, list entries
// inside the board, the lifecycle's states, and live menus on the stack.
#include "soak/soak_invariants.hpp"

#include <cmath>
#include <sstream>

#include "core/globals.hpp"
#include "menu/menu_control.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk::soak {

namespace {

// Streams all parts into one string, so each call adds exactly one line to the list.
template <class... Parts>
void fail(std::vector<std::string>& failures, const Parts&... parts)
{
    std::ostringstream line;
    (line << ... << parts);
    failures.push_back(line.str());
}

bool is_flag(int v)
{
    return v == 0 || v == 1;
}

bool is_state(int v)
{
    return v == 0 || v == 1 || v == 2;
}

// Besides reporting a wrong size, this guards the later checks, which index the grids by the
// board's width and height.
template <class T>
void check_grid_size(const Grid<T>& grid, const char* name, const oGridControl& g, std::vector<std::string>& failures)
{
    if (grid.width() != g.gridWidth || grid.height() != g.gridHeight) {
        fail(failures, name, " is ", grid.width(), "x", grid.height(), " on a ", g.gridWidth, "x", g.gridHeight,
             " board");
    }
}

// Reports only the first bad cell, so that one broken grid does not flood the list with a line per
// cell.
template <class T>
void check_range(const Grid<T>& grid, const char* name, double low, double high, std::vector<std::string>& failures)
{
    for (int x = 0; x < grid.width(); ++x) {
        for (int y = 0; y < grid.height(); ++y) {
            const double v = static_cast<double>(grid.get(x, y));
            // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
            // reported too.
            if (!(v >= low && v <= high)) {
                fail(failures, name, "[", x, ",", y, "] = ", v, " outside ", low, "..", high);
                return;
            }
        }
    }
}

template <class List>
void check_entries(const List& list, const char* name, const oGridControl& g, std::vector<std::string>& failures)
{
    // Width and height are themselves outside: on a 9x9 board the last valid entry is [8,8]. As
    // with the ranges, one line per list is enough.
    for (const auto& entry : list) {
        if (entry.x < 0 || entry.y < 0 || entry.x >= g.gridWidth || entry.y >= g.gridHeight) {
            fail(failures, name, " holds [", entry.x, ",", entry.y, "] outside the ", g.gridWidth, "x", g.gridHeight,
                 " board");
            return;
        }
    }
}

void check_lifecycle(const oGridControl& g, std::vector<std::string>& failures)
{
    if (!is_flag(g.enabled) || !is_flag(g.firstPress) || !is_flag(g.resetting) || !is_flag(g.hideOnReset) ||
        !is_state(g.locked) || !is_state(g.won) || !is_state(g.lost)) {
        fail(failures, "a lifecycle field out of its values: enabled ", g.enabled, " locked ", g.locked, " firstPress ",
             g.firstPress, " won ", g.won, " lost ", g.lost, " resetting ", g.resetting, " hideOnReset ",
             g.hideOnReset);
        // The rules below compare these fields with particular values, so they are only tried once
        // each field holds a legal one.
        return;
    }
    // A hidden board has exactly one allowed state: locked 1 and the other four fields 0.
    if (g.enabled == 0 && (g.locked != 1 || g.won != 0 || g.lost != 0 || g.resetting != 0 || g.hideOnReset != 0)) {
        fail(failures, "hidden board not in its state: locked ", g.locked, " won ", g.won, " lost ", g.lost,
             " resetting ", g.resetting, " hideOnReset ", g.hideOnReset);
    }
    // A loss is handled within the step that found it.
    if (g.lost == 1) {
        fail(failures, "lost is 1 at the end of a frame");
    }
    // A settled win carries lost 2 as well as won 2, so lost alone does not tell a loss from a
    // win. Code that counts losses has to look at won too.
    if (g.won == 2 && g.lost != 2) {
        fail(failures, "a settled win with lost ", g.lost);
    }
    if (g.hideOnReset == 1 && g.resetting == 0) {
        fail(failures, "hiding without a reset");
    }
    if (g.locked == 2 && g.won == 0 && g.lost == 0) {
        fail(failures, "locked 2 without a finished game");
    }
    // While firstPress is 1 the game has not begun, so no result may be set unless a reset is
    // still running.
    if (g.firstPress == 1 && g.resetting == 0 && (g.won != 0 || g.lost != 0)) {
        fail(failures, "a ready board with won ", g.won, " lost ", g.lost);
    }
}

} // namespace


void check_invariants(const oGridControl& g, std::vector<std::string>& failures)
{
    check_lifecycle(g, failures);
    check_grid_size(g.mineGrid, "mineGrid", g, failures);
    check_grid_size(g.clearedGrid, "clearedGrid", g, failures);
    check_grid_size(g.flagGrid, "flagGrid", g, failures);
    check_grid_size(g.nearGrid, "nearGrid", g, failures);
    check_grid_size(g.flagEaseGrid, "flagEaseGrid", g, failures);
    check_grid_size(g.removeEaseGrid, "removeEaseGrid", g, failures);
    check_grid_size(g.mineEaseGrid, "mineEaseGrid", g, failures);
    check_grid_size(g.previewEaseGrid, "previewEaseGrid", g, failures);
    // Any line already in the list ends the check here, so the caller has to pass an empty vector.
    // Going on with a grid of the wrong size could read cells that it does not have.
    if (!failures.empty()) {
        return;
    }
    check_range(g.mineGrid, "mineGrid", 0, 1, failures);
    check_range(g.clearedGrid, "clearedGrid", 0, 1, failures);
    check_range(g.flagGrid, "flagGrid", 0, 1, failures);
    // A cell has at most eight neighbours.
    check_range(g.nearGrid, "nearGrid", 0, 8, failures);
    check_range(g.flagEaseGrid, "flagEaseGrid", 0, 1, failures);
    check_range(g.removeEaseGrid, "removeEaseGrid", 0, 1, failures);
    check_range(g.previewEaseGrid, "previewEaseGrid", 0, 1, failures);
    // The mine wave starts each cell within 0.1 of 0 plus the frame time (at most 1 s); the
    // next walk caps it at 1.
    check_range(g.mineEaseGrid, "mineEaseGrid", -0.1 - 1e-6, 1.1 + 1e-6, failures);

    check_entries(g.flagEaseList, "flagEaseList", g, failures);
    check_entries(g.removeEaseList, "removeEaseList", g, failures);
    check_entries(g.mineEaseList, "mineEaseList", g, failures);
    check_entries(g.previewEaseList, "previewEaseList", g, failures);
    check_entries(g.previewUpdateList, "previewUpdateList", g, failures);
    check_entries(g.resetEaseList, "resetEaseList", g, failures);
    check_entries(g.updateCellList, "updateCellList", g, failures);
    check_entries(g.toBeCleared, "toBeCleared", g, failures);

    // With the mines placed and no reset pending, the counters follow the grids.
    if (g.firstPress == 0 && g.resetting == 0) {
        // Recounts the board cell by cell. On a 10x10 board with 12 mines and 30 safe cells
        // cleared, 58 safe cells are still covered, and leftToClear has to say the same.
        int safeCovered = 0;
        int flags = 0;
        int mines = 0;
        for (int x = 0; x < g.gridWidth; ++x) {
            for (int y = 0; y < g.gridHeight; ++y) {
                // The comparison adds 1 for a cell that is neither cleared nor mined, and 0
                // otherwise.
                safeCovered += g.clearedGrid.get(x, y) == 0 && g.mineGrid.get(x, y) == 0;
                flags += g.flagGrid.get(x, y);
                mines += g.mineGrid.get(x, y);
            }
        }
        if (g.leftToClear != safeCovered) {
            fail(failures, "leftToClear ", g.leftToClear, " but ", safeCovered, " safe cells are covered");
        }
        if (mines != g.gridMines) {
            fail(failures, "gridMines ", g.gridMines, " but ", mines, " mines on the board");
        }
        // Each flag takes one from the count: 12 mines and 5 flags leave 7, and 13 flags leave -1,
        // which is accepted. The rule is only applied while the game is in progress.
        if (game_in_progress(g) && std::abs(g.minesLeft - (g.gridMines - flags)) > 1e-9) {
            fail(failures, "minesLeft ", g.minesLeft, " but ", g.gridMines, " mines and ", flags, " flags");
        }
    }

    // The stack holds ids and not pointers, so each one is looked up again; an id whose object is
    // gone, or no longer alive, is reported.
    for (const ObjectId id : global.menuStack) {
        const auto* menu = runtime().get<oMenuControl>(id);
        if (menu == nullptr || !menu->alive()) {
            fail(failures, "the menu stack holds ", id, ", which is no live menu");
        }
    }
}

// Copies the values out of the controller, so the snapshot can outlive it and be compared with the
// one created by the next start.
GameSnapshot snapshot_game(const oGridControl& g)
{
    GameSnapshot s;
    s.inProgress = g.enabled == 1 && game_in_progress(g);
    s.width = g.gridWidth;
    s.height = g.gridHeight;
    s.mines = g.gridMines;
    s.gameplayTime = g.gameplayTime;
    // Cells are stored row by row, [x,y] at index y * width + x: on a board 9 wide, [2,1] is
    // element 11. Both sides of check_resumed() are built here, so their vectors line up.
    for (int y = 0; y < g.gridHeight; ++y) {
        for (int x = 0; x < g.gridWidth; ++x) {
            s.mineGrid.push_back(g.mineGrid.get(x, y));
            s.flagGrid.push_back(g.flagGrid.get(x, y));
            s.clearedGrid.push_back(g.clearedGrid.get(x, y));
        }
    }
    return s;
}

// Takes a second snapshot of the resumed board and compares the two. Whether that game is still in
// progress is not compared; the caller decides if there was a game to bring back.
void check_resumed(const GameSnapshot& before, const oGridControl& g, std::vector<std::string>& failures)
{
    const GameSnapshot after = snapshot_game(g);
    if (after.width != before.width || after.height != before.height || after.mines != before.mines) {
        fail(failures, "resumed a ", after.width, "x", after.height, " board with ", after.mines, " mines, saved ",
             before.width, "x", before.height, " with ", before.mines);
        // With another size or mine count the grids cannot match, so one line says it all.
        return;
    }
    if (after.mineGrid != before.mineGrid) {
        fail(failures, "resumed board has other mines");
    }
    if (after.flagGrid != before.flagGrid) {
        fail(failures, "resumed board has other flags");
    }
    if (after.clearedGrid != before.clearedGrid) {
        fail(failures, "resumed board has other cleared cells");
    }
    // The times are doubles, so a difference of up to 1e-6 passes instead of asking for exact
    // equality.
    if (std::abs(after.gameplayTime - before.gameplayTime) > 1e-6) {
        fail(failures, "resumed time ", after.gameplayTime, " but ", before.gameplayTime, " was saved");
    }
}

} // namespace vornisk::soak
