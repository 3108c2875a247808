// Flagging, uncovering, chords, the timed uncover wave and the instant fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "input/board_actions.hpp"
#include "look/sound.hpp"
#include "minefield/board_fixture.hpp"
#include "screens/menu_game_end.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

TEST(Flagging, TogglesCounterSoundPitchAndAnimation)
{
    // The same two toggles run with and without the animation: the counter, pitch and sounds must
    // not depend on it, just the list that receives the cell.
    for (const int tween : {1, 0}) {
        SCOPED_TRACE(tween ? "tween on" : "tween off");
        BoardGame game(7, 10, 10);
        global.tweenEnabled = tween;
        oGridControl& g = game.g();
        scr_flag_cell(g, 2, 3);
        EXPECT_EQ(g.flagGrid.get(2, 3), 1);
        EXPECT_EQ(g.minesLeft, 9);
        EXPECT_EQ(g.minesGuiBounce, 1);
        EXPECT_EQ(g.flagPitch, 1);
        EXPECT_EQ(g.flagPitchTimer, 1);
        scr_flag_cell(g, 2, 3);
        EXPECT_EQ(g.flagGrid.get(2, 3), 0);
        EXPECT_EQ(g.minesLeft, 10);
        // No frame passes between the toggles, so the pitch goes on from 1 to 2, and taking a flag
        // off raises it just as setting one does.
        EXPECT_EQ(g.flagPitch, 2);
        EXPECT_EQ(game.sound_ids(), (std::vector<int>{sndFlagSet, sndFlagClear}));
        if (tween) {
            // Both toggles leave an entry of their own although they hit the same cell. Without
            // the tween the same two entries go to the redraw list instead, and the ease grid
            // holds its end value at once.
            EXPECT_EQ(g.flagEaseList.size(), 2u);
            EXPECT_TRUE(g.updateCellList.empty());
        } else {
            EXPECT_TRUE(g.flagEaseList.empty());
            EXPECT_EQ(g.flagEaseGrid.get(2, 3), 0);
            EXPECT_EQ(g.updateCellList.size(), 2u);
        }
    }
}

TEST(Clearing, TweenOffChangesCoversAtOnceAndRedrawsEachCellOnce)
{
    BoardGame game(16, 16, 40);
    global.tweenEnabled = 0;
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 8, 8, 0);
    const int opened = game.cleared();
    // More than the pressed cell and its eight neighbours, so the fill has spread and the checks
    // below see more than a single block.
    ASSERT_GT(opened, 9);
    EXPECT_TRUE(g.removeEaseList.empty());
    // As many redraws as opened cells: a cell queued twice by two of its neighbours would make the
    // list longer.
    EXPECT_EQ(g.updateCellList.size(), static_cast<std::size_t>(opened));
    for (const CellEntry& e : g.updateCellList) {
        EXPECT_EQ(g.removeEaseGrid.get(e.x, e.y), 1);
    }
}

TEST(Clearing, InstantFillOpensTheRegionAndItsBorderInTheCallOfThePress)
{
    BoardGame game(30, 20, 60, 5);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 15, 10, 0);
    EXPECT_TRUE(g.toBeCleared.empty());
    // Every uncovered empty cell has all its neighbours uncovered; nothing else is open.
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (!game.uncovered(x, y)) {
                continue;
            }
            EXPECT_FALSE(game.mine(x, y));
            if (g.nearGrid.get(x, y) == 0) {
                // The nearby sum takes in the cell itself, so it must equal the size of the block
                // cut off at the board's edges: 2 * 2 = 4 at (0, 0), 3 * 3 = 9 away from the
                // edges.
                EXPECT_EQ(scr_get_nearby(g.clearedGrid, x, y),
                          (std::min(x + 1, 29) - std::max(x - 1, 0) + 1) * (std::min(y + 1, 19) - std::max(y - 1, 0) + 1));
            }
        }
    }
    // Of 600 cells 60 are mines, so 540 minus the opened ones must be left. A cell opened twice
    // would count down twice and break this.
    EXPECT_EQ(g.leftToClear, 30 * 20 - 60 - game.cleared());
    EXPECT_EQ(g.soundsToPlay.size(), 10u);
}

