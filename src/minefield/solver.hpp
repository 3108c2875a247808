// Certain cells of a board as the player sees it: which covered cells are surely safe and
// which surely hide mines, by logic alone.
#pragma once

#include <cstdint>
#include <vector>

#include "minefield/board_view.hpp"

namespace vornisk {

struct SolveLimits {
    // A group of covered cells that share numbers is enumerated whole up to this size...
    int exactGroupCells = 64;
    // ...and this many search steps; a larger group is decided only by the local rules and by
    // enumerating the few numbers around each of its numbers, never by a guess.
    std::int64_t searchNodes = std::int64_t{1} << 22;
    // Weigh the number of mines left across groups and the cells no number touches.
    bool useMineCount = true;
};

struct SolveResult {
    // Covered cells (flagged ones included) that hide no mine in any layout the numbers allow,
    // and those that hide one in every layout; indices y * width + x, ascending.
    std::vector<int> safe;
    std::vector<int> mines;
    // False when no layout of mines fits the numbers (and the flags, when trusted): then
    // nothing is certain and both lists are empty.
    bool consistent = true;
    // False when a group was too large to enumerate: some certain cell may be missing, none
    // listed is wrong.
    bool complete = true;
};

SolveResult solve(const BoardView& view, const SolveLimits& limits = {});

// One certainly safe covered cell, preferring unflagged cells and then the one nearest to the
// cell `near` (any cell when near is -1); -1 when no covered cell is certainly safe. The local
// rules answer first, the whole solver only when they find nothing.
int find_safe_cell(const BoardView& view, int near = -1, const SolveLimits& limits = {});

} // namespace vornisk
