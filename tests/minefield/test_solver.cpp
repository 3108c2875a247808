// The solver: each rule on a small hand-made position, and every certain cell of random
// small positions against the brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "minefield/board_fixture.hpp"
#include "minefield/brute_force_player.hpp"
#include "minefield/solver.hpp"

namespace vornisk {
namespace {

// A position drawn as rows: '*' a covered mine, '.' a covered free cell, 'F' a flagged mine,
// 'f' a flag on a free cell, 'o' an uncovered cell (its number is counted from the mines).
struct Position {
    BoardView view;
    std::vector<std::uint8_t> mines;
};

Position position(const std::vector<std::string>& rows)
{
    Position p;
    p.view.width = static_cast<int>(rows[0].size());
    p.view.height = static_cast<int>(rows.size());
    const int w = p.view.width;
    for (const std::string& row : rows) {
        for (const char c : row) {
            p.mines.push_back(c == '*' || c == 'F' ? 1 : 0);
        }
    }
    const std::vector<int> near = test::numbers_of(w, p.view.height, p.mines);
    for (std::size_t i = 0; i < p.mines.size(); ++i) {
        const char c = rows[i / static_cast<std::size_t>(w)][i % static_cast<std::size_t>(w)];
        p.view.cells.push_back(c == 'o'                ? static_cast<std::int8_t>(near[i])
                               : c == 'F' || c == 'f' ? viewFlagged
                                                      : viewCovered);
        p.view.mines += p.mines[i];
    }
    return p;
}

// The verdicts as rows in the same shape: 's' certainly safe, 'm' certainly a mine, '?'
// undecided, 'o' uncovered.
std::vector<std::string> verdicts(const BoardView& view, const SolveResult& r)
{
    std::vector<std::string> rows(static_cast<std::size_t>(view.height), std::string(static_cast<std::size_t>(view.width), '?'));
    for (int c = 0; c < view.cell_count(); ++c) {
        if (view.cells[static_cast<std::size_t>(c)] >= 0) {
            rows[static_cast<std::size_t>(c / view.width)][static_cast<std::size_t>(c % view.width)] = 'o';
        }
    }
    for (const int c : r.safe) {
        rows[static_cast<std::size_t>(c / view.width)][static_cast<std::size_t>(c % view.width)] = 's';
    }
    for (const int c : r.mines) {
        rows[static_cast<std::size_t>(c / view.width)][static_cast<std::size_t>(c % view.width)] = 'm';
    }
    return rows;
}

struct RuleCase {
    const char* name;
    std::vector<std::string> board;
    bool useMineCount;
    bool trustFlags;
    std::vector<std::string> expected;
};

TEST(Solver, EachRuleOnHandMadePositions)
{
    const RuleCase cases[] = {
        // 1-2-1 against a wall: the pair rule (a number less its neighbour's).
        {"one two one", {"*.*", "ooo", "ooo"}, false, false, {"msm", "ooo", "ooo"}},
        // A 1 whose two cells lie inside its neighbour's three: the third is free.
        {"subset at both walls", {"*..*", "oooo"}, false, false, {"mssm", "oooo"}},
        // Cells no number reaches are left open without the count of mines...
        {"untouched cells without the count", {"*.o...", "ooo...", "ooo..."}, false, false,
         {"msos??", "ooos??", "ooos??"}},
        // ...which frees them when the numbers already account for every mine...
        {"untouched cells freed by the count", {"*.o...", "ooo...", "ooo..."}, true, false,
         {"msosss", "ooosss", "ooosss"}},
        // ...and mines them when only they are left to hold the rest.
        {"untouched cells mined by the count", {"..o.**", "ooo.**", "ooo.**"}, true, false,
         {"ssosmm", "ooosmm", "ooosmm"}},
        // A wrong flag is a covered cell like any other: the numbers still free it.
        {"untrusted wrong flag", {"fo", "*o", "oo"}, false, false, {"so", "mo", "oo"}},
        // A right flag, trusted, settles what is otherwise a 50/50 ring...
        {"trusted flag", {"Fo.", "ooo", ".o*"}, true, true, {"Fos", "ooo", "som"}},
        // ...which stays open when flags are not trusted.
        {"untrusted right flag", {"Fo.", "ooo", ".o*"}, true, false, {"?o?", "ooo", "?o?"}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = position(c.board);
        p.view.trustFlags = c.trustFlags;
        SolveLimits limits;
        limits.useMineCount = c.useMineCount;
        const SolveResult r = solve(p.view, limits);
        EXPECT_TRUE(r.consistent);
        std::vector<std::string> got = verdicts(p.view, r);
        for (std::size_t y = 0; y < got.size(); ++y) {
            for (std::size_t x = 0; x < got[y].size(); ++x) {
                if (c.expected[y][x] == 'F') {
                    got[y][x] = 'F';
                }
            }
        }
        EXPECT_EQ(got, c.expected);
    }
}

struct RandomCase {
    int width, height, mines;
    // Random safe cells uncovered (each opening its empty region) before the solver is asked.
    int presses;
    int positions;
};

// Mines placed at random and some presses on free cells (only on empty ones when asked).
void random_position(const RandomCase& c, bool emptyPresses, std::mt19937_64& rng, std::vector<std::uint8_t>& mines,
                     std::vector<int>& cells)
{
    const int n = c.width * c.height;
    mines.assign(static_cast<std::size_t>(n), 0);
    for (int placed = 0; placed < c.mines;) {
        const auto i = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng));
        placed += mines[i] == 0 ? 1 : 0;
        mines[i] = 1;
    }
    const std::vector<int> near = test::numbers_of(c.width, c.height, mines);
    cells.assign(static_cast<std::size_t>(n), -1);
    for (int press = 0, draws = 0; press < c.presses && draws < 100000; ++draws) {
        const auto i = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng));
        const bool taken = mines[i] == 0 && (!emptyPresses || near[i] == 0);
        if (taken) {
            test::open_cell(c.width, c.height, near, cells, static_cast<int>(i));
        }
        // Without emptyPresses a draw on a mine is a press the player did not make.
        press += taken || !emptyPresses ? 1 : 0;
    }
}