// Long enough for the fill's work list to drop its front several times; wrong flags on empty
// cells go through the whole uncover rule, a cell a timed wave has queued is left to it.
TEST(Clearing, InstantFillOpensCellsInTheOrderOfItsWorkList)
{
    constexpr int w = 100;
    constexpr int h = 80;
    BoardGame game(w, h, 0);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    const CellEntry flagged[] = {{0, 79}, {50, 40}, {99, 0}};
    for (const CellEntry& f : flagged) {
        scr_execute_flag(g, f.x, f.y, 0);
    }
    // Marked by hand with no wave behind it, so nothing opens this cell later: it is the one cell
    // left over at the end.
    g.aboutToClearGrid.set(70, 20, 1);
    // Drops the sounds of setting the three flags, leaving those the fill makes.
    game.scenario->clear_sounds();
    scr_execute_clear(g, 10, 10, 0);

    // First in, first out over the blocks, column by column, from the pressed cell.
    std::vector<CellEntry> expected;
    std::vector<bool> seen(w * h, false);
    // Marked as seen from the start, the queued cell is neither expected in the list nor used to
    // spread from. Its neighbours are still reached from their other sides.
    seen[20 * w + 70] = true;
    std::deque<CellEntry> work;
    const auto reach = [&](int x, int y) {
        if (!seen[static_cast<std::size_t>(y * w + x)]) {
            seen[static_cast<std::size_t>(y * w + x)] = true;
            expected.push_back({x, y});
            work.push_back({x, y});
        }
    };
    reach(10, 10);
    while (!work.empty()) {
        const CellEntry at = work.front();
        work.pop_front();
        for_each_in_block(g, at.x, at.y, reach);
    }
    // With both ends given, std::equal compares the lengths too, so a missing or an extra cell
    // fails as well as a wrong order.
    EXPECT_TRUE(std::equal(g.removeEaseList.begin(), g.removeEaseList.end(), expected.begin(), expected.end()));
    EXPECT_EQ(g.removeEaseList.size(), static_cast<std::size_t>(w * h - 1));
    EXPECT_EQ(g.leftToClear, 1);
    EXPECT_FALSE(game.uncovered(70, 20));
    EXPECT_EQ(game.flags(), 0);
    // No mines and three flags put the counter at -3; each flag the fill takes off gives one back.
    EXPECT_EQ(g.minesLeft, 0);
    EXPECT_EQ(game.sound_count(sndFlagClear), 3);
    EXPECT_EQ(g.soundsToPlay.size(), 10u);
    EXPECT_TRUE(g.fillQueue.empty());
}

