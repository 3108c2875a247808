// The game-end card played through the frame loop: its texts and record layout, the wait,
// the slide-in, dragging, flinging and bouncing, its buttons, the phone back key.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/screen_game.hpp"

namespace vornisk {
namespace {

using test::ScreenGame;

oMenuControl& menu_of(oMenuGameEnd& card)
{
    return test::must(card.menu.get());
}

// Window pixels of the card's centre.
std::pair<double, double> card_centre(oMenuGameEnd& card)
{
    const oMenuControl& m = menu_of(card);
    return {ScreenGame::menu_gx(m, 0.5), ScreenGame::menu_gy(m, 0.3)};
}

TEST(GameEndCard, TextsAndLayoutAfterALossAWinAndANewRecord)
{
    struct Case {
        const char* name;
        bool win;
        const char* prior;  // save.json before the game
        const char* title;
        const char* button;
        bool record;
    };
    const Case cases[] = {
        {"loss", false, "{}", "You Lost", "RETRY", false},
        {"win, first record", true, "{}", "You Got a New Record!", "AGAIN", true},
        {"win, slower than the record", true, R"({"highscores": {"7x10 10*": 0.5}})", "You Won", "AGAIN", false},
        {"record with both timers hidden", true, R"({"timer": false, "timer_menu": false})", "You Won", "AGAIN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScenarioOptions options;
        options.files["save.json"] = c.prior;
        ScreenGame game(options);
        game.play_to_end(c.win);
        oMenuGameEnd& card = test::must(game.card());
        EXPECT_EQ(card.nameLabel->text, c.title);
        EXPECT_EQ(card.playButton->text, c.button);
        EXPECT_EQ(card.menuButton->text, "MENU");
        EXPECT_EQ(card.scoreLabel != nullptr, c.record);
        if (c.record) {
            EXPECT_EQ(card.scoreLabel->text, scr_get_formatted_time_hundredths(game.g().gameplayTime));
            EXPECT_EQ(card.scoreLabel->font, fMenuScore);
            // The two buttons side by side.
            EXPECT_EQ(card.playButton->y, card.menuButton->y);
            EXPECT_LT(card.playButton->x + card.playButton->width / 2, card.menuButton->x - card.menuButton->width / 2);
        } else {
            EXPECT_LT(card.playButton->y, card.menuButton->y);
        }
        // Settled in the middle of the overlay.
        const oMenuControl& m = menu_of(card);
        EXPECT_NEAR(m.x + m.width / 2, 0.5, 1e-9);
        EXPECT_NEAR(m.y + m.height / 2, 0.5, 1e-9);
    }
}

TEST(GameEndCard, WaitsTwoSecondsBelowTheScreenUnlessAReleaseSkipsTheWait)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "waited");
        ScreenGame game;
        game.play();
        game.tap_cell(3, 5);
        game.frames_until([&] { return game.g().toBeCleared.empty(); });
        const auto [mx, my] = game.a_mine();
        game.tap_cell(mx, my);
        oMenuGameEnd* card = game.card();
        ASSERT_NE(card, nullptr);
        game.frames(2);
        EXPECT_EQ(menu_of(*card).y, 5) << "parked below the screen";
        if (skip) {
            // A tap outside the board, which only ends the wait.
            game.press(5, 5);
        }
        const int frames = game.frames_until([&] { return card->timer >= 1; });
        const double expected = skip ? 1.0 : 2.0 - 3 * ScreenGame::dt + 1.0;
        EXPECT_NEAR(frames * ScreenGame::dt, expected, 3 * ScreenGame::dt);
    }
}

