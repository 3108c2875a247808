// The board model: coordinates, neighbour counts, creation, change of size and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "input/board_actions.hpp"
#include "minefield/board_fixture.hpp"
#include "minefield/grid_label.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// Pins down the board model: which cell a world position names, what the neighbour counts hold,
// and what state creation, a change of size and a reset leave behind. The coordinate, counting and
// label functions are called directly. The other tests start a scenario or a BoardGame, change the
// global size or the board's lists, call a game function and read back the counters, grids and
// lists of oGridControl. These have to agree with each other: leftToClear starts as cells minus
// mines, and the grids share the board's size.
TEST(BoardCoordinates, WorldPositionsMapToTheNearestCellCentre)
{
    struct Case {
        double v;
        int cell;
    };
    // Converting a double beyond int's range is undefined in C++, so huge and infinite values are
    // expected at a limit of 1000000000 either way, and a NaN, which has no side, at -1.
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Positions that are not finite are off the board, whichever its size.
    const Case cases[] = {{100, 0},          {179, 0},           {181, 1},       {0, -1},
                          {21, 0},           {19, -1},           {1700, 10},     {-1e300, -1000000000},
                          {inf, 1000000000}, {-inf, -1000000000}, {nan, -1},     {-nan, -1}};
    for (const Case& c : cases) {
        // Cells are 160 wide with the first centre at 100, so cell 0 runs from 20 to 180: 179 is
        // still 0, 181 is 1, and 19 is -1 rather than 0. 1700 is 100 + 10 * 160, the centre of
        // cell 10. Both axes use the same mapping.
        EXPECT_EQ(coord_to_grid_x(c.v), c.cell) << c.v;
        EXPECT_EQ(coord_to_grid_y(c.v), c.cell) << c.v;
    }
    BoardGame game(7, 10, 10);
    EXPECT_TRUE(inside_grid(game.g(), 0, 0));
    EXPECT_TRUE(inside_grid(game.g(), 6, 9));
    EXPECT_FALSE(inside_grid(game.g(), -1, 0));
    EXPECT_FALSE(inside_grid(game.g(), 7, 0));
    EXPECT_FALSE(inside_grid(game.g(), 0, 10));
}

TEST(BoardNearby, CountsTheClippedBlockWithItsCentre)
{
    // On a grid of ones the result is the number of cells in the block after it is cut at the
    // border: 4 at a corner, 6 at an edge, 9 inside.
    Grid<std::uint8_t> full(4, 3);
    full.fill(1);
    EXPECT_EQ(scr_get_nearby(full, 0, 0), 4);
    EXPECT_EQ(scr_get_nearby(full, 3, 2), 4);
    EXPECT_EQ(scr_get_nearby(full, 1, 0), 6);
    EXPECT_EQ(scr_get_nearby(full, 1, 1), 9);
    Grid<std::uint8_t> single(1, 1);
    EXPECT_EQ(scr_get_nearby(single, 0, 0), 0);
    single.set(0, 0, 1);
    EXPECT_EQ(scr_get_nearby(single, 0, 0), 1);
}