TEST(Solver, FindsEveryCellTheBruteForceFinds)
{
    const RandomCase cases[] = {
        {4, 4, 3, 1, 60}, {5, 5, 5, 2, 60}, {6, 5, 8, 3, 60}, {7, 7, 10, 2, 60},
        {8, 8, 12, 3, 60}, {8, 8, 20, 5, 60}, {8, 6, 4, 1, 60}, {3, 8, 6, 2, 40},
    };
    std::mt19937_64 rng(23);
    int neededCount = 0;
    for (const RandomCase& c : cases) {
        for (int p = 0; p < c.positions; ++p) {
            std::vector<std::uint8_t> mines;
            std::vector<int> cells;
            random_position(c, false, rng, mines, cells);
            BoardView view{c.width, c.height, c.mines, {}, false};
            for (const int cell : cells) {
                view.cells.push_back(static_cast<std::int8_t>(cell));
            }
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " position " + std::to_string(p));
            const test::BruteCertain expected = test::brute_certain(c.width, c.height, c.mines, cells);
            const SolveResult r = solve(view);
            ASSERT_TRUE(r.consistent);
            EXPECT_TRUE(r.complete);
            EXPECT_EQ(r.safe, expected.safe);
            EXPECT_EQ(r.mines, expected.mines);
            // Groups left to the windows: fewer cells, never a wrong one.
            const SolveResult windows = solve(view, SolveLimits{3, 1000, true});
            EXPECT_TRUE(std::includes(expected.safe.begin(), expected.safe.end(), windows.safe.begin(), windows.safe.end()));
            EXPECT_TRUE(std::includes(expected.mines.begin(), expected.mines.end(), windows.mines.begin(), windows.mines.end()));
            SolveLimits local;
            local.useMineCount = false;
            const SolveResult withoutCount = solve(view, local);
            neededCount += withoutCount.safe.size() + withoutCount.mines.size() < r.safe.size() + r.mines.size() ? 1 : 0;
        }
    }
    // Some of these positions are settled only by the count of mines left.
    EXPECT_GT(neededCount, 10);
}

