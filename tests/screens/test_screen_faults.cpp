// Faults the screens must not inherit, each played through: an import while a game ends,
// an end wave that outlives its game, and waves or covers that outlive a reset.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/board_actions.hpp"
#include "persist/board_import.hpp"
#include "screens/screen_game.hpp"

namespace vornisk {
namespace {

using test::ScreenGame;

// A 3 x 2 board: a flagged mine, an uncovered cell, a mine, and three covered safe cells.
constexpr const char* importText = "F Mn...";

oMenuControl& menu_of(oMenuGameEnd& card)
{
    return test::must(card.menu.get());
}

TEST(ScreenFaults, ImportIsTakenBeforeTheFirstPressAndInAGameButNotWhileOneEnds)
{
    {
        ScreenGame game;
        EXPECT_TRUE(scr_game_import(game.g(), importText)) << "behind the main menu";
        game.play();
        EXPECT_EQ(game.g().gridWidth, 3);
        game.tap_cell(1, 1);
        EXPECT_TRUE(scr_game_import(game.g(), importText)) << "a game in progress";
    }
    // The half second of a win: ignored, and the card still comes.
    ScreenGame game;
    game.play();
    game.tap_cell(3, 5);
    game.frames_until([&] { return game.g().toBeCleared.empty(); });
    oGridControl& g = game.g();
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            if (g.mineGrid.get(x, y) == 0 && g.clearedGrid.get(x, y) == 0 && g.won == 0) {
                game.tap_cell(x, y);
                game.frames_until([&] { return g.toBeCleared.empty(); });
            }
        }
    }
    ASSERT_EQ(g.won, 1);
    game.logLines.clear();
    EXPECT_FALSE(scr_game_import(g, importText));
    EXPECT_EQ(game.logLines, std::vector<std::string>{"Import ignored: a game is being won"});
    EXPECT_EQ(g.gridWidth, 7);
    game.frames_until([&] { return game.card_in(); });
    EXPECT_EQ(g.locked, 2);

    // While the card is shown: ignored, nothing is saved, and "MENU" brings a main menu that stays.
    game.logLines.clear();
    EXPECT_FALSE(scr_game_import(g, importText));
    EXPECT_EQ(game.logLines, std::vector<std::string>{"Import ignored: the game is over"});
    game.frames(600);
    EXPECT_EQ(global.saveExists, 0);
    EXPECT_FALSE(game.scenario->files().exists("game.json"));
    oMenuGameEnd& card = test::must(game.card());
    game.tap_item(menu_of(card), *card.menuButton);
    game.frames(100);
    ASSERT_NE(game.main_menu(), nullptr);
    EXPECT_EQ(test::must(game.main_menu()).alpha, 1);
}

TEST(ScreenFaults, ABoardImportedBehindTheMainMenuAfterAGameIsTheOnePlayPlays)
{
    ScreenGame game;
    game.play_to_end(false);
    oMenuGameEnd& card = test::must(game.card());
    game.tap_item(menu_of(card), *card.menuButton);
    oGridControl& g = game.g();
    game.frames_until([&] { return g.enabled == 0; }, 60);
    ASSERT_TRUE(scr_game_import(g, importText));
    game.play();
    EXPECT_EQ(g.gridWidth, 3);
    EXPECT_EQ(g.gridHeight, 2);
    EXPECT_EQ(g.flagGrid.get(0, 0), 1);
    EXPECT_EQ(g.clearedGrid.get(1, 0), 1);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.locked, 1);
}

TEST(ScreenFaults, LeavingForTheMainMenuEndsTheEndWaveAndPlayStartsAStillBoard)
{
    struct Case {
        const char* name;
        bool win;
        bool playBeforeTheBoardIsHidden;
    };
    const Case cases[] = {
        {"win wave, play after the board is hidden", true, false},
        {"win wave, play during the leaving ripple", true, true},
        {"loss wave, play after the board is hidden", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenGame game;
        game.play();
        game.tap_cell(3, 5);
        game.frames_until([&] { return game.g().toBeCleared.empty(); });
        oGridControl& g = game.g();
        if (c.win) {
            game.clear_all_safe_cells();
            game.frames_until([&] { return game.card() != nullptr; });
        } else {
            const auto [mx, my] = game.a_mine();
            game.tap_cell(mx, my);
        }
        // Skip the wait and choose "MENU" as soon as the card is in.
        game.press(5, 5);
        game.frames_until([&] { return game.card_in(); });
        ASSERT_EQ(g.finalActive, 1) << "the end wave still runs";
        oMenuGameEnd& card = test::must(game.card());
        game.tap_item(menu_of(card), *card.menuButton);
        if (!c.playBeforeTheBoardIsHidden) {
            game.frames_until([&] { return g.enabled == 0; }, 60);
            EXPECT_EQ(g.finalActive, 0);
        }
        oMenuMain& m = test::must(game.main_menu());
        game.tap_item(test::must(m.menu.get()), *m.playButton);
        EXPECT_EQ(g.finalActive, 0);
        EXPECT_EQ(g.resetting, 0);
        EXPECT_TRUE(g.resetEaseList.empty() && g.removeEaseList.empty() && g.toBeCleared.empty());
        game.frames(60);
        EXPECT_EQ(g.finalActive, 0);
        EXPECT_EQ(ScreenGame::count(g.clearedGrid) + ScreenGame::count(g.removeEaseGrid), 0);
    }
}

TEST(ScreenFaults, RetryDuringALongWaveLeavesNoPendingUncoverNorFadingCover)
{
    test::ScenarioOptions options;
    options.files["save.json"] = R"({"grid_size": {"width": 120, "height": 120, "mines": 12, "preset": false}})";
    ScreenGame game(options);
    game.play();
    oGridControl& g = game.g();
    game.tap_cell(60, 60);
    game.frames(10);
    ASSERT_EQ(g.gridWidth, 120);
    ASSERT_EQ(g.firstPress, 0);
    // The wave has a long way to go; a mine ends the game under it.
    const auto [mx, my] = game.a_mine();
    scr_execute_clear(g, mx, my, 0);
    game.frames(1);
    ASSERT_EQ(g.lost, 2);
    game.press(5, 5);
    game.frames_until([&] { return game.card_in(); });
    ASSERT_FALSE(g.toBeCleared.empty());
    oMenuGameEnd& card = test::must(game.card());
    game.tap_item(menu_of(card), *card.playButton);
    EXPECT_TRUE(g.toBeCleared.empty());
    EXPECT_TRUE(g.removeEaseList.empty());
    // The ripple alone decides every cell until the next tap starts a game.
    game.frames_until([&] { return g.resetEaseList.empty(); });
    EXPECT_EQ(ScreenGame::count(g.clearedGrid), 0);
}

} // namespace
} // namespace vornisk
