// The settings column: its rows in a game and from the main menu, on desktop and phone, the
// column's width, and the game-state texts read from the board.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "art/art.hpp"
#include "input/board_actions.hpp"
#include "persist/board_import.hpp"
#include "screens/settings_fixture.hpp"

namespace vornisk {
namespace {

using test::SettingsGame;

// The y of a row's item in the column, or -1 when the row is not there.
double row_y(oMenuControl& m, const std::string& row)
{
    for (auto& label : m.labels) {
        if (label->text == row) {
            return label->y;
        }
    }
    for (auto& button : m.buttons) {
        if (button->tag == row) {
            return button->y;
        }
    }
    for (auto& toggle : m.toggles) {
        if (toggle->tag == row) {
            return toggle->y;
        }
    }
    for (auto& sprite : m.sprites) {
        if (sprite_info(sprite->sprite).name == row) {
            return sprite->y;
        }
    }
    if (row == "theme slider" && !m.sliders.empty()) {
        return m.sliders[0]->y;
    }
    if (row == "mines slider" && m.sliders.size() > 1) {
        return m.sliders[1]->y;
    }
    return -1;
}

struct Row {
    const char* row;
    // In a game on desktop and phone, from the main menu on desktop and phone.
    std::array<double, 4> y;
};

const Row rows[] = {
    {"0/10", {0.18, 0.18, -1, -1}},
    {"100%", {0.18, 0.18, -1, -1}},
    {"sIconFlag", {0.2, 0.2, -1, -1}},
    {"sIconSquare", {0.179, 0.179, -1, -1}},
    {"sIconTimer", {0.285, 0.285, -1, -1}},
    {"0", {0.29, 0.29, -1, -1}},
    {"menu", {0.44, 0.44, -1, -1}},
    {"hint", {0.44, 0.44, -1, -1}},
    {"sDivider", {0.53, 0.53, -1, -1}},
    {"Audio", {0.65, 0.65, 0.2, 0.2}},
    {"audio", {0.65, 0.65, 0.2, 0.2}},
    {"Vibrations", {-1, 0.75, -1, 0.3}},
    {"vibrate", {-1, 0.75, -1, 0.3}},
    {"Animations", {0.75, 0.85, 0.3, 0.4}},
    {"Clear Animation", {0.85, 0.95, 0.4, 0.5}},
    {"Show Timer", {0.95, 1.05, 0.5, 0.6}},
    {"Show Highscore", {1.05, 1.15, 0.6, 0.7}},
    {"Reverse Controls", {1.15, 1.25, 0.7, 0.8}},
    {"Reverse Controls Button", {1.25, 1.35, 0.8, 0.9}},
    {"switchbutton", {1.25, 1.35, 0.8, 0.9}},
    {"No Guessing", {1.35, 1.45, 0.9, 1.0}},
    {"noguess", {1.35, 1.45, 0.9, 1.0}},
    {"Theme", {1.43, 1.53, 0.98, 1.08}},
    {"theme slider", {1.5, 1.6, 1.05, 1.15}},
    {"Show Mines Left", {1.6, 1.7, 1.15, 1.25}},
    {"mines slider", {1.67, 1.77, 1.22, 1.32}},
    {"sIconRecord", {-1, -1, -1, -1}},
};
const std::array<double, 4> menuHeights{1.81, 1.91, 1.36, 1.46};

TEST(SettingsLayout, RowsInAGameAndFromTheMainMenuOnDesktopAndPhone)
{
    for (int column = 0; column < 4; ++column) {
        const bool phone = column % 2 == 1;
        const bool inGame = column < 2;
        SettingsGame game(phone ? test::phone_options() : test::ScenarioOptions{});
        if (inGame) {
            game.open_from_gear();
        } else {
            scr_open_settings_from_main_menu();
            game.frames(1);
        }
        oMenuSettings& s = game.open_screen();
        oMenuControl& m = game.menu();
        EXPECT_EQ(s.inMenu, inGame ? 0 : 1) << column;
        EXPECT_NEAR(s.menuHeight, menuHeights[static_cast<std::size_t>(column)], 1e-9) << column;
        for (const Row& row : rows) {
            const double expected = row.y[static_cast<std::size_t>(column)];
            const double actual = row_y(m, row.row);
            if (expected < 0) {
                EXPECT_LT(actual, 0) << row.row << " should be absent in column " << column;
            } else {
                EXPECT_NEAR(actual, expected, 1e-9) << row.row << " in column " << column;
            }
        }
        // Nine toggles with vibrations, eight without; the back button is the title bar's.
        EXPECT_EQ(m.toggles.size(), phone ? 9u : 8u);
        EXPECT_EQ(s.exitButton->tag, "back");
        EXPECT_EQ(s.exitButton->visible, 0);
    }
}

TEST(SettingsLayout, TheColumnIsCentredAndAsWideAsSixTenthsOfTheHeightOrTheWholeNarrowOverlay)
{
    {
        SettingsGame game;
        game.open_from_gear(60);
        const oMenuControl& m = game.menu();
        EXPECT_NEAR(m.width * global.guiWidth, 0.6 * global.guiHeight, 1e-6);
        EXPECT_NEAR(m.x + m.width / 2, 0.5, 1e-9);
        EXPECT_NEAR(m.y, 0, 1e-9);
    }
    {
        SettingsGame game(test::phone_options());
        game.open_from_gear(60);
        const oMenuControl& m = game.menu();
        EXPECT_EQ(m.width, 1);
        EXPECT_NEAR(m.x, 0, 1e-9);
        // The flag icon is square on screen and mirrored.
        const auto& flag = *m.sprites[0];
        EXPECT_NEAR(-flag.width * m.width * global.guiWidth, flag.height * global.guiHeight, 1e-6);
    }
}

// ---- the game-state rows ------------------------------------------------------------------

std::string label_at(oMenuControl& m, double x, double y)
{
    for (auto& label : m.labels) {
        if (std::abs(label->x - x) < 1e-9 && std::abs(label->y - y) < 1e-9) {
            return label->text;
        }
    }
    return "<none>";
}

TEST(SettingsGameState, FlagsAndShareAreCountedOnTheBoard)
{
    SettingsGame game({}, 7, 10, 10);
    oGridControl& g = *game.g;
    // The ready state: flags placed before the first press count at once, the share is whole.
    scr_execute_flag(g, 0, 0, 0);
    scr_execute_flag(g, 1, 0, 0);
    game.open_from_gear();
    {
        oMenuControl& m = game.menu();
        EXPECT_EQ(label_at(m, 0.225, 0.18), "2/10");
        EXPECT_EQ(label_at(m, 0.735, 0.18), "100%");
    }
}

TEST(SettingsGameState, ShareOfAPlayedBoard)
{
    SettingsGame game({}, 7, 10, 10);
    oGridControl& g = *game.g;
    scr_execute_clear(g, 3, 5, 0);
    game.frames(200);
    ASSERT_EQ(g.firstPress, 0);
    const SettingsGameState state = scr_settings_game_state(g);
    const int safe = 70 - 10;
    EXPECT_EQ(state.mines, 10);
    EXPECT_TRUE(state.shareShown);
    // Rounded up: a single covered cell still reads 2%, never 0% before the win.
    EXPECT_EQ(state.shareLeft, (100 * g.leftToClear + safe - 1) / safe);
}

TEST(SettingsGameState, ImportedBoardsCountTheirOwnMines)
{
    // Boards of the import: without a safe cell, without a mine, nearly all open.
    struct Case {
        const char* board;
        const char* flags;
        const char* share;
    };
    const Case cases[] = {
        {"MMMMMnMMMMM", "0/10", ""},       // no safe cell: no share rather than a division by 0
        {"FFMMMnMMMMM", "2/10", ""},
        {"   ..n.....", "0/0", "70%"},     // no mine at all, three cells open
        {"F....n.....", "1/1", "100%"},
        {" M . n     ", "0/1", "12%"},     // one covered safe cell of nine, rounded up
    };
    for (const Case& c : cases) {
        SettingsGame game({}, 7, 10, 10);
        oGridControl& g = *game.g;
        ASSERT_TRUE(scr_external_import(g, c.board)) << c.board;
        scr_open_settings_from_game(g);
        game.frames(1);
        EXPECT_EQ(label_at(game.menu(), 0.225, 0.18), c.flags) << c.board;
        EXPECT_EQ(label_at(game.menu(), 0.735, 0.18), c.share) << c.board;
    }
}

TEST(SettingsGameState, TimesWithHundredthsAndTheRecordOnlyWhenThereIsOne)
{
    SettingsGame game({}, 7, 10, 10);
    scr_execute_clear(*game.g, 3, 5, 0);
    game.frames(1);
    // The texts are fixed when the screen opens.
    game.g->gameplayTime = 75.5;
    scr_open_settings_from_game(*game.g);
    game.frames(40);
    EXPECT_EQ(label_at(game.menu(), 0.225, 0.29), "1:15.50");
    EXPECT_EQ(label_at(game.menu(), 0.735, 0.29), "<none>");
    EXPECT_EQ(game.menu().sprites.size(), 4u);  // flag, square, timer, divider

    global.highScores["7x10 10*"] = 12.5;
    game.tap(*game.open_screen().exitButton);
    game.frames(40);
    ASSERT_EQ(game.screen(), nullptr);
    game.open_from_gear();
    EXPECT_EQ(label_at(game.menu(), 0.735, 0.29), "12.50");
    EXPECT_EQ(game.menu().sprites.size(), 5u);
}

} // namespace
} // namespace vornisk