// Boards too large for the brute force: every cell called must be what the board holds.
TEST(Solver, NeverCallsACellWrongOnLargerBoards)
{
    const RandomCase cases[] = {{30, 16, 99, 4, 30}, {50, 50, 500, 10, 10}, {40, 40, 400, 30, 10}, {24, 24, 150, 2, 30}};
    std::mt19937_64 rng(5);
    int called = 0;
    for (const RandomCase& c : cases) {
        for (int p = 0; p < c.positions; ++p) {
            std::vector<std::uint8_t> mines;
            std::vector<int> cells;
            // Presses on empty cells, which open regions with long borders to solve.
            random_position(c, true, rng, mines, cells);
            BoardView view{c.width, c.height, c.mines, std::vector<std::int8_t>(cells.begin(), cells.end()), false};
            const SolveResult r = solve(view);
            ASSERT_TRUE(r.consistent);
            for (const int cell : r.safe) {
                EXPECT_EQ(mines[static_cast<std::size_t>(cell)], 0) << "cell " << cell;
            }
            for (const int cell : r.mines) {
                EXPECT_EQ(mines[static_cast<std::size_t>(cell)], 1) << "cell " << cell;
            }
            called += static_cast<int>(r.safe.size() + r.mines.size());
        }
    }
    EXPECT_GT(called, 5000);
}

TEST(Solver, RefusesViewsThatCannotBe)
{
    // A 1 with no covered cell around it, a 3 with two, and cells that do not match the size.
    const std::vector<BoardView> views = {
        {2, 1, 1, {1, 0}, false},
        {2, 2, 3, {3, -1, -1, 0}, false},
        {3, 3, 1, {0, 0}, false},
        {2, 1, 0, {9, -1}, false},
    };
    for (const BoardView& view : views) {
        const SolveResult r = solve(view);
        EXPECT_FALSE(r.consistent);
        EXPECT_TRUE(r.safe.empty() && r.mines.empty());
        EXPECT_EQ(find_safe_cell(view), -1);
    }
}

TEST(Solver, HintPrefersUnflaggedCellsNearTheAsker)
{
    // The 0s free every covered cell around them, the flagged corner among them.
    const Position p = position({"f...*", "oo...", "oo...", "....."});
    // Nearest to the bottom right: (2, 3); with no cell given, the first unflagged one.
    EXPECT_EQ(find_safe_cell(p.view, 3 * 5 + 4), 3 * 5 + 2);
    EXPECT_EQ(find_safe_cell(p.view), 1);
    // A wrong flag is offered when it is the only safe cell.
    EXPECT_EQ(find_safe_cell(position({"fo", "*o", "oo"}).view, 5), 0);
    // Nothing certain: no hint.
    EXPECT_EQ(find_safe_cell(position({"*.", "oo"}).view), -1);
}

TEST(Solver, SeesTheGridControlAsThePlayerDoes)
{
    test::BoardGame game(7, 10, 10, 4);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_flag_cell(g, 0, 0);
    BoardView before = board_view_of(g);
    EXPECT_EQ(before.cells[0], viewFlagged);
    EXPECT_EQ(std::count(before.cells.begin(), before.cells.end(), viewCovered), 69);

    scr_execute_clear(g, 3, 5, 0);
    const BoardView view = board_view_of(g);
    EXPECT_EQ(view.mines, g.gridMines);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 7; ++x) {
            const std::int8_t cell = view.cells[static_cast<std::size_t>(y * 7 + x)];
            if (g.clearedGrid.get(x, y) != 0) {
                EXPECT_EQ(cell, g.nearGrid.get(x, y));
            } else {
                EXPECT_EQ(cell, g.flagGrid.get(x, y) != 0 ? viewFlagged : viewCovered);
            }
        }
    }
    // Whatever the solver calls safe on the real board hides no mine.
    for (const int c : solve(view).safe) {
        EXPECT_EQ(g.mineGrid.get(c % 7, c / 7), 0);
    }
}

} // namespace
} // namespace vornisk
