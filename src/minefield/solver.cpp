// The solver over the player's view: what the numbers (and trusted flags) make certain.
#include "minefield/solver.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "minefield/deducer.hpp"

namespace vornisk {

namespace {
// False when the view cannot be read: its cells do not match its size, or hold a value that
// is no number, no covered cell and no flag.
bool load_view(const BoardView& view, Deducer& d)
{
    if (view.width < 1 || view.height < 1 || view.cells.size() != static_cast<std::size_t>(view.cell_count())) {
        return false;
    }
    d.reset(view.width, view.height, view.mines);
    for (const std::int8_t cell : view.cells) {
        if (cell < viewFlagged || cell > 8) {
            return false;
        }
    }
    if (view.trustFlags) {
        for (int c = 0; c < view.cell_count(); ++c) {
            if (view.cells[static_cast<std::size_t>(c)] == viewFlagged) {
                d.assume_mine(c);
            }
        }
    }
    for (int c = 0; c < view.cell_count(); ++c) {
        const std::int8_t cell = view.cells[static_cast<std::size_t>(c)];
        if (cell >= 0) {
            d.show(c, cell);
        }
    }
    return d.consistent();
}

// Local rules, then the groups with the mine count, until neither decides a cell more.
void run_all_rules(Deducer& d, const SolveLimits& limits)
{
    while (d.local_rules()) {
        const std::size_t before = d.learnedSafe.size() + d.learnedMines.size();
        if (!d.group_rules(limits, true) || d.learnedSafe.size() + d.learnedMines.size() == before) {
            break;
        }
    }
}
} // namespace

SolveResult solve(const BoardView& view, const SolveLimits& limits)
{
    SolveResult result;
    Deducer d;
    if (!load_view(view, d)) {
        result.consistent = false;
        return result;
    }
    run_all_rules(d, limits);
    result.consistent = d.consistent();
    result.complete = d.complete();
    if (result.consistent) {
        result.safe = d.learnedSafe;
        result.mines = d.learnedMines;
        std::sort(result.safe.begin(), result.safe.end());
        std::sort(result.mines.begin(), result.mines.end());
    }
    return result;
}

int find_safe_cell(const BoardView& view, int near, const SolveLimits& limits)
{
    Deducer d;
    if (!load_view(view, d) || !d.local_rules()) {
        return -1;
    }
    if (d.learnedSafe.empty()) {
        run_all_rules(d, limits);
        if (!d.consistent()) {
            return -1;
        }
    }
    int best = -1;
    long long bestScore = std::numeric_limits<long long>::max();
    for (const int c : d.learnedSafe) {
        const bool flagged = view.cells[static_cast<std::size_t>(c)] == viewFlagged;
        long long score = flagged ? (1LL << 40) : 0;
        if (near >= 0 && near < view.cell_count()) {
            const long long dx = c % view.width - near % view.width;
            const long long dy = c / view.width - near / view.width;
            score += dx * dx + dy * dy;
        }
        if (score < bestScore || (score == bestScore && c < best)) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

} // namespace vornisk