// A fill large enough to look over the board part way: one cell far from the press, reached
// only after the look, still takes the whole uncover rule, and the cover list keeps the order
// of the work list. The board's cell count is no multiple of 8, and the last cell is looked at
// on its own.
TEST(Clearing, InstantFillHonoursWhatLiesFarAheadOnAHugeRegion)
{
    // 121 * 91 = 11011 = 8 * 1376 + 3, so three cells remain after the last full group of eight,
    // the last cell (120, 90) among them.
    constexpr int w = 121;
    constexpr int h = 91;
    enum class Ahead { nothing, wrongFlag, queuedCell, mineWithoutNumbers, minesAndTheirNumbers };
    struct Case {
        const char* name;
        Ahead ahead;
        // The cell that is prepared before the press and checked after it. The case with several
        // mines places them at fixed cells of its own, and here just names a far cell that must
        // have opened.
        CellEntry at;
    };
    const Case cases[] = {
        {"nothing", Ahead::nothing, {0, 0}},
        {"a wrong flag", Ahead::wrongFlag, {110, 80}},
        {"a wrong flag in the last cell", Ahead::wrongFlag, {w - 1, h - 1}},
        {"a wrong flag beside the press", Ahead::wrongFlag, {6, 5}},
        {"a cell the timed wave queued", Ahead::queuedCell, {110, 80}},
        {"a mine no count shows", Ahead::mineWithoutNumbers, {110, 80}},
        {"a mine no count shows in the last cell", Ahead::mineWithoutNumbers, {w - 1, h - 1}},
        {"a few mines with their numbers", Ahead::minesAndTheirNumbers, {110, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(w, h, 0);
        global.clearAnimation = 0;
        oGridControl& g = game.g();
        const CellEntry press{5, 5};
        switch (c.ahead) {
        case Ahead::nothing:
            break;
        case Ahead::wrongFlag:
            scr_flag_cell(g, c.at.x, c.at.y);
            break;
        case Ahead::queuedCell:
            g.aboutToClearGrid.set(c.at.x, c.at.y, 1);
            break;
        case Ahead::mineWithoutNumbers:
            // nearGrid is left alone on purpose: the cells around the mine still read 0, so the
            // fill runs straight into it instead of stopping at a border of numbers.
            g.mineGrid.set(c.at.x, c.at.y, 1);
            break;
        case Ahead::minesAndTheirNumbers:
            for (const CellEntry m : {CellEntry{60, 45}, CellEntry{100, 20}, CellEntry{30, 70}, CellEntry{31, 70}}) {
                g.mineGrid.set(m.x, m.y, 1);
                // The board was set up with no mines, so each one added takes a cell from those
                // left to clear. The numbers are worked out after the loop, once all four mines
                // lie; the cells beside both (30, 70) and (31, 70) need the two together.
                g.leftToClear -= 1;
            }
            scr_calculate_grid_near(g);
            break;
        }
        game.scenario->clear_sounds();
        // Read after the set-up, so that the wrong flag and the added mines are already in these
        // values and the differences below come from the press alone.
        const double minesLeft = g.minesLeft;
        const int leftToClear = g.leftToClear;
        // scr_execute_clear lays the mines at the first press of a game. These grids are made by
        // hand, so the press enters one step further in.
        scr_clear_place(g, press.x, press.y);

        // First in, first out over the blocks, column by column; a mine or a number opens but
        // leads on to nothing, a queued cell is left to its wave.
        std::vector<CellEntry> expected;
        std::vector<bool> seen(w * h, false);
        std::deque<CellEntry> work;
        const auto reach = [&](int x, int y) {
            if (seen[static_cast<std::size_t>(y * w + x)] || g.aboutToClearGrid.get(x, y) != 0) {
                return;
            }
            seen[static_cast<std::size_t>(y * w + x)] = true;
            expected.push_back({x, y});
            if (g.mineGrid.get(x, y) == 0 && g.nearGrid.get(x, y) == 0) {
                work.push_back({x, y});
            }
        };
        reach(press.x, press.y);
        while (!work.empty()) {
            const CellEntry at = work.front();
            work.pop_front();
            for_each_in_block(g, at.x, at.y, reach);
        }
        EXPECT_TRUE(std::equal(g.removeEaseList.begin(), g.removeEaseList.end(), expected.begin(), expected.end()));
        EXPECT_EQ(g.removeEaseList.size(), expected.size());
        EXPECT_EQ(game.flags(), 0);
        EXPECT_EQ(g.soundsToPlay.size(), 10u);
        EXPECT_TRUE(g.fillQueue.empty());
        const bool flagged = c.ahead == Ahead::wrongFlag;
        EXPECT_EQ(game.sound_count(sndFlagClear), flagged ? 1 : 0);
        // The wrong flag had lowered the counter by one, and the fill gives that back when it
        // removes the flag.
        EXPECT_EQ(g.minesLeft, minesLeft + (flagged ? 1 : 0));
        const bool mine = c.ahead == Ahead::mineWithoutNumbers;
        EXPECT_EQ(g.lost, mine ? 1 : 0);
        EXPECT_EQ(g.mineEaseList.size(), mine ? 1u : 0u);
        EXPECT_EQ(game.sound_count(sndExplode), mine ? 1 : 0);
        // A mine never counts as a cleared cell.
        EXPECT_EQ(g.leftToClear, leftToClear - static_cast<int>(expected.size()) + (mine ? 1 : 0));
        EXPECT_EQ(game.uncovered(c.at.x, c.at.y), c.ahead != Ahead::queuedCell);
    }
}

TEST(Clearing, TimedWaveQueuesEachCellOnceAndOpensTheSameRegion)
{
    std::vector<std::uint8_t> expected;
    int expectedLeft = 0;
    {
        // One game runs at a time: a new one resets the runtime.
        BoardGame instant(30, 20, 60, 5);
        global.clearAnimation = 0;
        scr_execute_clear(instant.g(), 15, 10, 0);
        expected = instant.g().clearedGrid.values();
        expectedLeft = instant.g().leftToClear;
    }
    // The same arguments as above give the same board, without which the two results could not be
    // compared. clearAnimation stays as a new game has it, which is the timed wave.
    BoardGame timed(30, 20, 60, 5);
    oGridControl& g = timed.g();
    scr_execute_clear(g, 15, 10, 0);
    // The call itself opens just the pressed cell. It lies away from the edges, so all eight
    // neighbours wait in the queue, due almost at once.
    EXPECT_EQ(timed.cleared(), 1);
    EXPECT_EQ(g.toBeCleared.size(), 8u);
    for (const DelayedClear& e : g.toBeCleared) {
        EXPECT_NEAR(e.due, g.gameTime, 0.02);
    }
    timed.frames_until([&] { return g.toBeCleared.empty(); });
    EXPECT_EQ(g.clearedGrid.values(), expected);
    EXPECT_EQ(g.leftToClear, expectedLeft);
}

TEST(Clearing, WaveRemovesAWrongFlagOnAnEmptyCell)
{
    BoardGame game(7, 10, 0);
    oGridControl& g = game.g();
    // The flag lies in the corner opposite the press, so it is still standing when the call
    // returns and is met by the wave in a later frame.
    scr_execute_flag(g, 6, 9, 0);
    scr_execute_clear(g, 0, 0, 0);
    // No mines minus one flag. The counter returns to 0 when the wave takes the flag off.
    EXPECT_EQ(g.minesLeft, -1);
    game.scenario->clear_sounds();
    game.frames_until([&] { return game.uncovered(6, 9); });
    EXPECT_EQ(g.flagGrid.get(6, 9), 0);
    EXPECT_EQ(g.minesLeft, 0);
    EXPECT_EQ(game.sound_count(sndFlagClear), 1);
}

// A cleared number whose mines can all be left unflagged while wrong flags make up the count.
struct ChordSetup {
    // Off the board until a cell is found.
    int x = -1, y = -1;
};

// Takes the first uncovered 2, column by column, with at least two covered safe cells around it.
// Two flags on those match the number, which lets the chord go ahead while both mines stay
// unflagged. Returns nothing if the board has no such cell, and the caller's assertion then stops
// the test.
std::optional<ChordSetup> find_two_mine_chord(BoardGame& game)
{
    oGridControl& g = game.g();
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            if (!game.uncovered(x, y) || g.nearGrid.get(x, y) != 2) {
                continue;
            }
            int coveredSafe = 0;
            for (int i = std::max(x - 1, 0); i <= std::min(x + 1, g.gridWidth - 1); ++i) {
                for (int j = std::max(y - 1, 0); j <= std::min(y + 1, g.gridHeight - 1); ++j) {
                    coveredSafe += !game.uncovered(i, j) && !game.mine(i, j) ? 1 : 0;
                }
            }
            if (coveredSafe >= 2) {
                return ChordSetup{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST(Chord, WrongFlagsUncoverTheMinesButOnlyTheFirstLosesAndExplodesAndNoMineCountsAsCleared)
{
    BoardGame game(16, 16, 50, 7);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 8, 8, 0);
    const auto setup = find_two_mine_chord(game);
    ASSERT_TRUE(setup.has_value());
    int wrongFlags = 0;
    for (int i = setup->x - 1; i <= setup->x + 1; ++i) {
        for (int j = setup->y - 1; j <= setup->y + 1; ++j) {
            // inside_grid comes first, as the cell may lie at an edge and the other tests read the
            // grids. The search promised two such cells, so the count reaches 2.
            if (inside_grid(g, i, j) && wrongFlags < 2 && !game.uncovered(i, j) && !game.mine(i, j)) {
                scr_flag_cell(g, i, j);
                ++wrongFlags;
            }
        }
    }
    ASSERT_EQ(scr_get_nearby(g.flagGrid, setup->x, setup->y), 2);
    game.scenario->clear_sounds();
    // The safe cells of this chord are counted from here, apart from those the first press opened.
    const int leftBefore = g.leftToClear;
    const int clearedBefore = game.cleared();
    scr_clear_near(g, setup->x, setup->y);

    EXPECT_EQ(g.lost, 1);
    // Both mines are shown, though the loss and the explosion come once.
    EXPECT_EQ(g.mineEaseList.size(), 2u);
    EXPECT_EQ(game.sound_count(sndExplode), 1);
    // Only the safe cells count down: the second mine of the chord is no cleared cell either.
    const int opened = game.cleared() - clearedBefore;
    // Two of the newly opened cells are the mines: if five open, the count falls by three.
    EXPECT_EQ(g.leftToClear, leftBefore - (opened - 2));
    game.frames(1);
    // The loss is marked as 1 in the call and taken up by the next frame, which moves it to 2,
    // locks the board and brings the card.
    EXPECT_EQ(g.lost, 2);
    EXPECT_EQ(g.locked, 2);
    EXPECT_EQ(runtime().count<oMenuGameEnd>(), 1);
}

TEST(Chord, SkipsFlaggedAndUncoveredCells)
{
    BoardGame game(16, 16, 50, 7);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 8, 8, 0);
    // Flag the mines of a cleared number correctly: the chord opens every safe cell around it,
    // and only those.
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            bool coveredSafe = false;
            for_each_in_block(g, x, y, [&](int i, int j) { coveredSafe = coveredSafe || (!game.mine(i, j) && !game.uncovered(i, j)); });
            // Without a covered safe neighbour the chord would have nothing to open, and the test
            // would pass without showing anything.
            if (!game.uncovered(x, y) || g.nearGrid.get(x, y) == 0 || !coveredSafe) {
                continue;
            }
            for_each_in_block(g, x, y, [&](int i, int j) {
                // scr_flag_cell is a toggle: calling it on a flagged mine would take the flag off
                // and the chord would then open the mine.
                if (game.mine(i, j) && g.flagGrid.get(i, j) == 0) {
                    scr_flag_cell(g, i, j);
                }
            });
            scr_clear_near(g, x, y);
            EXPECT_EQ(g.lost, 0);
            for_each_in_block(g, x, y, [&](int i, int j) {
                EXPECT_EQ(game.uncovered(i, j), !game.mine(i, j)) << i << ", " << j;
            });
            // The chord may have spread far beyond its block, so the whole board is searched for a
            // flag left on an open cell.
            for (int i = 0; i < 16; ++i) {
                for (int j = 0; j < 16; ++j) {
                    EXPECT_FALSE(g.flagGrid.get(i, j) != 0 && game.uncovered(i, j));
                }
            }
            // One number is enough; running out of the loops means that none was found, which
            // counts as a failure.
            return;
        }
    }
    FAIL() << "no cleared number with a covered safe neighbour on the board";
}

TEST(Clearing, AtMostTenCellsWaitForTheirSound)
{
    BoardGame game(30, 30, 0);
    global.clearAnimation = 0;
    scr_execute_clear(game.g(), 0, 0, 0);
    // All 900 cells open in the call, while the list of waiting sounds stops at ten.
    EXPECT_EQ(game.cleared(), 900);
    EXPECT_EQ(game.g().soundsToPlay.size(), 10u);
}

TEST(Clearing, FourThousandSquareEmptyBoardOpensInOneCall)
{
    BoardGame game(4000, 4000, 0);
    global.clearAnimation = 0;
    // With the tween off each of the 16 million cells goes to the redraw list, whose length is
    // checked below, and not to the cover animation.
    global.tweenEnabled = 0;
    oGridControl& g = game.g();
    scr_execute_clear(g, 1234, 3210, 0);
    EXPECT_EQ(g.leftToClear, 0);
    EXPECT_EQ(BoardGame::count(g.clearedGrid), 4000 * 4000);
    EXPECT_EQ(g.updateCellList.size(), 4000u * 4000u);
    EXPECT_TRUE(g.fillQueue.empty());
}

TEST(Vibration, FollowsTheActionOfTheLongPress)
{
    struct Case {
        const char* name;
        int switched, vibrate;
        bool flagFirst;
        bool clear;
        int vibrations;
    };
    // A long press flags with normal controls and uncovers with switched ones, and only that
    // action vibrates. Uncovering a flagged cell gives none even when switched. The last row uses
    // switched controls because with normal ones an uncover would be still whatever the vibrate
    // setting.
    const Case cases[] = {
        {"normal: flag", 0, 1, false, false, 1},
        {"normal: uncover", 0, 1, false, true, 0},
        {"switched: uncover", 1, 1, false, true, 1},
        {"switched: flag", 1, 1, false, false, 0},
        {"switched: uncover a flagged cell", 1, 1, true, true, 0},
        {"vibrate off: flag", 0, 0, false, false, 0},
        {"vibrate off: uncover", 1, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(7, 10, 10);
        global.switchedControls = c.switched;
        global.vibrate = c.vibrate;
        if (c.flagFirst) {
            scr_flag_cell(game.g(), 3, 5);
        }
        if (c.clear) {
            scr_execute_clear(game.g(), 3, 5, 0);
        } else {
            scr_execute_flag(game.g(), 3, 5, 0);
        }
        EXPECT_EQ(game.scenario->vibrations(), c.vibrations);
    }
}

} // namespace
} // namespace vornisk
