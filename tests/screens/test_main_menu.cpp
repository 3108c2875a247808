// The main menu played through the frame loop: fade-in, PLAY, the size choices and their
// settings, the best time, the back key, and giving way to a saved game.
#include <gtest/gtest.h>

#include <map>

#include "minefield/grid_label.hpp"
#include "persist/save_points.hpp"
#include "screens/menu_main_layout.hpp"
#include "screens/screen_game.hpp"

namespace vornisk {
namespace {

using test::ScreenGame;

// menu.get() yields a pointer that can be null, so it goes through test::must before it becomes a
// reference. Fetch the menu again after frames in which the screen may have closed.
oMenuControl& menu_of(oMenuMain& m)
{
    return test::must(m.menu.get());
}

// Follows one start from the fade-in to the first tap on the board. The order matters: the
// fade-out frames are counted from the PLAY tap, so frames added in between must also go into the
// sum checked below.
TEST(MainMenu, FirstStartFadesInOverASolidBackgroundAndPlayStartsThePreparedBoard)
{
    ScreenGame game;
    oMenuMain* m = game.main_menu();
    ASSERT_NE(m, nullptr);
    oGridControl& g = game.g();
    EXPECT_EQ(g.enabled, 0);
    EXPECT_EQ(global.menuStack.front(), m->menu.id);
    game.frames(25);
    EXPECT_NEAR(m->alpha, 0.5, 0.03);
    EXPECT_EQ(m->fadeInInit, 1) << "the background stays opaque during the first fade-in";
    game.frames(30);
    EXPECT_EQ(m->fadeIn, 0);
    EXPECT_EQ(m->fadeInInit, 0);
    EXPECT_EQ(m->alpha, 1);
    // The menu's width is a fraction of guiWidth, while its size follows the height. With a
    // guiHeight of 1000 the column has to come out 600 GUI units wide.
    EXPECT_NEAR(menu_of(*m).width * global.guiWidth, 0.6 * global.guiHeight, 1e-9);

    game.tap_item(menu_of(*m), *m->playButton);
    EXPECT_EQ(g.enabled, 1);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.gridWidth, 7);
    EXPECT_EQ(m->fadeOut, 1);
    const oCamera& cam = game.scenario->find<oCamera>();
    // cam.x and cam.y are the view's top left corner, so half the view is added to compare
    // centres. A field 700 wide needs the middle of the view at 350.
    EXPECT_NEAR(cam.x + cam.width / 2, g.fieldWidth / 2, 1e-9);
    EXPECT_NEAR(cam.y + cam.height / 2, g.fieldHeight / 2, 1e-9);
    // Two thirds of a second of fade-out, in which the menu takes no input.
    game.scenario->set_pointer(0, true, ScreenGame::menu_gx(menu_of(*m), 0.5), ScreenGame::menu_gy(menu_of(*m), m->settingsButton->y));
    game.frames(2);
    EXPECT_EQ(m->settingsButton->pressed, 0);
    game.scenario->set_pointer(0, false, 0, 0);
    const int frames = game.frames_until([&] { return game.main_menu() == nullptr; });
    // The count starts late: the 3 adds fade-out frames already run, among them the two with the
    // pointer held on the settings button. Two frames of slack absorb the rounding to whole
    // frames.
    EXPECT_NEAR((frames + 3) * ScreenGame::dt, 2.0 / 3, 2 * ScreenGame::dt);
    EXPECT_EQ(runtime().find<oMenuControl>(), nullptr) << "the menu leaves with its screen";