TEST(GameEndCard, DragFromTheFaceMovesTheCardAndADragOutsidePansTheBoard)
{
    ScreenGame game;
    game.play_to_end(false);
    oMenuGameEnd& card = test::must(game.card());
    const oCamera& cam = game.scenario->find<oCamera>();

    const oInput& input = game.scenario->find<oInput>();
    // Outside the grab area: the board takes the pan, the card stays.
    game.scenario->set_pointer(0, true, 20, 700);
    game.frames(2);
    game.scenario->set_pointer(0, true, 120, 700);
    game.frames(5);
    EXPECT_EQ(input.touchAction[0], actionPan);
    game.scenario->set_pointer(0, false, 120, 700);
    game.frames(1);
    EXPECT_EQ(card.menuOffsetX, 0);

    // From the title, held still: the card follows the finger, the board does not pan.
    game.frames(120);
    const double camX2 = cam.x;
    const auto [x, y] = card_centre(card);
    game.scenario->set_pointer(0, true, x, y);
    game.frames(4);
    game.scenario->set_pointer(0, true, x - 100, y + 30);
    game.frames(3);
    EXPECT_EQ(input.touchAction[0], actionMenuScroll);
    EXPECT_EQ(cam.x, camX2);
    EXPECT_NEAR(card.menuOffsetX * global.guiWidth, 100, 1);
    EXPECT_NEAR(card.menuOffsetY * global.guiHeight, -30, 1);
    // Held still before lifting: no fling, the card stays where it was put.
    game.frames(10);
    game.scenario->set_pointer(0, false, x - 100, y + 30);
    game.frames(30);
    EXPECT_NEAR(card.menuOffsetX * global.guiWidth, 100, 1);
    EXPECT_EQ(game.g().firstPress, 0) << "the drag tapped nothing on the board";
}

TEST(GameEndCard, FlungAgainstTheLeftEdgeItStopsOvershootsLittleAndSettlesWithinASecond)
{
    ScreenGame game;
    game.play_to_end(false);
    oMenuGameEnd& card = test::must(game.card());
    const oMenuControl& m = menu_of(card);
    auto [x, y] = card_centre(card);
    game.scenario->set_pointer(0, true, x, y);
    game.frames(4);
    for (int i = 0; i < 4; ++i) {
        x -= 60;
        game.scenario->set_pointer(0, true, x, y);
        game.frames(1);
    }
    game.scenario->set_pointer(0, false, x, y);
    game.frames(1);
    EXPECT_GT(card.panSpeedX, 30);
    double furthest = 1;
    for (int i = 0; i < 55; ++i) {
        game.frames(1);
        furthest = std::min(furthest, m.x);
        EXPECT_GE(card.menuOffsetX, 0);
        EXPECT_LE(card.menuOffsetX, 0.5 - m.width / 2 + 1e-12);
    }
    // At the edge, past it by a compressed amount, and back within a second of the throw.
    EXPECT_NEAR(card.menuOffsetX, 0.5 - m.width / 2, 1e-12);
    EXPECT_LT(furthest, 0);
    EXPECT_GT(furthest, -0.2);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(card.panSpeedX, 0);
}

TEST(GameEndCard, ADragStartingOnAButtonPressesTheButtonNotTheCard)
{
    ScreenGame game;
    game.play_to_end(false);
    oMenuGameEnd& card = test::must(game.card());
    const oMenuControl& m = menu_of(card);
    const double x = ScreenGame::menu_gx(m, card.menuButton->x);
    const double y = ScreenGame::menu_gy(m, card.menuButton->y);
    game.scenario->set_pointer(0, true, x, y);
    game.frames(3);
    game.scenario->set_pointer(0, true, x - 150, y);
    game.frames(3);
    EXPECT_EQ(card.menuOffsetX, 0);
    EXPECT_EQ(card.menuButton->pressed, 1);
    game.scenario->set_pointer(0, false, x - 150, y);
    game.frames(1);
    EXPECT_EQ(card.destroy, 0) << "released off the button: not chosen";
}

