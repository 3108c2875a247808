// First-press mine placement: counts, the press block, the inversion, the relocation and
// the refill inside the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/random.hpp"
#include "input/board_actions.hpp"
#include "minefield/board_fixture.hpp"
#include "minefield/no_guess_generator.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// blockFree false only skips the check of the press block; it does not say the block must hold
// mines. placed is the count after the request is held to 0 up to the number of cells.
struct PlacementCase {
    const char* name;
    int width, height, mines, px, py;
    int placed;
    bool pressedIsMine;
    bool blockFree;
    int seeds;
};

// The corners are passed unclipped: a press at (0, 0) asks for -2 to 2 both ways, so this leans on
// region_sum coping with coordinates off the board.
int block_mines(const oGridControl& g, int px, int py)
{
    return static_cast<int>(g.mineGrid.region_sum(px - 2, py - 2, px + 2, py + 2));
}

TEST(Placement, CountsPressedCellAndPressBlock)
{
    // On 7 x 10, 61 is the first count not below cells - 9, where placement stops retrying for a
    // free block. 45 just fills the cells outside the block, and 69 leaves only the pressed cell
    // free.
    const PlacementCase cases[] = {
        {"1x1 with one mine", 1, 1, 1, 0, 0, 1, true, false, 3},
        {"7x10 asking 9999", 7, 10, 9999, 3, 5, 70, true, false, 3},
        {"7x10 with 69", 7, 10, 69, 3, 5, 69, false, false, 10},
        {"7x10 with 61, cells - 9", 7, 10, 61, 3, 5, 61, false, false, 10},
        {"7x10 with 60", 7, 10, 60, 3, 5, 60, false, false, 10},
        {"7x10 with 45 fills everything outside", 7, 10, 45, 3, 5, 45, false, true, 10},
        {"3x3 with 1, block is the board", 3, 3, 1, 1, 1, 1, false, false, 10},
        {"corner of 30x30", 30, 30, 100, 0, 0, 100, false, true, 10},
        {"edge of 30x30", 30, 30, 100, 29, 15, 100, false, true, 10},
        {"exactly half, placed directly", 10, 10, 50, 4, 4, 50, false, true, 10},
        {"no mines", 7, 10, 0, 3, 5, 0, false, true, 2},
        {"negative count", 7, 10, -5, 3, 5, 0, false, true, 2},
        {"200x200 with 9999", 200, 200, 9999, 100, 100, 9999, false, true, 3},
        {"200x200 with 39000, inverted", 200, 200, 39000, 100, 100, 39000, false, true, 3},
    };
    for (const PlacementCase& c : cases) {
        for (int seed = 1; seed <= c.seeds; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            BoardGame game(c.width, c.height, c.mines, static_cast<std::uint64_t>(seed));
            // The counts below are read straight after the press, with no frame run in between.
            global.clearAnimation = 0;
            oGridControl& g = game.g();
            scr_execute_clear(g, c.px, c.py, 0);
            EXPECT_EQ(game.mines(), c.placed);
            EXPECT_EQ(g.gridMines, c.placed);
            EXPECT_EQ(g.firstPress, 0);
            EXPECT_EQ(game.mine(c.px, c.py), c.pressedIsMine);
            if (c.blockFree) {
                EXPECT_EQ(block_mines(g, c.px, c.py), 0);
            }
            // Counters agree with the board: every safe cell is covered or cleared once.
            int safeCleared = 0;
            for (int x = 0; x < c.width; ++x) {
                for (int y = 0; y < c.height; ++y) {
                    // An uncovered mine is left out, so a losing press does not lower the expected
                    // leftToClear: 1x1 gives 1 - 1 - 0 = 0.
                    safeCleared += game.uncovered(x, y) && !game.mine(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(g.leftToClear, c.width * c.height - c.placed - safeCleared);
            EXPECT_EQ(g.lost, c.pressedIsMine ? 1 : 0);
        }
    }
}

// The placement as its rule reads, on a byte grid, draw for draw: a board above 46340 cells
// draws each pick on its own. A seed must keep making the same board.
std::vector<std::uint8_t> placed_by_the_rule(int w, int h, int mines, int px, int py)
{
    const int cells = w * h;
    std::vector<std::uint8_t> m(static_cast<std::size_t>(cells), 0);
    // Row by row, the order in which mineGrid.values() is compared with this grid later.
    const auto at = [&](int x, int y) -> std::uint8_t& { return m[static_cast<std::size_t>(y * w + x)]; };
    // The block is clipped to the board: 25 cells in the open, 9 for a press in a corner.
    const int x1 = std::max(px - 2, 0), x2 = std::min(px + 2, w - 1), y1 = std::max(py - 2, 0), y2 = std::min(py + 2, h - 1);
    const auto inBlock = [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    const auto blockMines = [&] {
        int n = 0;
        for (int x = x1; x <= x2; ++x) {
            for (int y = y1; y <= y2; ++y) {
                n += at(x, y);
            }
        }
        return n;
    };
    const auto setBlock = [&](std::uint8_t v) {
        for (int x = x1; x <= x2; ++x) {
            for (int y = y1; y <= y2; ++y) {
                at(x, y) = v;
            }
        }
    };
    // Each call starts from an empty grid. A draw that hits a taken cell uses up a random number
    // without lowering the count, so the redraws are part of the sequence a seed fixes.
    const auto place = [&] {
        std::fill(m.begin(), m.end(), 0);
        // Above half, the free cells are drawn and the grid is flipped: 30150 mines of 50250 means
        // 20100 draws that land. Exactly half is still placed directly. With every cell a mine
        // nothing is drawn at all.
        const bool inverted = static_cast<double>(mines) / cells > 0.5;
        for (int count = inverted ? cells - mines : mines; count > 0;) {
            std::uint8_t& cell = m[static_cast<std::size_t>(random_irange(0, cells - 1))];
            if (cell == 0) {
                cell = 1;
                --count;
            }
        }
        if (inverted) {
            for (std::uint8_t& cell : m) {
                cell = cell != 0 ? 0 : 1;
            }
        }
    };
    // Stays true for dense boards, which are placed once and go straight on to the relocation.
    bool relocate = true;
    if (mines < cells - 9) {
        for (int attempt = 1; attempt <= 3 && relocate; ++attempt) {
            place();
            // The third board is kept whatever its block holds. If that block happens to be free,
            // k is 0 below and the board passes through unchanged, without further draws.
            relocate = attempt == 3 || blockMines() != 0;
        }
    } else {
        place();
    }
    if (!relocate) {
        return m;
    }
    // The order of this list matters: the draws below are indexes into it, so collecting column by
    // column would give another board for the same seed.
    std::vector<std::pair<int, int>> outside;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y) == 0 && !inBlock(x, y)) {
                outside.emplace_back(x, y);
            }
        }
    }
    int k = blockMines();
    // A partial shuffle: each draw takes from i onwards, so no cell is picked twice. It ends when
    // the block's mines are all moved or the outside is full; k is then what must go back. For
    // 50241 mines around a 25-cell block that is 50241 - 50225 = 16.
    for (std::size_t i = 0; i < outside.size() && k > 0; ++i, --k) {
        std::swap(outside[i], outside[static_cast<std::size_t>(random_irange(static_cast<int>(i), static_cast<int>(outside.size() - 1)))]);
        at(outside[i].first, outside[i].second) = 1;
    }
    const int blockCells = (x2 - x1 + 1) * (y2 - y1 + 1);
    // The block is emptied only now, after its mines were counted into k. It is filled whole,
    // pressed cell included, only when k covers every cell of it.
    setBlock(k >= blockCells && k > 0 ? 1 : 0);
    // k is below blockCells here, so the cells other than the pressed one can hold all of it and
    // the loop ends.
    while (k > 0 && k < blockCells) {
        // x is drawn before y, and both before the cell is tested: a rejected pick still costs two
        // draws.
        const int x = random_irange(x1, x2);
        const int y = random_irange(y1, y2);
        if ((x != px || y != py) && at(x, y) == 0) {
            at(x, y) = 1;
            --k;
        }
    }
    return m;
}

