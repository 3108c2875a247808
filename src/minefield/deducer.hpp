// The deduction engine behind the solver and the no-guess generator: what is known of each
// cell, the local rules, and the enumeration of frontier groups with the global mine count.
#pragma once

#include <cstdint>
#include <vector>

#include "minefield/solver.hpp"

namespace vornisk {

class Deducer {
public:
    enum Knowledge : std::uint8_t { unknown = 0, safe = 1, mine = 2, shown = 3 };

    void reset(int width, int height, int mines);

    // A cell uncovered with its number (unknown or known safe before).
    void show(int cell, int number);
    // A cell taken as a mine without deduction (a trusted flag).
    void assume_mine(int cell);
    // Forgets what is known of the cells of the rectangle, keeping `keep` shown: the numbers
    // around them may have changed. Their surroundings are queued again.
    void forget(int x1, int y1, int x2, int y2, int keep);

    // The single-cell and pair rules until nothing changes; false on a contradiction.
    bool local_rules();
    // Enumerates the groups touched since the last call (all of them when `all`), with the
    // mine count across groups when `all` and limits.useMineCount; false on a contradiction.
    bool group_rules(const SolveLimits& limits, bool all);

    // Cells decided by the rules, in the order they were decided; the caller may clear them.
    std::vector<int> learnedSafe;
    std::vector<int> learnedMines;

    Knowledge state(int cell) const { return static_cast<Knowledge>(know_[static_cast<std::size_t>(cell)]); }
    int unknown_count() const { return unknownCount_; }
    int mines_left() const { return minesLeft_; }
    bool consistent() const { return !contradiction_; }
    // False once a group was left to the local windows.
    bool complete() const { return complete_; }
    // A covered, undecided cell next to a number.
    bool on_frontier(int cell) const
    {
        const auto c = static_cast<std::size_t>(cell);
        return know_[c] == unknown && shownAround_[c] > 0;
    }
    int open_around(int cell) const { return open_[static_cast<std::size_t>(cell)]; }
    int frontier_count() const { return frontierCount_; }
    int shown_count() const { return shownCount_; }
    // The numbers that still touch undecided cells.
    void constraint_cells(std::vector<int>& out) const;

private:
    struct Enumeration {
        // feasible[k]: some layout puts k mines in the cells. seen[i * (n + 1) + k] (kept only
        // when asked) and any[i]: bit 0 when cell i is free in such a layout, bit 1 when it
        // holds a mine.
        std::vector<std::uint8_t> feasible;
        std::vector<std::uint8_t> seen;
        std::vector<std::uint8_t> any;
    };
    struct Group {
        std::vector<int> cells;
        Enumeration layouts;
        bool exact = false;
    };
    struct Verdict {
        int cell;
        Knowledge k;
    };

    template <class F>
    void each_neighbour(int cell, F&& f) const;
    void touch(int cell);
    void recount(int cell);
    void decide(int cell, Knowledge k);
    // decide() that also lists a cell newly decided.
    void learn(int cell, Knowledge k);
    std::uint64_t open_mask(int a, int ox, int oy) const;
    void decide_mask(int a, std::uint64_t mask, Knowledge k);
    bool pair_rule(int a);
    void next_stamp();
    void collect_group(int start, std::vector<int>& cells, std::vector<int>& numbers);
    void collect_window(int a, std::vector<int>& cells, std::vector<int>& numbers) const;
    bool enumerate(const std::vector<int>& cells, const std::vector<int>& numbers, std::int64_t budget,
                   bool perCount, Enumeration& out);
    void judge_cell(int cell, std::uint8_t seen, std::vector<Verdict>& verdicts);
    void weigh_mine_count(const std::vector<Group>& groups, std::vector<Verdict>& verdicts);

    int w_ = 0;
    int h_ = 0;
    int minesLeft_ = 0;
    int unknownCount_ = 0;
    bool contradiction_ = false;
    bool complete_ = true;
    std::vector<std::uint8_t> know_;
    std::vector<std::int8_t> number_;
    // Shown neighbours of each cell, kept so that the frontier is counted as it changes.
    std::vector<std::uint8_t> shownAround_;
    int frontierCount_ = 0;
    int shownCount_ = 0;
    // For shown cells: the number less the known mines around, and the undecided cells around.
    std::vector<std::int8_t> need_;
    std::vector<std::uint8_t> open_;
    std::vector<int> queue_;
    std::vector<std::uint8_t> queued_;
    // Shown cells whose surroundings changed since the last group pass.
    std::vector<int> dirtyList_;
    std::vector<std::uint8_t> dirty_;
    // Scratch for group building: a stamp per cell instead of clearing a mark grid.
    std::vector<std::uint32_t> stamp_;
    std::vector<int> slot_;
    std::uint32_t stampNow_ = 0;
};

} // namespace vornisk