TEST(BoardNearby, NeighbourCountsSkipMineCellsAndMatchTheBlockCount)
{
    struct Case {
        int width, height, mines;
    };
    // Widths that are, are not, and are less than a multiple of eight.
    for (const Case c : {Case{16, 16, 60}, Case{13, 11, 40}, Case{7, 10, 30}, Case{9, 1, 4}, Case{1, 9, 4},
                         Case{203, 3, 300}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        BoardGame game(c.width, c.height, c.mines, 3);
        oGridControl& g = game.g();
        // The first clear lays the mines and fills nearGrid; before it there would be nothing to
        // compare.
        scr_execute_clear(g, c.width / 2, c.height / 2, 0);
        for (int x = 0; x < c.width; ++x) {
            for (int y = 0; y < c.height; ++y) {
                // The block count includes its centre, which adds nothing when the centre is free,
                // so there the two must agree. On a mine nearGrid holds 0, whatever lies around
                // it.
                const int expected = game.mine(x, y) ? 0 : scr_get_nearby(g.mineGrid, x, y);
                EXPECT_EQ(g.nearGrid.get(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BoardCreation, FreshBoardOfTheConfiguredSize)
{
    test::Scenario scenario;
    const oGridControl& g = scenario.find<oGridControl>();
    EXPECT_EQ(g.gridWidth, 7);
    EXPECT_EQ(g.gridHeight, 10);
    EXPECT_EQ(g.gridMines, 10);
    EXPECT_EQ(g.leftToClear, 60);
    EXPECT_EQ(g.minesLeft, 10);
    // 7 * 160 + 50 is 1170, and 10 * 160 + 50 is 1650.
    EXPECT_EQ(g.fieldWidth, 1170);
    EXPECT_EQ(g.fieldHeight, 1650);
    EXPECT_EQ(g.firstPress, 1);
    // A created board is disabled and locked, with its first press still to come.
    EXPECT_EQ(g.enabled, 0);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.mineGrid.width(), 7);
    EXPECT_EQ(g.aboutToResetGrid.height(), 10);
    EXPECT_EQ(global.mipMap, 1);
    EXPECT_EQ(global.mipMapScale, 2);
    EXPECT_NE(runtime().find<oInput>(), nullptr);
    EXPECT_EQ(g.inputController.get(), runtime().find<oInput>());
    EXPECT_NE(runtime().find<oCamera>(), nullptr);
}

TEST(BoardCreation, AnUnreadableLegacyFileIsKeptAndTheSavedGameStays)
{
    test::Scenario scenario;
    scenario.files().replace("save.sav", "legacy");
    scenario.files().replace("game.json", "{}");
    // The files appear after the scenario has started, so the two flags are set by hand; creating
    // another board then meets them.
    global.oldSaveExists = 1;
    global.saveExists = 1;
    const oGridControl& g = runtime().create<oGridControl>(0);
    // Only a legacy game that was read is deleted; one that was not must not be lost.
    EXPECT_TRUE(scenario.files().exists("save.sav"));
    EXPECT_TRUE(scenario.files().exists("game.json.bad")) << "a rejected game.json is kept aside";
    EXPECT_EQ(global.oldSaveExists, 0);
    EXPECT_EQ(global.saveExists, 0) << "a rejected game.json does not count as a saved game";
    // No board could be read from either file: the creation still ends with a fresh board.
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.mineGrid.width(), 7);
    EXPECT_EQ(g.leftToClear, 60);
}

TEST(BoardUpdateSize, PlayWithChangedSlidersResizesEveryGridAndTheField)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    global.gridWidth = 12;
    global.gridHeight = 22;
    global.mineCount = 40;
    scr_game_play(g, false, true);
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(g.gridHeight, 22);
    EXPECT_EQ(g.gridMines, 40);
    EXPECT_EQ(g.fieldWidth, 12 * 160 + 50);
    EXPECT_EQ(g.fieldHeight, 22 * 160 + 50);
    EXPECT_EQ(g.leftToClear, 12 * 22 - 40);
    EXPECT_EQ(g.minesLeft, 40);
    // A braced list needs one element type, so the grids are checked in two groups by their type.
    for (const auto* grid : {&g.mineGrid, &g.clearedGrid, &g.flagGrid, &g.nearGrid, &g.aboutToClearGrid}) {
        EXPECT_EQ(grid->width(), 12);
        EXPECT_EQ(grid->height(), 22);
    }
    for (const auto* grid : {&g.flagEaseGrid, &g.removeEaseGrid, &g.mineEaseGrid, &g.previewEaseGrid, &g.aboutToResetGrid}) {
        EXPECT_EQ(grid->width(), 12);
        EXPECT_EQ(grid->height(), 22);
    }
}

TEST(BoardUpdateSize, PlayAtASmallerSizeWhileCoversStillMoveLeavesNoEntryOffTheBoard)
{
    BoardGame game(30, 16, 20, 3);
    oGridControl& g = game.g();
    scr_execute_clear(g, 15, 8, 0);
    game.frames(6);
    scr_game_to_main_menu(g, false);
    game.frames(2);
    // The leaving reset empties the cover list itself; entries are put back by hand, so
    // the resize meets live lists at the far corner of the old board.
    g.removeEaseList.push({29, 15});
    g.previewUpdateList.push({29, 15});
    global.gridWidth = 7;
    global.gridHeight = 10;
    global.mineCount = 10;
    scr_game_play(g, true, true);

    // An empty list passes as well: what matters is that no entry off the new board is left.
    const auto on_board = [&g](const auto& list) {
        return std::all_of(list.begin(), list.end(), [&g](const auto& e) { return inside_grid(g, e.x, e.y); });
    };
    EXPECT_TRUE(on_board(g.removeEaseList));
    EXPECT_TRUE(on_board(g.previewUpdateList));
    // A cover takes 20 frames to go, so an entry that survived the resize would have raised its
    // cell by now.
    game.frames(30);
    EXPECT_EQ(BoardGame::count(g.removeEaseGrid) + BoardGame::count(g.previewEaseGrid), 0)
        << "the new board is all covered and unpressed";
}

// An entry that names no cell of the grids is dropped by every walk, in every build type.
// Column 7 of a 7-wide board would otherwise land on the first cell of the next row.
TEST(BoardUpdateSize, WalksDropEntriesOutsideTheGrids)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    // In a row-by-row layout its index is 0 * 7 + 7 = 7, the same as column 0 of row 1, which is
    // why the checks below read cell (0, 1).
    const CellEntry outside{7, 0};
    g.flagEaseList.push(outside);
    g.removeEaseList.push(outside);
    g.previewEaseList.push(outside);
    g.previewUpdateList.push(outside);
    g.mineEaseList.push(outside);
    g.toBeCleared.push({7, 0, -1});
    game.frames(1);
    EXPECT_TRUE(g.flagEaseList.empty() && g.removeEaseList.empty() && g.previewEaseList.empty() &&
                g.mineEaseList.empty() && g.toBeCleared.empty());
    EXPECT_EQ(g.clearedGrid.get(0, 1) + g.flagEaseGrid.get(0, 1) + g.removeEaseGrid.get(0, 1) +
                  g.previewEaseGrid.get(0, 1) + g.mineEaseGrid.get(0, 1),
              0);
    // The dropped clear must not count as the first press either.
    EXPECT_EQ(g.firstPress, 1);

    // No reset was started here, so the flag is raised by hand for the ripple's walk.
    g.resetting = 1;
    g.resetEaseList.push(outside);
    game.frames(1);
    EXPECT_EQ(g.aboutToResetGrid.get(0, 1), 0);
}

TEST(BoardReset, EmptiesEveryGridWhateverTheBoardHeld)
{
    BoardGame game(10, 10, 15, 2);
    oGridControl& g = game.g();
    scr_execute_flag(g, 0, 0, 0);
    scr_execute_clear(g, 5, 5, 0);
    game.frames(3);
    // These two guard the test itself: some cells are open and others still wait in the fill, so
    // the reset has something to throw away.
    ASSERT_GT(game.cleared(), 0);
    ASSERT_FALSE(g.toBeCleared.empty());
    scr_reset_grid(g);

    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.leftToClear, 100 - g.gridMines);
    EXPECT_EQ(g.minesLeft, g.gridMines);
    EXPECT_EQ(g.updateDrawing, 1);
    // Counts cannot be negative, so a sum of 0 means that each of these grids is empty.
    EXPECT_EQ(BoardGame::count(g.mineGrid) + BoardGame::count(g.clearedGrid) + BoardGame::count(g.flagGrid) +
                  BoardGame::count(g.nearGrid) + BoardGame::count(g.aboutToClearGrid) +
                  BoardGame::count(g.flagEaseGrid) + BoardGame::count(g.removeEaseGrid) +
                  BoardGame::count(g.mineEaseGrid) + BoardGame::count(g.previewEaseGrid) +
                  BoardGame::count(g.aboutToResetGrid),
              0);
    EXPECT_TRUE(g.flagEaseList.empty());
    EXPECT_TRUE(g.updateCellList.empty());
    EXPECT_TRUE(g.toBeCleared.empty());
    // The covers still moving run on to 1 on cells that are now covered.
    EXPECT_FALSE(g.removeEaseList.empty());
}

TEST(BoardDump, CarriesTheCountersClocksGridsAndLists)
{
    BoardGame game(3, 2, 1);
    // No frame runs between this flag and the dump, so its entry is still in flagEaseList.
    scr_execute_flag(game.g(), 0, 0, 0);
    nlohmann::json dumped;
    runtime().dump_objects(dumped);
    const nlohmann::json& f = dumped["oGridControl"][0];
    for (const char* key : {"gridWidth", "gridMines", "minesLeft", "leftToClear", "fieldWidth", "enabled", "locked",
                            "firstPress", "won", "wonTimer", "lost", "resetting", "hideOnReset", "hideOnResetTimer",
                            "gameplayTime", "gameTime", "saveTimer", "firstStep", "finalActive", "finalPressX",
                            "finalPressTime", "finalLost", "updateDrawing", "redrawFrames", "surf", "minesGuiBounce",
                            "gearColor", "settingsButtonFinger", "switchButtonTime", "panDiffsX", "clearPitch",
                            "flagPitch", "flagPitchTimer", "flagPitchRandomOffset", "minePitch", "previewUpdateList",
                            "resetEaseList", "toBeCleared", "soundsToPlay", "aboutToResetGrid"}) {
        // On a const json, operator[] requires the key to exist, so contains is the check that can
        // fail without undefined behaviour.
        EXPECT_TRUE(f.contains(key)) << key;
    }
    // One string for each row and one digit for each column: two rows of three cells, with the
    // flag in the first cell.
    EXPECT_EQ(f["flagGrid"], nlohmann::json::array({"100", "000"}));
    EXPECT_EQ(f["flagEaseList"], nlohmann::json::parse("[[0,0]]"));
    // minesLeft falls with the flag, whether or not a mine lies under it: 1 - 1 is 0 although no
    // press has laid the mine yet.
    EXPECT_EQ(f["minesLeft"], 0);
    // The overlay places the gear every frame, in the text colour faded towards the background.
    EXPECT_EQ(f["gearColor"], color_to_text(color_blend(global.textColor, global.backColor, 0.6)));
    EXPECT_TRUE(f.contains("drawnCellsFull") && f.contains("drawnCellsIncremental") && f.contains("drawCalls"));
}

TEST(GridLabel, SmallerSideFirstKeysTheRecords)
{
    // The plain form keeps the order it is given, so 10 by 7 stays 10x7. The unordered one puts
    // the smaller side first, so 10 by 7 and 7 by 10 share the key 7x10 10*.
    EXPECT_EQ(scr_format_gridstring(12, 22, 40), "12x22 40*");
    EXPECT_EQ(scr_format_gridstring(10, 7, 10), "10x7 10*");
    EXPECT_EQ(scr_format_gridstring_unordered(10, 7, 10), "7x10 10*");
    EXPECT_EQ(scr_format_gridstring_unordered(7, 10, 10), "7x10 10*");
    EXPECT_EQ(scr_format_gridstring_unordered(200, 200, 9999), "200x200 9999*");
}

} // namespace
} // namespace vornisk