TEST(Placement, MakesTheBoardOfItsRuleDrawForDraw)
{
    struct Case {
        const char* name;
        int width, height, mines, px, py;
    };
    // 250 x 201 is 50250 cells, above the 46340 from which each pick is drawn on its own. 50241 is
    // exactly cells - 9, so it takes the path without retries.
    const Case cases[] = {
        {"a tenth: the block is rarely free at once", 250, 201, 5025, 125, 100},
        {"a fifth, pressed in a corner", 250, 201, 10050, 0, 0},
        {"three fifths: the free cells are placed", 250, 201, 30150, 249, 100},
        {"all but 9: mines put back in the block", 250, 201, 50241, 125, 100},
        {"every cell", 250, 201, 50250, 3, 200},
        {"none", 250, 201, 0, 125, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(c.width, c.height, c.mines);
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            random_seed(seed);
            const std::vector<std::uint8_t> expected = placed_by_the_rule(c.width, c.height, c.mines, c.px, c.py);
            // Seeded again so that both placements start from the same point of the sequence; one
            // draw more or less in either would shift the picks after it.
            random_seed(seed);
            // The game is shared by the three seeds, so the count is set again and the placement
            // must also clear the mines of the seed before.
            game.g().gridMines = c.mines;
            scr_grid_mines_from_press(game.g(), c.px, c.py);
            EXPECT_EQ(game.g().mineGrid.values(), expected) << "seed " << seed;
        }
    }
}

