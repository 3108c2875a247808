// The 3BV count on hand-made layouts and against a count made another way on random boards.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "minefield/board_3bv.hpp"

namespace vornisk {
namespace {

// Rows separated by '|': 'M' is a mine, any other character a safe cell.
Grid<std::uint8_t> layout(const std::string& text)
{
    // One empty row stands ready, since rows.back() needs an element before the first '|'. "M.|.."
    // ends as two rows of two cells.
    std::vector<std::string> rows(1);
    for (const char c : text) {
        if (c == '|') {
            rows.emplace_back();
        } else {
            rows.back() += c;
        }
    }
    // The first row sets the width, so no later row may be shorter: the loop below would index
    // past its end.
    Grid<std::uint8_t> mines(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < mines.height(); ++y) {
        for (int x = 0; x < mines.width(); ++x) {
            mines.set(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'M' ? 1 : 0);
        }
    }
    return mines;
}

TEST(Board3bv, HandMadeLayouts)
{
    struct Case {
        const char* what;
        const char* board;
        int expected;
    };
    // The expected value is one press per opening plus one per number with no empty neighbour. In
    // "..M.M" cell 0 is an opening that takes the number in cell 1 with it, and cell 3 stands
    // alone between two mines: 2. In "...M...|.......|MMMMMMM" the upper corners are two openings,
    // and the cell under the upper mine touches neither: 2 + 1 = 3.
    const Case cases[] = {
        {"one opening: the whole board", "...|...|...", 1},
        {"one opening with its numbered border", "M....|.....|.....", 1},
        {"two openings split by a wall of mines", "...M...|...M...|...M...", 2},
        {"openings touching only across a corner are one", "..MM|..MM|MM..|MM..", 2},
        {"no opening: every safe cell is numbered", "M.M|...|M.M", 5},
        {"a number outside every opening counts beside the opening", "..M.M", 2},
        {"numbers around a lone mine in a corner, the rest open", "M.|..", 3},
        {"a single safe cell among mines", "MM|M.", 1},
        {"mines only", "MM|MM", 0},
        {"one safe cell alone", ".", 1},
        {"a number between two openings that meet only through it", "..M|...|M..", 2},
        {"a number under a wall touching no opening counts alone", "...M...|.......|MMMMMMM", 3},
        {"a row cut off by mines is all lone numbers", "..M..|..M..|MMMMM|.....", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(board_3bv(layout(c.board)), c.expected) << c.board;
    }
}

// Counted another way: the empty cells joined into regions by a union-find, one press per
// region, and one per safe cell with no empty neighbour.
int union_find_3bv(const Grid<std::uint8_t>& mines)
{
    const int w = mines.width();
    const int h = mines.height();
    // Cells off the board read as no mine, so empty() can scan a full 3 x 3 block at an edge.
    const auto mine = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mines.get(x, y) != 0; };
    // This can be true for a cell off the board as well, so the callers below check the bounds
    // before they ask about a neighbour.
    const auto empty = [&](int x, int y) {
        if (mine(x, y)) {
            return false;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (mine(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<int> parent(static_cast<std::size_t>(w * h));
    std::iota(parent.begin(), parent.end(), 0);
    // Follows parents to the cell that is its own parent, pointing each cell passed at its
    // grandparent to keep later walks short. The right side is evaluated first, so both lookups
    // use the old i.
    const auto root = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            i = parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        }
        return i;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!empty(x, y)) {
                continue;
            }
            // Four of the eight directions are enough: the other four are the same pairs seen from
            // the other cell. Only {-1, 1} can leave the board on the left, and no direction goes
            // up, so ny needs no lower bound.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && nx < w && ny < h && empty(nx, ny)) {
                    // Roots are joined, not the cells themselves, or the rest of a region would be
                    // cut off. Two cells already in one region just write the root to itself.
                    parent[static_cast<std::size_t>(root(y * w + x))] = root(ny * w + nx);
                }
            }
        }
    }
    int count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (mine(x, y)) {
                continue;
            }
            if (empty(x, y)) {
                // A region has exactly one cell that is its own root, so it adds one press however
                // large it is.
                count += root(y * w + x) == y * w + x ? 1 : 0;
                continue;
            }
            // A number next to an empty cell is opened along with that region and costs no press
            // of its own.
            bool besideEmpty = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    besideEmpty = besideEmpty || (nx >= 0 && ny >= 0 && nx < w && ny < h && empty(nx, ny));
                }
            }
            count += besideEmpty ? 0 : 1;
        }
    }
    return count;
}

TEST(Board3bv, MatchesAnIndependentCountOnRandomBoards)
{
    // A fixed seed keeps the sequence of random numbers the same from run to run, so a failing
    // round can be repeated.
    std::mt19937 random(25);
    for (int round = 0; round < 400; ++round) {
        // Sides from 1 up bring in single rows and columns, where most neighbours are off the
        // board. The density runs from boards that are one opening to boards with hardly an empty
        // cell.
        const int w = std::uniform_int_distribution(1, 40)(random);
        const int h = std::uniform_int_distribution(1, 40)(random);
        const double density = std::uniform_real_distribution(0.0, 0.45)(random);
        Grid<std::uint8_t> mines(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                mines.set(x, y, std::bernoulli_distribution(density)(random) ? 1 : 0);
            }
        }
        ASSERT_EQ(board_3bv(mines), union_find_3bv(mines)) << w << " x " << h << " at " << density;
    }
}

} // namespace
} // namespace vornisk
