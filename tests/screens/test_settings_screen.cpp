// The settings screen played with pointers: toggles and sliders writing the settings,
// scrolling with its claim and fling, the title bar, closing with "back", the back key, and
// abandoning the game with "Menu".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "input/board_actions.hpp"
#include "look/color_changer.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/settings_fixture.hpp"

namespace vornisk {
namespace {

using test::SettingsGame;

nlohmann::json saved_settings(SettingsGame& game)
{
    const auto text = game.scenario.files().read("save.json");
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

TEST(SettingsToggles, EachToggleWritesItsSettingAndTheFile)
{
    struct Case {
        const char* tag;
        const char* key;
        double Globals::*real;
        int Globals::*flag;
    };
    const Case cases[] = {
        {"audio", "volume", &Globals::audioVolume, nullptr},
        {"vibrate", "vibrate", nullptr, &Globals::vibrate},
        {"tween", "tween", nullptr, &Globals::tweenEnabled},
        {"instant", "clear_animation", nullptr, &Globals::clearAnimation},
        {"timer", "timer", nullptr, &Globals::showTimer},
        {"timermenu", "timer_menu", nullptr, &Globals::showTimerMenu},
        {"switchcontrols", "switched_controls", nullptr, &Globals::switchedControls},
        {"switchbutton", "switch_button", nullptr, &Globals::showSwitchButton},
        {"noguess", "no_guess", nullptr, &Globals::noGuess},
    };
    // On a phone, where every row is shown; from the main menu, where they all fit unscrolled.
    SettingsGame game(test::phone_options());
    // Hidden, as behind the main menu: taps on the column must not reach a live board.
    game.g->enabled = 0;
    scr_open_settings_from_main_menu();
    game.frames(40);
    int writes = 0;
    for (const Case& c : cases) {
        const double before = c.real != nullptr ? global.*c.real : global.*c.flag;
        oMenuObjectToggle* toggle = game.toggle(c.tag);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->checked, before != 0 ? 1 : 0) << c.tag;
        game.tap(*toggle);
        const double after = c.real != nullptr ? global.*c.real : global.*c.flag;
        EXPECT_EQ(after, before != 0 ? 0 : 1) << c.tag;
        EXPECT_EQ(save_calls().saveSettings, ++writes) << c.tag;
        const nlohmann::json file = saved_settings(game);
        ASSERT_TRUE(file.contains(c.key)) << c.key;
        if (c.real != nullptr) {
            EXPECT_EQ(file[c.key].get<double>(), after) << c.key;
        } else {
            EXPECT_EQ(file[c.key].get<bool>(), after != 0) << c.key;
        }
    }
}

TEST(SettingsSliders, TheMinesSliderRestsOnTheModeAndSetsIt)
{
    const std::pair<int, const char*> rests[] = {{0, "Always"}, {1, "5 Left"}, {2, "Never"}};
    for (const auto& [mode, entry] : rests) {
        SettingsGame game;
        global.showMines = mode;
        scr_open_settings_from_main_menu();
        game.frames(1);
        EXPECT_EQ(std::get<std::string>(game.open_screen().minesSlider->selected), entry) << mode;
    }

    SettingsGame game;
    scr_open_settings_from_main_menu();
    game.frames(40);
    oMenuSettings& s = game.open_screen();
    // Rests on "5 Left"; moving the strip one entry to the right shows the one before.
    scr_menu_slider_set_position(*s.minesSlider, std::string("5 Left"));
    s.minesSlider->speedX = 0.05;
    game.scenario.run_until([&] { return global.showMines != showMinesFive; }, 120);
    EXPECT_EQ(global.showMines, showMinesAlways);
    EXPECT_EQ(saved_settings(game)["show_mines"], "always");
}

TEST(SettingsSliders, DraggingTheThemeSliderFadesToEachThemeItPassesAndWritesEachTime)
{
    SettingsGame game;
    scr_open_settings_from_main_menu();
    game.frames(40);
    oMenuSettings& s = game.open_screen();
    const auto [x, y] = game.gui_of(*s.themeSlider);
    // A drag to the left across about two entries of the strip.
    const double entry = s.themeSlider->entrySeperation * s.themeSlider->width * game.menu().width * global.guiWidth;
    game.scenario.set_pointer(0, true, x, y);
    game.frames(2);
    std::vector<std::string> seen;
    for (int k = 1; k <= 20; ++k) {
        game.scenario.set_pointer(0, true, x - 2.2 * entry * k / 20, y);
        game.frames(1);
        if (seen.empty() || seen.back() != global.currentTheme) {
            seen.push_back(global.currentTheme);
        }
    }
    game.scenario.set_pointer(0, false, x - 2.2 * entry, y);
    game.frames(1);
    const std::vector<std::string> expected{"Default", "Dark", "Red"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(save_calls().saveSettings, 2);
    EXPECT_NE(runtime().find<oColorChanger>(), nullptr);
    EXPECT_EQ(saved_settings(game)["theme"], "Red");
    // The drag never scrolled the column.
    EXPECT_EQ(s.menuOffsetY, 0);
}

// ---- scrolling ----------------------------------------------------------------------------

TEST(SettingsScroll, ADragFromAToggleScrollsTheColumnAndFlipsNothing)
{
    SettingsGame game;
    game.open_from_gear();
    oMenuSettings& s = game.open_screen();
    oMenuObjectToggle* toggle = game.toggle("timer");
    const int checked = toggle->checked;
    const auto [x, y] = game.gui_of(*toggle);
    // Up by 200 pixels, slowly: the column follows the finger exactly.
    game.scenario.set_pointer(0, true, x, y);
    game.frames(4);
    for (int k = 1; k <= 20; ++k) {
        game.scenario.set_pointer(0, true, x, y - 10 * k);
        game.frames(1);
    }
    EXPECT_NEAR(s.menuOffsetY, 200 / global.guiHeight, 1e-3);
    // The finger comes up over the toggle, which the column carried along under it.
    const auto [tx, ty] = game.gui_of(*toggle);
    EXPECT_NEAR(ty, y - 200, 1);
    game.scenario.set_pointer(0, false, tx, ty);
    game.frames(1);
    EXPECT_EQ(toggle->checked, checked);
    EXPECT_EQ(save_calls().saveSettings, 0);
    EXPECT_EQ(game.g->locked, 0);
}

TEST(SettingsScroll, FlingsStopAtBothEndsAndTheBarFollowsTheScroll)
{
    SettingsGame game;
    game.open_from_gear();
    oMenuSettings& s = game.open_screen();
    oMenuSettingsTitlebar& bar = *s.titlebar.get();
    const double x = global.guiWidth / 2;
    // A quick flick up from a label: the column coasts to its end and stops there.
    game.drag(x, 600, 300, 5);
    game.frames(12);
    EXPECT_GT(s.menuOffsetY, 0);
    EXPECT_NEAR(bar.alphaTimer, 1, 1e-9);
    game.frames(300);
    EXPECT_NEAR(s.menuOffsetY, s.menuHeight - 1, 1e-9);
    EXPECT_NEAR(game.menu().y, -(s.menuHeight - 1), 1e-9);

    // The back button stays in the top-left corner of the overlay however far it is scrolled.
    const oMenuObjectButton& back = *s.exitButton;
    const oMenuControl& m = game.menu();
    EXPECT_NEAR((m.y + (back.y - back.height / 2) * m.height) * global.guiHeight, 0, 1e-6);
    EXPECT_NEAR((m.x + (back.x - back.width / 2) * m.width) * global.guiWidth, 0, 1e-6);
    EXPECT_NEAR(back.height * global.guiHeight, 75 * global.dpiScale, 1e-6);

    // And a flick down goes back to the top, where the bar fades out within 0.2 s.
    game.drag(x, 200, 700, 5);
    game.frames(300);
    EXPECT_EQ(s.menuOffsetY, 0);
    EXPECT_EQ(bar.alphaTimer, 0);
}

TEST(SettingsScroll, DragsFromAButtonOrASliderNeverScroll)
{
    SettingsGame game;
    game.open_from_gear();
    oMenuSettings& s = game.open_screen();
    const auto [mx, my] = game.gui_of(*s.menuButton);
    game.drag(mx, my, my - 150, 10);
    EXPECT_EQ(s.menuOffsetY, 0);
    // The press came up off the button: nothing was chosen, the game goes on.
    EXPECT_EQ(s.fadeOut, 0);
    const auto [sx, sy] = game.gui_of(*s.themeSlider);
    if (sy < global.guiHeight) {
        game.drag(sx, sy, sy - 150, 10);
        EXPECT_EQ(s.menuOffsetY, 0);
    }
}

// ---- closing ------------------------------------------------------------------------------

TEST(SettingsClose, BackSlidesThePanelOutAndHandsTheBoardBackAtOnce)
{
    SettingsGame game;
    game.open_from_gear();
    oMenuSettings& s = game.open_screen();
    EXPECT_EQ(s.gridPreLock, 1);
    EXPECT_EQ(game.g->locked, 0);
    EXPECT_EQ(s.titlebar->gear_frame(), 13);

    game.tap_at(10, 10);
    EXPECT_EQ(s.fadeOut, 1);
    EXPECT_EQ(game.g->locked, 1);
    // The board draw of that frame redrew the whole board.
    EXPECT_GT(game.g->drawnCellsFull, 0);
    EXPECT_EQ(save_calls().saveSettings, 0);

    // While it slides out it takes no input: a toggle under the pointer stays as it is.
    oMenuObjectToggle* toggle = game.toggle("tween");
    const int tween = global.tweenEnabled;
    game.tap(*toggle, 2);
    EXPECT_EQ(global.tweenEnabled, tween);
    EXPECT_EQ(toggle->checked, tween);
    EXPECT_LT(s.titlebar->gear_frame(), 13);

    game.scenario.run_until([&] { return game.screen() == nullptr; }, 60);
    EXPECT_EQ(game.screen(), nullptr);
    EXPECT_EQ(runtime().count<oMenuSettingsTitlebar>(), 0);
    EXPECT_EQ(runtime().count<oMenuControl>(), 0);
    EXPECT_TRUE(global.menuStack.empty() || runtime().get(global.menuStack.front()) == nullptr);
}

TEST(SettingsClose, OpenedAgainWhileClosingTheSameScreenTurnsRoundFromWhereItIs)
{
    // In a game with the gear, and over the main menu with "SETTINGS".
    for (const bool inGame : {true, false}) {
        SCOPED_TRACE(inGame ? "in a game" : "over the main menu");
        SettingsGame game;
        const auto open = [&] {
            if (inGame) {
                game.tap_at(global.guiWidth - 20, 20, 1);
            } else {
                scr_open_settings_from_main_menu();
                game.frames(1);
            }
        };
        open();
        game.frames(40);
        oMenuSettings& s = game.open_screen();
        const ObjectId id = s.id();
        game.tap_at(10, 10, 1);
        ASSERT_EQ(s.fadeOut, 1);
        game.frames(5);
        const double reached = s.fadeIn;
        ASSERT_GT(reached, 0.3);
        ASSERT_LT(reached, 0.9);

        open();
        ASSERT_NE(game.screen(), nullptr);
        ASSERT_EQ(game.screen()->id(), id) << "the closing screen itself opens again";
        EXPECT_EQ(runtime().count<oMenuSettings>(), 1);
        EXPECT_EQ(runtime().count<oMenuSettingsTitlebar>(), 1);
        EXPECT_EQ(s.fadeOut, 0);
        EXPECT_EQ(global.menuStack.front(), s.menu.id);
        EXPECT_EQ(game.menu().active, 1);
        if (inGame) {
            EXPECT_EQ(s.gridPreLock, 1);
            EXPECT_EQ(game.g->locked, 0);
        }
        // From the fadeIn reached, up again: never back to nothing.
        double last = s.fadeIn;
        EXPECT_GT(last, reached - 0.1);
        for (int k = 0; k < 60 && s.fadeIn < 1; ++k) {
            game.frames(1);
            EXPECT_GE(s.fadeIn, last);
            last = s.fadeIn;
        }
        // Open as before: a toggle answers.
        const int tween = global.tweenEnabled;
        game.tap(*game.toggle("tween"));
        EXPECT_NE(global.tweenEnabled, tween);
    }
}

TEST(SettingsClose, ThePanelTakesHalfASecondEachWay)
{
    SettingsGame game;
    scr_open_settings_from_game(*game.g);
    oMenuSettings& s = game.open_screen();
    const int in = game.scenario.run_until([&] { return s.fadeIn >= 1; }, 100);
    EXPECT_NEAR(in, 30, 1);
    EXPECT_NEAR(game.menu().x, 0.5 - game.menu().width / 2, 1e-9);
    game.tap_at(10, 10, 1);
    const int out = game.scenario.run_until([&] { return game.screen() == nullptr; }, 100);
    EXPECT_NEAR(out, 30, 1);
}

TEST(SettingsClose, ThePhoneBackKeyActsAsTheBackButtonOnceAndOnlyOnPhones)
{
    {
        SettingsGame game;
        game.open_from_gear();
        game.scenario.press_key(keyBack);
        game.frames(1);
        EXPECT_EQ(game.open_screen().fadeOut, 0);
    }
    SettingsGame game(test::phone_options());
    game.open_from_gear();
    game.scenario.press_key(keyBack);
    game.frames(1);
    EXPECT_EQ(game.open_screen().fadeOut, 1);
    EXPECT_EQ(game.g->locked, 1);
}

TEST(SettingsClose, OverTheMainMenuThePhoneBackKeyClosesTheSettingsWithoutQuitting)
{
    test::Scenario scenario(test::phone_options());
    scenario.run_frames(70);
    scr_open_settings_from_main_menu();
    scenario.run_frames(40);
    scenario.press_key(keyBack);
    scenario.run_frames(1);
    EXPECT_FALSE(runtime().finished());
    EXPECT_EQ(scenario.find<oMenuSettings>().fadeOut, 1);
    scenario.run_frames(40);
    EXPECT_EQ(runtime().find<oMenuSettings>(), nullptr);
    // The main menu has the input again: now the back key quits.
    scenario.press_key(keyBack);
    scenario.run_frames(1);
    EXPECT_TRUE(runtime().finished());
}

// ---- the hint ------------------------------------------------------------------------------

TEST(SettingsHint, HintClosesTheSettingsAndTheBoardMarksASafeCellWithoutWritingSettings)
{
    SettingsGame game({}, 9, 9, 10);
    oGridControl& g = *game.g;
    scr_execute_clear(g, 4, 4, 0);
    game.frames(120);
    ASSERT_EQ(g.lost, 0);
    game.open_from_gear();
    ASSERT_NE(game.open_screen().hintButton, nullptr);
    game.tap(*game.open_screen().hintButton);
    EXPECT_EQ(game.open_screen().fadeOut, 1);
    game.frames(1);
    EXPECT_EQ(g.locked, 1) << "the board takes input again";
    ASSERT_GE(g.hintX, 0);
    EXPECT_EQ(g.mineGrid.get(g.hintX, g.hintY), 0);
    EXPECT_EQ(g.clearedGrid.get(g.hintX, g.hintY), 0);
    EXPECT_EQ(g.hintUsed, 1);
    EXPECT_EQ(save_calls().saveSettings, 0);
    game.scenario.run_until([&] { return game.screen() == nullptr; }, 60);
    EXPECT_GT(g.hintTimer, 0) << "still marked once the panel is gone";
}

// ---- abandoning the game ------------------------------------------------------------------

TEST(SettingsMenu, MenuAbandonsTheGameDeletesTheSavedGameAndWritesNoSettings)
{
    SettingsGame game;
    oGridControl& g = *game.g;
    scr_execute_clear(g, 3, 5, 0);
    game.frames(60);
    scr_save_game();
    ASSERT_TRUE(game.scenario.files().exists("game.json"));
    ASSERT_EQ(global.saveExists, 1);
    reset_save_calls();

    game.open_from_gear();
    game.tap(*game.open_screen().menuButton);
    EXPECT_FALSE(game.scenario.files().exists("game.json"));
    EXPECT_EQ(global.saveExists, 0);
    EXPECT_EQ(save_calls().saveSettings, 0);
    EXPECT_EQ(g.locked, 0);
    EXPECT_EQ(g.resetting, 1);
    EXPECT_EQ(g.hideOnReset, 1);
    EXPECT_EQ(game.open_screen().fadeOut, 1);
    // The main menu comes back in front, ready to start a new board.
    const oMenuMain* mainMenu = runtime().find<oMenuMain>();
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_EQ(mainMenu->rebootGrid, 1);
    EXPECT_EQ(global.menuStack.front(), mainMenu->menu.id);
    // The board is swept away and hidden within about a second.
    game.scenario.run_until([&] { return g.enabled == 0; }, 90);
    EXPECT_EQ(g.enabled, 0);
    EXPECT_EQ(game.screen(), nullptr);
}

TEST(SettingsMenu, TheBackKeyAfterMenuLeavesTheHiddenBoardAlone)
{
    SettingsGame game(test::phone_options());
    oGridControl& g = *game.g;
    game.open_from_gear();
    game.tap(*game.open_screen().menuButton);
    ASSERT_EQ(g.hideOnReset, 1);
    ASSERT_NE(runtime().find<oMenuMain>(), nullptr);
    // The back key now belongs to the main menu, which quits; the closing settings screen
    // must not hand the board being hidden its lock back (a tap would cancel the hide).
    const Ref<oGridControl> board(&g);
    game.scenario.press_key(keyBack);
    game.frames(1);
    EXPECT_TRUE(runtime().finished());
    // The quit destroys the board within that frame; only a board still alive can be read.
    if (const oGridControl* left = board.get()) {
        EXPECT_EQ(left->locked, 0);
        EXPECT_EQ(left->hideOnReset, 1);
    }
}

// ---- a win settled under the screen -------------------------------------------------------

// One mine: the first tap opens the board in a wave that takes a while. The numbered cells
// are uncovered at once (a pocket beside the mine may be out of the wave's reach), so the
// wave's last ring is the last opening of the game. The gear is tapped before it ends, and
// the wave wins the game under the settings screen.
void win_under_the_settings(SettingsGame& game)
{
    oGridControl& g = *game.g;
    scr_execute_clear(g, 0, 0, 0);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 10; ++y) {
            if (g.mineGrid.get(x, y) == 0 && g.nearGrid.get(x, y) != 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    ASSERT_GT(g.leftToClear, 0);
    game.open_from_gear(1);
    ASSERT_NE(game.screen(), nullptr);
    ASSERT_GT(g.leftToClear, 0) << "the wave ended before the gear was tapped";
    game.scenario.run_until([&] { return g.leftToClear == 0; }, 200);
    game.frames(90);
}

TEST(SettingsWin, AWinSettledUnderTheScreenWaitsForItToClose)
{
    SettingsGame game({}, 7, 10, 1);
    oGridControl& g = *game.g;
    win_under_the_settings(game);
    EXPECT_EQ(g.won, 1);
    EXPECT_EQ(runtime().count<oMenuGameEnd>(), 0);
    EXPECT_EQ(g.locked, 0);
    // The screen still owns the input.
    const int tween = global.tweenEnabled;
    game.tap(*game.toggle("tween"));
    EXPECT_NE(global.tweenEnabled, tween);

    game.tap_at(10, 10);
    EXPECT_EQ(g.locked, 2);
    game.frames(40);
    EXPECT_EQ(g.won, 2);
    EXPECT_EQ(runtime().count<oMenuGameEnd>(), 1);
    EXPECT_TRUE(global.highScores.contains("7x10 1*"));
}

TEST(SettingsWin, AWinHeldUnderTheScreenKeepsItsRecordWhenTheGameIsLeftOrTheAppEnds)
{
    {
        SettingsGame game({}, 7, 10, 1);
        win_under_the_settings(game);
        ASSERT_EQ(game.g->won, 1);
        game.tap(*game.open_screen().menuButton);
        EXPECT_TRUE(global.highScores.contains("7x10 1*"));
        EXPECT_EQ(runtime().count<oMenuGameEnd>(), 0);
    }
    {
        SettingsGame game({}, 7, 10, 1);
        win_under_the_settings(game);
        scr_save_game();
        ASSERT_EQ(game.g->won, 1);
        runtime().shut_down();
        EXPECT_TRUE(global.highScores.contains("7x10 1*"));
        // The won board is not resumed at the next start.
        EXPECT_FALSE(game.scenario.files().exists("game.json"));
    }
}

TEST(SettingsWin, SettingsOpenedDuringARetryHandTheBoardBackReadyToPlay)
{
    SettingsGame game;
    oGridControl& g = *game.g;
    scr_execute_clear(g, 3, 5, 0);
    game.frames(30);
    for (int x = 0; x < 7 && g.lost == 0; ++x) {
        for (int y = 0; y < 10 && g.lost == 0; ++y) {
            if (g.mineGrid.get(x, y) != 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    game.frames(200);
    oMenuGameEnd& card = game.scenario.find<oMenuGameEnd>();
    game.tap(*card.playButton);
    game.scenario.run_until([] { return runtime().find<oMenuGameEnd>() == nullptr; }, 200);
    ASSERT_EQ(g.resetting, 1);
    ASSERT_EQ(g.locked, 1);

    game.open_from_gear();
    game.tap_at(10, 10);
    game.frames(40);
    EXPECT_EQ(g.locked, 1);
    game.tap_at(683, 384);
    EXPECT_EQ(g.firstPress, 0) << "the tap did not start the new game";
    EXPECT_EQ(g.lost, 0);
}

} // namespace
} // namespace vornisk