TEST(Placement, SmallBoardsEndAtOnce)
{
    {
        // Every cell but the pressed one holds a mine: uncovering it wins.
        BoardGame game(7, 10, 69);
        scr_execute_clear(game.g(), 3, 5, 0);
        game.frames(1);
        EXPECT_EQ(game.g().won, 1);
    }
    {
        BoardGame game(1, 1, 1);
        scr_execute_clear(game.g(), 0, 0, 0);
        game.frames(1);
        // lost is 1 right after the press and 2 once a frame has run. No safe cell is left here
        // either, as in a win, but the loss must come first.
        EXPECT_EQ(game.g().lost, 2);
        EXPECT_EQ(game.g().won, 0);
    }
    {
        // No mines: the first uncover opens the whole board and wins.
        BoardGame game(7, 10, 0);
        global.clearAnimation = 0;
        scr_execute_clear(game.g(), 0, 0, 0);
        EXPECT_EQ(game.cleared(), 70);
        EXPECT_EQ(game.g().leftToClear, 0);
        game.frames(1);
        EXPECT_EQ(game.g().won, 1);
    }
}

// The block covers the whole board, so nothing lies outside and the one mine is always put back by
// the refill, which skips the pressed cell.
TEST(Placement, ThreeByThreeBoardPutsTheMineOnAnyOtherCell)
{
    std::set<std::pair<int, int>> seen;
    for (int seed = 1; seed <= 200; ++seed) {
        BoardGame game(3, 3, 1, static_cast<std::uint64_t>(seed));
        scr_execute_clear(game.g(), 1, 1, 0);
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                if (game.mine(x, y)) {
                    seen.insert({x, y});
                }
            }
        }
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_FALSE(seen.contains({1, 1}));
}

TEST(Placement, RefillLogsOneLineForTheMinesPutBackThenTheTime)
{
    struct Case {
        int mines;
        int refilled;
    };
    // With the press at the centre of 7 x 10 the block has 25 cells and 45 lie outside.
    for (const Case c : {Case{61, 16}, Case{60, 15}}) {
        BoardGame game(7, 10, c.mines);
        test::LogCapture log;
        scr_execute_clear(game.g(), 3, 5, 0);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], "Put back " + std::to_string(c.refilled) + " mines inside the press block");
        EXPECT_EQ(log.lines.back(), "Calculated the grid in 0 ms");
        EXPECT_EQ(block_mines(game.g(), 3, 5), c.refilled);
    }
}

TEST(Placement, FlagsBeforeTheFirstPressStayAndMayCoverMines)
{
    int flaggedMines = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        BoardGame game(7, 10, 30, static_cast<std::uint64_t>(seed));
        oGridControl& g = game.g();
        // These three corners lie outside the press block, which spans x 1 to 5 and y 3 to 7, so
        // mines can land under the flags.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{6, 0}, std::pair{0, 9}}) {
            scr_execute_flag(g, x, y, 0);
        }
        EXPECT_EQ(g.minesLeft, 27);
        scr_execute_clear(g, 3, 5, 0);
        EXPECT_EQ(game.flags(), 3);
        EXPECT_EQ(g.minesLeft, 30 - 3);
        flaggedMines += game.mine(0, 0) + game.mine(6, 0) + game.mine(0, 9);
    }
    // All 30 mines fit in the 45 cells outside the block, so about two in three of the flagged
    // cells hold one.
    EXPECT_GT(flaggedMines, 0);
}

TEST(Placement, ClearActionOnAFlaggedCellPlacesNothing)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    scr_execute_flag(g, 3, 5, 0);
    scr_execute_clear(g, 3, 5, 0);
    // The first press is still to come, so the next clear on an unflagged cell is the one that
    // places mines.
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(game.mines(), 0);
    EXPECT_EQ(game.cleared(), 0);
    EXPECT_EQ(g.minesLeft, 9);
}

TEST(Placement, TakesAMineGridMadeElsewhere)
{
    BoardGame game(7, 10, 10, 1);
    oGridControl& g = game.g();
    // 12 mines where the game was built for 10: the counts below must come from the grid taken
    // over, not from the game's own setting.
    const NoGuessBoard board = generate_no_guess({7, 10, 12, 3, 5, 9, std::nullopt, 200}, std::atomic<bool>{false});
    ASSERT_TRUE(board.certified);
    ASSERT_TRUE(scr_grid_take_mines(g, board.mineGrid));
    EXPECT_EQ(g.mineGrid.values(), board.mineGrid);
    EXPECT_EQ(g.gridMines, 12);
    EXPECT_EQ(g.minesLeft, 12);
    EXPECT_EQ(g.leftToClear, 70 - 12);
    // The neighbour numbers must be rebuilt from the new grid as well; the generator keeps the
    // block around (3, 5) free.
    EXPECT_EQ(g.nearGrid.get(3, 5), 0);
    // A grid of another size leaves the board as it was.
    EXPECT_FALSE(scr_grid_take_mines(g, std::vector<std::uint8_t>(69, 1)));
    EXPECT_EQ(g.gridMines, 12);
    EXPECT_EQ(g.mineGrid.values(), board.mineGrid);
}

} // namespace
} // namespace vornisk