TEST(GameEndCard, RetryRestartsTheBoardAndTheCardSlidesOutOnce)
{
    ScreenGame game;
    game.play_to_end(false);
    oMenuGameEnd& card = test::must(game.card());
    oGridControl& g = game.g();
    game.tap_item(menu_of(card), *card.playButton);
    EXPECT_EQ(card.destroy, 1);
    EXPECT_EQ(card.introTimer, -1);
    EXPECT_EQ(g.resetting, 1);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.hideOnReset, 0);
    EXPECT_EQ(game.main_menu(), nullptr);
    // A second choice on the way out is not acted on.
    game.tap_item(menu_of(card), *card.menuButton);
    EXPECT_EQ(g.hideOnReset, 0);
    EXPECT_EQ(game.main_menu(), nullptr);
    const int frames = game.frames_until([&] { return game.card() == nullptr; });
    EXPECT_NEAR((frames + 4) * ScreenGame::dt, 2.0 / 3, 2 * ScreenGame::dt);
    EXPECT_EQ(runtime().find<oMenuControl>(), nullptr);

    // The next tap starts a new game at once.
    game.tap_cell(3, 5);
    EXPECT_EQ(g.resetting, 0);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.lost, 0);
}

TEST(GameEndCard, MenuLeavesForAMainMenuThatFadesInOverTheBoard)
{
    ScreenGame game;
    game.play_to_end(true);
    oMenuGameEnd& card = test::must(game.card());
    oGridControl& g = game.g();
    game.tap_item(menu_of(card), *card.menuButton);
    EXPECT_EQ(g.locked, 0);
    EXPECT_EQ(g.hideOnReset, 1);
    oMenuMain* m = game.main_menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rebootGrid, 1);
    EXPECT_EQ(m->fadeInInit, 0);
    EXPECT_EQ(m->fadeIn, 1);
    EXPECT_EQ(global.menuStack.front(), m->menu.id);
    game.frames_until([&] { return g.enabled == 0; }, 60);
    EXPECT_EQ(game.card(), nullptr);
    EXPECT_EQ(game.main_menu(), m);

    // PLAY starts a new game on the same size.
    game.frames(30);
    game.play();
    EXPECT_EQ(g.enabled, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.won, 0);
    EXPECT_EQ(g.leftToClear, 60);
}

TEST(GameEndCard, BackKeyLeavesForTheMainMenuOnPhonesOnly)
{
    for (const OsKind os : {OsKind::android, OsKind::ios, OsKind::gnuLinux}) {
        SCOPED_TRACE(os_kind_name(os));
        const bool phone = os != OsKind::gnuLinux;
        test::ScenarioOptions options;
        options.os = os;
        ScreenGame game(options);
        game.lose_with_card_waiting();
        ASSERT_NE(game.card(), nullptr);
        // Still during the wait.
        ScreenGame::key(keyBack);
        game.frames(1);
        EXPECT_EQ(game.main_menu() != nullptr, phone);
        EXPECT_EQ(game.g().hideOnReset, phone ? 1 : 0);
        EXPECT_FALSE(runtime().finished());
        // A card that never came in leaves without crossing the screen.
        for (int k = 0; k < 60 && phone && game.card() != nullptr; ++k) {
            EXPECT_GE(menu_of(test::must(game.card())).y, 1) << "frame " << k;
            game.frames(1);
        }
        EXPECT_EQ(game.card() == nullptr, phone);
        // The key press was used: the new main menu does not quit with it.
        game.frames(5);
        EXPECT_FALSE(runtime().finished());
    }
}

TEST(GameEndCard, TheNewGameKeyIsRetryAlsoDuringTheWait)
{
    ScreenGame game;
    game.lose_with_card_waiting();
    ScreenGame::key('n');
    game.frames(1);
    EXPECT_EQ(game.g().resetting, 1);
    EXPECT_EQ(game.g().locked, 1);
    EXPECT_EQ(game.main_menu(), nullptr);
    game.frames(60);
    EXPECT_EQ(game.card(), nullptr);
}

} // namespace
} // namespace vornisk
