// First-press mine placement: counts, the press block, the inversion, the relocation and
// the refill inside the block.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "input/board_actions.hpp"
#include "minefield/board_fixture.hpp"
#include "minefield/no_guess_generator.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

struct PlacementCase {
    const char* name;
    int width, height, mines, px, py;
    int placed;
    bool pressedIsMine;
    bool blockFree;
    int seeds;
};

int block_mines(const oGridControl& g, int px, int py)
{
    return static_cast<int>(g.mineGrid.region_sum(px - 2, py - 2, px + 2, py + 2));
}

TEST(Placement, CountsPressedCellAndPressBlock)
{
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
                    safeCleared += game.uncovered(x, y) && !game.mine(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(g.leftToClear, c.width * c.height - c.placed - safeCleared);
            EXPECT_EQ(g.lost, c.pressedIsMine ? 1 : 0);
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
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{6, 0}, std::pair{0, 9}}) {
            scr_execute_flag(g, x, y, 0);
        }
        EXPECT_EQ(g.minesLeft, 27);
        scr_execute_clear(g, 3, 5, 0);
        EXPECT_EQ(game.flags(), 3);
        EXPECT_EQ(g.minesLeft, 30 - 3);
        flaggedMines += game.mine(0, 0) + game.mine(6, 0) + game.mine(0, 9);
    }
    EXPECT_GT(flaggedMines, 0);
}

TEST(Placement, ClearActionOnAFlaggedCellPlacesNothing)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    scr_execute_flag(g, 3, 5, 0);
    scr_execute_clear(g, 3, 5, 0);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(game.mines(), 0);
    EXPECT_EQ(game.cleared(), 0);
    EXPECT_EQ(g.minesLeft, 9);
}

TEST(Placement, TakesAMineGridMadeElsewhere)
{
    BoardGame game(7, 10, 10, 1);
    oGridControl& g = game.g();
    const NoGuessBoard board = generate_no_guess({7, 10, 12, 3, 5, 9, std::nullopt, 200}, std::atomic<bool>{false});
    ASSERT_TRUE(board.certified);
    ASSERT_TRUE(scr_grid_take_mines(g, board.mineGrid));
    EXPECT_EQ(g.mineGrid.values(), board.mineGrid);
    EXPECT_EQ(g.gridMines, 12);
    EXPECT_EQ(g.minesLeft, 12);
    EXPECT_EQ(g.leftToClear, 70 - 12);
    EXPECT_EQ(g.nearGrid.get(3, 5), 0);
    // A grid of another size leaves the board as it was.
    EXPECT_FALSE(scr_grid_take_mines(g, std::vector<std::uint8_t>(69, 1)));
    EXPECT_EQ(g.gridMines, 12);
    EXPECT_EQ(g.mineGrid.values(), board.mineGrid);
}

} // namespace
} // namespace vornisk
