// The board import from one line of text.
#include <gtest/gtest.h>

#include "input/board_actions.hpp"
#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "persist/board_import.hpp"
#include "persist/reader.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// The board as rows of letters: M mine, F flagged mine, . uncovered, # covered safe.
std::vector<std::string> board_rows(const oGridControl& g)
{
    std::vector<std::string> rows;
    for (int y = 0; y < g.gridHeight; ++y) {
        std::string row;
        for (int x = 0; x < g.gridWidth; ++x) {
            const bool mine = g.mineGrid.get(x, y) != 0;
            const bool flag = g.flagGrid.get(x, y) != 0;
            const bool cleared = g.clearedGrid.get(x, y) != 0;
            // '!' (an uncovered mine) and 'f' (a flag on a safe cell) stand for states the
            // expected rows do not use, so either one in a result fails the comparison. A flag on
            // an uncovered cell does not show.
            row += cleared ? (mine ? '!' : '.') : (mine ? (flag ? 'F' : 'M') : (flag ? 'f' : '#'));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(BoardImport, RowsSplitAtTheLetterNAndRowZeroGivesTheWidth)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> rows;
        int minesLeft, leftToClear;
    };
    // In the first text "MF " makes the board 3 wide, and its spaces become uncovered cells. One
    // of the two mines is flagged, so minesLeft is 1, and "###" gives leftToClear 3. In "M
    // nMMMMn#" the width is 2: the second row loses two mines and the third gains a covered cell.
    const Case cases[] = {
        {"three rows", "MF n   n###", {"MF.", "...", "###"}, 1, 3},
        {"longer rows are cut, shorter end covered", "M nMMMMn#", {"M.", "MM", "##"}, 3, 2},
        {"an n at the end adds no row", "F n  n", {"F.", ".."}, 0, 0},
        {"two n in a row give an empty row", "M nn ", {"M.", "##", ".#"}, 1, 3},
        {"an accented letter is one cell", "\xC3\xA9 M", {"#.M"}, 1, 1},
        {"a single cell", "#", {"#"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(7, 10, 10);
        oGridControl& g = game.g();
        ASSERT_TRUE(scr_external_import(g, c.text));
        EXPECT_EQ(board_rows(g), c.rows);
        EXPECT_EQ(g.minesLeft, c.minesLeft);
        EXPECT_EQ(g.leftToClear, c.leftToClear);
        EXPECT_EQ(global.gridWidth, g.gridWidth);
        EXPECT_EQ(global.gridHeight, static_cast<int>(c.rows.size()));
        EXPECT_EQ(g.firstPress, 0);
        // The board's mine total is the text's, so a retry places as many as the text held.
        EXPECT_EQ(g.gridMines, game.mines());
    }
}

TEST(BoardImport, TheBoardIsSettledCountedAndReadyWithoutMovingTheCameraOrWriting)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    oCamera& camera = *runtime().find<oCamera>();
    // Odd positions, so that a camera reset by the import would show in the comparison below.
    camera.x = 77;
    camera.y = -3;
    // The save counter below catches a call to save the settings, this copy a write that reaches
    // the file by another way.
    const auto settingsBefore = game.scenario->files().read("save.json");
    ASSERT_TRUE(scr_external_import(g, "MF n   n###"));
    EXPECT_EQ(g.fieldWidth, 3 * 160 + 50);
    // (2, 0) touches the flagged mine at (1, 0), (0, 1) touches both mines, and (2, 2) lies two
    // rows below them.
    EXPECT_EQ(g.nearGrid.get(2, 0), 1);
    EXPECT_EQ(g.nearGrid.get(0, 1), 2);
    EXPECT_EQ(g.nearGrid.get(2, 2), 0);
    // The flag and the uncovered cells must hold the value 1 in their easing grids straight after
    // the import, while the covered (0, 2) stays at 0.
    EXPECT_EQ(g.flagEaseGrid.get(1, 0), 1);
    EXPECT_EQ(g.removeEaseGrid.get(2, 0), 1);
    EXPECT_EQ(g.aboutToClearGrid.get(0, 1), 1);
    EXPECT_EQ(g.removeEaseGrid.get(0, 2), 0);
    EXPECT_EQ(camera.x, 77);
    EXPECT_EQ(camera.y, -3);
    EXPECT_EQ(save_calls().saveSettings, 0);
    EXPECT_EQ(game.scenario->files().read("save.json"), settingsBefore);

    // No mine is placed by the next uncover: the imported ones stand.
    scr_execute_clear(g, 0, 2, 0);
    // The text held three covered safe cells, so uncovering (0, 2) leaves two, and the mines are
    // still the M and the F.
    EXPECT_EQ(game.mines(), 2);
    EXPECT_EQ(g.leftToClear, 2);
    EXPECT_EQ(g.lost, 0);
}

TEST(BoardImport, ABoardWithNothingLeftToClearIsWonInTheNextStep)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    ASSERT_TRUE(scr_external_import(g, "  nMF"));
    EXPECT_EQ(g.leftToClear, 0);
    // leftToClear is 0 as soon as the import returns; the win is looked for only after one step
    // has run.
    game.frames(1);
    EXPECT_EQ(g.won, 1);
}

TEST(BoardImport, CoversStillEasingOnTheOldBoardDoNotUncoverTheNewOne)
{
    BoardGame game(12, 12, 1);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    game.frames(2);
    // Without entries in this list the rest would prove nothing, so the test stops here if the
    // covers have already finished easing.
    ASSERT_FALSE(g.removeEaseList.empty());
    // The new board is 4 x 4 and the old one 12 x 12, so an entry left in the list could even name
    // a cell outside the new grids.
    ASSERT_TRUE(scr_external_import(g, "####n####n####n####"));
    game.frames(60);
    EXPECT_EQ(game.cleared(), 0);
    for (const float cover : g.removeEaseGrid.values()) {
        EXPECT_EQ(cover, 0);
    }
}

TEST(BoardImport, TextsWithoutABoardOrTooLargeAreIgnored)
{
    const std::string tooWide(static_cast<std::size_t>(maxBoardCells) + 1, '#');
    // Two columns and maxBoardCells / 2 + 1 rows: two cells too many for an even limit, one for an
    // odd limit.
    const std::string tooTall = "##" + std::string(static_cast<std::size_t>(maxBoardCells) / 2, 'n') + "#";
    // 1000 rows: row 0, then 999 empty ones, the last n adding none.
    const std::string largest = std::string(1000, '#') + std::string(1000, 'n');
    // "n", "nn" and "nMMM" have an empty row 0 and so no width, even where a later row holds
    // cells.
    for (const std::string& text : {std::string(), std::string("n"), std::string("nMMM"), std::string("nn"), tooWide,
                                    tooTall}) {
        SCOPED_TRACE(text.substr(0, 8));
        BoardGame game(7, 10, 10);
        test::LogCapture log;
        EXPECT_FALSE(scr_external_import(game.g(), text));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(game.g().gridWidth, 7);
        // 7 x 10 cells less 10 mines is 60: a refused text must leave the old board as it was, its
        // first press still to come.
        EXPECT_EQ(game.g().leftToClear, 60);
        EXPECT_EQ(game.g().firstPress, 1);
        EXPECT_EQ(global.gridWidth, 7);
    }
    BoardGame game(7, 10, 10);
    // One row past the largest square board is refused before anything is allocated.
    const std::string overLargest = std::string(4096, '#') + std::string(4096, 'n') + "#";
    EXPECT_FALSE(scr_external_import(game.g(), overLargest));
    // Imported into the game that has just refused a text, so a refusal must not get in the way of
    // the next import.
    EXPECT_TRUE(scr_external_import(game.g(), largest));
    EXPECT_EQ(game.g().gridHeight, 1000);
}

} // namespace
} // namespace vornisk