    // firstPress going from 1 to 0 and the cell being uncovered show that input reaches the board
    // again once the menu is gone.
    game.tap_cell(3, 5);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_GT(g.clearedGrid.get(3, 5), 0);
}

// During the first fade-in the background is opaque while the items are still partly transparent,
// so the two start the fade-out from different values. The test samples both after PLAY and fails
// if either one brightens, or if the background drops by more than one fade step.
TEST(MainMenu, PlayDuringTheFirstFadeInFadesOutFromWhatIsShown)
{
    // "PLAY" early and late in the first fade-in, and after it.
    for (const int before : {10, 35, 60}) {
        SCOPED_TRACE(before);
        ScreenGame game;
        oMenuMain& m = test::must(game.main_menu());
        // The cast is unchecked and relies on the scenario having installed a NullDraw as the
        // platform's drawer.
        auto& drawer = *static_cast<NullDraw*>(platform().draw);
        // The background fill and the items' opacity of one frame; -1 once the menu is gone.
        const auto frame = [&](double& items) {
            // Old calls are dropped first, so the sample holds the draw calls of a single frame.
            drawer.calls.clear();
            drawer.recording = true;
            game.frames(1);
            drawer.recording = false;
            double back = -1;
            for (const DrawCall& call : drawer.recorded(DrawCall::Kind::fillRect)) {
                // Picks the fill that covers the whole internal size and goes straight to the
                // window, not to a canvas. If several match, the last one drawn counts; if none
                // does, back stays -1.
                if (call.target == noCanvas && call.x == 0 && call.y == 0 && call.width == global.internalWidth &&
                    call.height == global.internalHeight) {
                    back = call.alpha;
                }
            }
            const oMenuMain* shown = game.main_menu();
            items = shown != nullptr ? test::must(shown->menu.get()).alpha : -1;
            return back;
        };
        double items = 0;
        for (int k = 0; k < before; ++k) {
            frame(items);
        }
        const oMenuControl& menu = menu_of(m);
        const double x = ScreenGame::menu_gx(menu, m.playButton->x);
        const double y = ScreenGame::menu_gy(menu, m.playButton->y);
        // Pressed and released by hand instead of with tap_item, so that the frames of the tap are
        // sampled too. The release frame gives the values the fade-out is measured from.
        game.scenario->set_pointer(0, true, x, y);
        for (int k = 0; k < 3; ++k) {
            frame(items);
        }
        game.scenario->set_pointer(0, false, x, y);
        double back = frame(items);
        ASSERT_EQ(m.fadeOut, 1) << "PLAY was chosen";
        // Down from what was shown, a step a frame, to nothing.
        for (int k = 0; k < 60; ++k) {
            double nextItems = 0;
            const double next = frame(nextItems);
            // No full-size fill was drawn in this frame, so the background is gone and back keeps
            // the last alpha seen.
            if (next < 0) {
                break;
            }
            EXPECT_LE(next, back) << "frame " << k;
            // A fade over two thirds of a second loses dt / (2/3) = 1.5 dt per frame, for example
            // 0.03 with a dt of 0.02. A bigger drop means the background jumped, and 1e-9 allows
            // for rounding.
            EXPECT_GE(next, back - 1.5 * ScreenGame::dt - 1e-9) << "frame " << k;
            EXPECT_LE(nextItems, items) << "frame " << k;
            back = next;
            items = nextItems;
        }
        EXPECT_EQ(game.main_menu(), nullptr);
        // Catches a menu that is removed while its background is still clearly visible.
        EXPECT_LT(back, 0.05) << "the last background drawn";
    }
}

TEST(MainMenu, ChoosingAPresetSetsTheSizeAndPlayResizesTheBoard)
{
    ScreenGame game;
    oMenuMain& m = test::must(game.main_menu());
    oMenuControl& menu = menu_of(m);
    // The starting size has to be known, or the later check that the choice changed would prove
    // nothing. selected is a variant, and std::get throws if it does not hold text.
    ASSERT_EQ(std::get<std::string>(m.sizeSelection->selected), "7x10 10*");
    // A drag to the left brings later entries to the middle; the strip wraps after the
    // fourth entry, so a short drag lands on the first or second preset.
    const double y = ScreenGame::menu_gy(menu, m.sizeSelection->y);
    game.scenario->set_pointer(0, true, ScreenGame::menu_gx(menu, 0.5), y);
    game.frames(2);
    game.scenario->set_pointer(0, true, ScreenGame::menu_gx(menu, 0.4), y);
    game.frames(2);
    game.scenario->set_pointer(0, false, ScreenGame::menu_gx(menu, 0.4), y);
    game.frames(200);
    // positionX runs against the index: entry 1 rests at -1, entry 2 at -2. The long run of frames
    // before this lets the strip stop moving.
    EXPECT_NEAR(m.sizeSelection->positionX, -m.sizeSelection->selectedIndex, 0.01) << "the strip comes to rest on an entry";
    const std::string chosen = std::get<std::string>(m.sizeSelection->selected);
    ASSERT_NE(chosen, "7x10 10*");
    // Formatting the three globals has to give back the chosen text, which shows that width,
    // height and mines were all taken over and in the right order.
    EXPECT_EQ(scr_format_gridstring(global.gridWidth, global.gridHeight, global.mineCount), chosen);
    EXPECT_EQ(m.updateSize, 1);
    EXPECT_GT(save_calls().saveSettings, 0);
    // A copy: the menu and its items go when the game starts.
    const auto* selected = std::get_if<std::string>(&m.sizeSelection->selected);
    ASSERT_NE(selected, nullptr);
    const std::string expected = *selected;
    EXPECT_EQ(m.minesLabel->text, scr_mine_share_text(global.gridWidth, global.gridHeight, global.mineCount));

    game.play();
    oGridControl& g = game.g();
    EXPECT_EQ(scr_format_gridstring(g.gridWidth, g.gridHeight, g.gridMines), expected);
    // No cell is uncovered yet, so the safe cells are the whole area less the mines: 7 x 10 with
    // 10 mines would give 60.
    EXPECT_EQ(g.leftToClear, g.gridWidth * g.gridHeight - g.gridMines);
}

TEST(MainMenu, SwitchingToCustomAndBackKeepsTheSizeAndAddsItAsTheFourthPreset)
{
    ScreenGame game;
    // Written after the menu was created, so the custom sliders have to pick up the current
    // globals and not the size the menu started with.
    global.gridWidth = 12;
    global.gridHeight = 22;
    global.mineCount = 40;
    oMenuMain& m = test::must(game.main_menu());
    game.frames(50);
    game.tap_item(menu_of(m), *m.sizeToggle);
    game.frames(1);
    EXPECT_EQ(global.presetGrid, 0);
    EXPECT_EQ(std::get<int>(m.widthSelection->selected), 12);
    EXPECT_EQ(std::get<int>(m.heightSelection->selected), 22);
    EXPECT_EQ(std::get<int>(m.mineSelection->selected), 40);
    // 40 mines on 12 x 22 = 264 cells are 15.15 percent, shown as a whole number.
    EXPECT_EQ(m.minesLabel->text, "15%*");
    EXPECT_EQ(m.sizeToggle->text, "PRESET");
    // Half way through the transition all four sliders take input.
    game.frames(20);
    EXPECT_GT(m.customTimer, 0);
    EXPECT_LT(m.customTimer, 1);
    EXPECT_TRUE(m.sizeSelection->enabled && m.widthSelection->enabled);
    // By now the transition has ended at customTimer 1: the preset strip stops taking input, and
    // the button and label stand at their custom places.
    game.frames(40);
    EXPECT_EQ(m.customTimer, 1);
    EXPECT_FALSE(m.sizeSelection->enabled);
    EXPECT_NEAR(m.playButton->y, oMenuMain::playButtonYCustom, 1e-9);
    EXPECT_NEAR(m.minesLabel->x, 0.85, 1e-9);

    global.gridWidth = 13;
    global.gridHeight = 17;
    global.mineCount = 30;
    // Emptied so that the message looked for below can only come from this second toggle.
    game.logLines.clear();
    game.tap_item(menu_of(m), *m.sizeToggle);
    game.frames(1);
    EXPECT_EQ(global.presetGrid, 1);
    EXPECT_TRUE(game.logged("Didn't find old"));
    // 13x17 with 30 mines equals none of the three presets, so it is appended and selected at
    // index 3, counted from zero.
    EXPECT_EQ(m.sizeSelection->data, (std::vector<std::string>{"10x7 10*", "22x12 40*", "32x18 100*", "13x17 30*"}));
    EXPECT_EQ(m.sizeSelection->selectedIndex, 3);
    EXPECT_EQ(m.sizeToggle->text, "CUSTOM");
}

TEST(MainMenu, BestTimeShowsAtOnceForARecordAndSlidesOutWithoutOne)
{
    struct Case {
        const char* name;
        bool record;
        int showTimerMenu;
        const char* text;
    };
    for (const Case& c : {Case{"record", true, 1, "12.37"}, Case{"hidden", true, 0, ""}, Case{"none", false, 1, ""}}) {
        SCOPED_TRACE(c.name);
        test::ScenarioOptions options;
        const std::string shown = c.showTimerMenu ? "true" : "false";
        const std::string records = c.record ? R"({"7x10 10*": 12.371})" : "{}";
        options.files["save.json"] = R"({"timer_menu": )" + shown + R"(, "highscores": )" + records + "}";
        ScreenGame game(options);
        oMenuMain& m = test::must(game.main_menu());
        // The condition groups as (record && showTimerMenu) ? 1 : 0. It is checked before this
        // test runs a frame, so the timer has to start at its end value and not slide there.
        EXPECT_EQ(m.bestTimeTimer, c.record && c.showTimerMenu ? 1 : 0);
        if (c.record && !c.showTimerMenu) {
            // Shown a moment with the record, then gone within a third of a second.
            m.bestTimeTimer = 1;
        }
        // Enough frames for a complete slide, so the timer forced to 1 above has to be back at 0.
        game.frames(17);
        EXPECT_EQ(m.recordLabel->text, c.text);
        EXPECT_EQ(m.bestTimeTimer, c.text[0] != 0 ? 1 : 0);
        // x is a fraction of the menu's width, so -0.1 lies beyond its left edge.
        EXPECT_NEAR(m.recordLabel->x, c.text[0] != 0 ? 0.15 : -0.1, 1e-9);
    }
}

TEST(MainMenu, TheBestTimeShownIsOfTheKindOfBoardTheNextGameMakes)
{
    for (const auto& [noGuess, text] : {std::pair{"false", "12.37"}, std::pair{"true", "20.50"}}) {
        SCOPED_TRACE(noGuess);
        test::ScenarioOptions options;
        // Both records are for the same size and differ just in the key's suffix, so a lookup by
        // size alone would show the wrong time in one of the cases. noGuess is text because it is
        // pasted into the JSON as it stands.
        options.files["save.json"] = std::string(R"({"no_guess": )") + noGuess +
                                     R"(, "highscores": {"7x10 10*": 12.371, "7x10 10* no-guess": 20.5}})";
        ScreenGame game(options);
        oMenuMain& m = test::must(game.main_menu());
        game.frames(17);
        EXPECT_EQ(m.recordLabel->text, text);
    }
}

TEST(MainMenu, BackKeyQuitsOnlyWhileTheMenuHasTheInput)
{
    {
        ScreenGame game;
        game.frames(2);
        // Another screen's menu in front, as the settings screen puts its own.
        scr_menu_create(0, 0, 1, 1);
        // The created menu now has the input, so the key must not reach the main menu behind it.
        ScreenGame::key(keyBack);
        game.frames(2);
        EXPECT_FALSE(runtime().finished());
    }
    // Desktop systems are included on purpose: here the key quits on them too, unlike on the
    // game-end card, where it acts on phones only.
    for (const OsKind os : {OsKind::gnuLinux, OsKind::windows, OsKind::android}) {
        test::ScenarioOptions options;
        options.os = os;
        ScreenGame game(options);
        game.frames(2);
        ScreenGame::key(keyBack);
        game.frames(1);
        EXPECT_TRUE(runtime().finished()) << os_kind_name(os);
    }
}

TEST(MainMenu, GivesWayToASavedGameButNotToARejectedOne)
{
    // A game in progress, saved as the application ends.
    std::map<std::string, std::string> files;
    {
        ScreenGame game;
        game.play();
        game.tap_cell(3, 5);
        game.frames(10);
        runtime().quit();
        // The save is read after this frame, in which the quit is carried out. The text goes into
        // a map outside the block because the next game needs it after this one is destroyed.
        game.frames(1);
        files["game.json"] = *game.scenario->files().read("game.json");
    }
    {
        test::ScenarioOptions options;
        options.files = files;
        ScreenGame game(options);
        EXPECT_EQ(game.main_menu(), nullptr);
        EXPECT_EQ(global.menuStack.size(), 0u);
        EXPECT_EQ(game.g().enabled, 1);
        // The first tap was made before saving, so a restored game must not treat the next one as
        // its first.
        EXPECT_EQ(game.g().firstPress, 0);
    }
    {
        // A damaged file: the menu shows, and the file's text is kept (moved aside).
        test::ScenarioOptions options;
        // This is well-formed JSON that holds nothing but the size, so it is rejected for its
        // content and not for its syntax.
        options.files["game.json"] = R"({"grid_width": 7, "grid_height": 10})";
        ScreenGame game(options);
        EXPECT_EQ(global.saveExists, 0);
        ASSERT_NE(game.main_menu(), nullptr);
        EXPECT_EQ(game.g().enabled, 0);
        const Files& disk = game.scenario->files();
        // Accepts the text under either name: the .bad file counts when game.json is gone, and an
        // unchanged game.json passes as well.
        EXPECT_EQ(disk.read("game.json").value_or(disk.read("game.json.bad").value_or("")), options.files["game.json"]);
        game.play();
        EXPECT_EQ(game.g().enabled, 1);
        EXPECT_EQ(game.g().firstPress, 1);
    }
}

} // namespace
} // namespace vornisk
