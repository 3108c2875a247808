// The screens by keyboard: Escape as the back key everywhere, the card's keys waiting for the
// card, the settings column following the focus, and the list of the keys.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.hpp"
#include "menu/menu_focus.hpp"
#include "screens/key_overlay.hpp"
#include "screens/menu_settings.hpp"
#include "screens/screen_entry.hpp"
#include "screens/screen_game.hpp"
#include "settings_fixture.hpp"

namespace vornisk {
namespace {

using test::ScreenGame;
using test::SettingsGame;

// Taps go into the platform's input and are seen when the next frame runs, so a test must run a
// frame before it checks the result. The cast is unchecked: the platform's input has to be a
// NullInput, and the tests here build their game or scenario before the first tap.
void tap_key(int code, int modifiers = 0)
{
    static_cast<NullInput*>(platform().input)->tap_key(code, modifiers);
}

TEST(ScreenKeys, EscapeOpensAndClosesTheSettingsOnADesktopAndThenQuitsFromTheMainMenu)
{
    {
        SettingsGame game;
        tap_key(keyEscape);
        game.frames(1);
        ASSERT_NE(game.screen(), nullptr) << "Escape on the board is the gear";
        // The value reads against its name: 0 keeps input away from the board and 1 lets it play.
        EXPECT_EQ(game.g->locked, 0);
        // The panel takes about 30 frames to slide in or out, so 40 leaves it at rest before the
        // next key.
        game.frames(40);
        tap_key(keyEscape);
        game.frames(1);
        EXPECT_EQ(game.open_screen().fadeOut, 1);
        EXPECT_EQ(game.g->locked, 1) << "the board is handed back at once, as by the back button";
        game.frames(40);
        EXPECT_EQ(game.screen(), nullptr) << "and the Escape that closed it opened nothing again";
    }
    test::Scenario scenario;
    scenario.run_frames(70);
    scr_open_settings_from_main_menu();
    scenario.run_frames(40);
    tap_key(keyEscape);
    // The closing screen and the main menu both exist in this frame, and both answer Escape. Only
    // if the settings use the key up does the program keep running.
    scenario.run_frames(1);
    EXPECT_FALSE(runtime().finished()) << "one Escape closes one screen";
    scenario.run_frames(40);
    EXPECT_EQ(runtime().find<oMenuSettings>(), nullptr);
    tap_key(keyEscape);
    scenario.run_frames(1);
    EXPECT_TRUE(runtime().finished());
}

TEST(ScreenKeys, TheBackActionFollowsItsBindingAndBackspaceStaysThePhonesKey)
{
    ScreenGame game;
    game.frames(2);
    // The assignment replaces the whole list of chords, so the default Escape is gone and Ctrl+Q
    // is the one chord left.
    global.keyBindings.of(KeyAction::back) = {KeyChord{'q', keyModCtrl}};
    tap_key(keyEscape);
    game.frames(1);
    EXPECT_FALSE(runtime().finished()) << "Escape is no longer the back action's";
    tap_key('q', keyModCtrl);
    game.frames(1);
    EXPECT_TRUE(runtime().finished());
}

TEST(ScreenKeys, EscapeLeavesTheCardForTheMenuOnADesktopEvenDuringItsWait)
{
    ScreenGame game;
    game.lose_with_card_waiting();
    ASSERT_NE(game.card(), nullptr);
    tap_key(keyEscape);
    game.frames(1);
    EXPECT_NE(game.main_menu(), nullptr);
    // Enough frames for the card to go, and for an Escape that was still pending to reach the new
    // main menu and quit.
    game.frames(60);
    EXPECT_EQ(game.card(), nullptr);
    EXPECT_FALSE(runtime().finished()) << "the Escape was used: the new main menu does not quit with it";
}

TEST(ScreenKeys, TheCardsButtonsTakeKeysOnlyOnceItHasComeIn)
{
    ScreenGame game;
    game.lose_with_card_waiting();
    ASSERT_NE(game.card(), nullptr);
    oMenuGameEnd& card = test::must(game.card());
    oMenuControl& m = test::must(card.menu.get());
    // As after keys on the board: the ring would show at once.
    global.menuFocusShown = 1;
    // Return comes while the card exists but has not come in yet. It must neither press a button
    // nor put the focus on one, even with the focus ring already switched on.
    tap_key(keyReturn);
    game.frames(1);
    EXPECT_EQ(card.destroy, 0) << "a key meant for the board as the game ended starts nothing unseen";
    EXPECT_EQ(m.focused, nullptr);

    game.frames_until([&] { return game.card_in(); });
    // The focus starts from RETRY although nothing was focused before, so a single Down lands on
    // MENU.
    tap_key(keyDown);
    game.frames(1);
    EXPECT_EQ(m.focused, card.menuButton) << "from RETRY down to MENU";
    // Both taps fall into one frame and have to be taken in order: Up moves from MENU back to
    // RETRY, then Return presses it. Taken the other way round, Return would press MENU and open
    // the main menu, which is checked below.
    tap_key(keyUp);
    tap_key(keyReturn);
    game.frames(1);
    EXPECT_EQ(card.destroy, 1);
    EXPECT_EQ(game.main_menu(), nullptr) << "RETRY, not MENU";
    EXPECT_EQ(game.g().resetting, 1);
}

TEST(ScreenKeys, TheSettingsStartOnTheFirstToggleAndTheColumnFollowsTheFocus)
{
    test::ScenarioOptions options;
    // A low window makes the column overflow. In a game on desktop it is 1.81 overlay heights tall
    // and the mines slider sits at 1.67, below the bottom edge until the column scrolls.
    options.windowWidth = 800;
    options.windowHeight = 400;
    SettingsGame game(options);
    game.open_from_gear();
    oMenuControl& m = game.menu();
    tap_key(keyTab);
    game.frames(1);
    EXPECT_EQ(m.focused, game.toggle("audio")) << "never \"Menu\", which would give the game up";

    // Back over "Menu" and the back button, then round to the bottom of a column taller
    // than the window.
    for (int k = 0; k < 4; ++k) {
        tap_key(keyTab, keyModShift);
        game.frames(1);
    }
    // Gives the column time to scroll to the focused row before its place is measured.
    game.frames(30);
    const oMenuSettings& s = game.open_screen();
    ASSERT_EQ(m.focused, s.minesSlider);
    EXPECT_GT(s.menuOffsetY, 0);
    // The rectangle is given by its centre and full size, so half the height either way gives the
    // edges that must lie inside the window.
    const MenuItemRect r = menu_item_rect(m, *s.minesSlider);
    EXPECT_LE(r.cy + r.h / 2, global.guiHeight);
    EXPECT_GE(r.cy - r.h / 2, 0);
}

// ---- the list of the keys -------------------------------------------------------------------

TEST(KeyOverlay, ItListsTheBindingsAsThePlayerHasThem)
{
    KeyBindings bindings = key_bindings_default();
    bindings.of(KeyAction::flag) = {KeyChord{'p', 0}, KeyChord{keySpace, keyModCtrl}};
    // An action may have no chord at all. Its row stays in the list and reads "none".
    bindings.of(KeyAction::newGame).clear();
    const std::vector<KeyOverlayRow> rows = scr_key_overlay_rows(bindings);
    const auto keys_of = [&rows](const std::string& label) {
        for (const KeyOverlayRow& row : rows) {
            if (row.label == label) {
                return row.keys;
            }
        }
        // A label that is not listed gives a text no row uses, so the comparison fails readably
        // and is not confused with "none", an action without keys.
        return std::string("(missing)");
    };
    // Chords keep the order of the binding, joined by commas, with letters in capitals and the
    // modifier in front.
    EXPECT_EQ(keys_of("Flag or unflag"), "P, Ctrl+Space");
    EXPECT_EQ(keys_of("New game"), "none");
    EXPECT_EQ(keys_of("Move left"), "Left, A, H, Keypad 4");
    EXPECT_EQ(keys_of("Back"), "Escape");
    EXPECT_EQ(keys_of("Press or switch"), "Enter, Space");
}

TEST(KeyOverlay, EveryLineFitsTheWindowAtEverySize)
{
    struct Size {
        double w, h;
    };
    const std::vector<KeyOverlayRow> rows = scr_key_overlay_rows(key_bindings_default());
    // Widths as the fonts measure at scale 1 (about 0.55 of a line per letter).
    double label = 0;
    double keys = 0;
    for (const KeyOverlayRow& row : rows) {
        // At a line height of 20 a letter counts as 11, so "Flag or unflag" with its 14 letters is
        // 154 wide. The widest label and the widest keys may come from different rows, which makes
        // their sum the worst case for a column.
        label = std::max(label, 0.55 * 20 * static_cast<double>(row.label.size()));
        keys = std::max(keys, 0.55 * 20 * static_cast<double>(row.keys.size()));
    }
    for (const Size s : {Size{1366, 768}, Size{1080, 1920}, Size{400, 1000}, Size{2000, 300}, Size{120, 80}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        const KeyOverlayLayout l = scr_key_overlay_layout(s.w, s.h, rows.size(), label, keys, 20, 80, 400);
        EXPECT_GT(l.panelX0, 0);
        EXPECT_LT(l.panelX1, s.w);
        EXPECT_LT(l.panelY1, s.h);
        ASSERT_EQ(l.lines.size(), rows.size());
        EXPECT_GT(l.textScale, 0);
        EXPECT_LE((label + keys) * l.textScale, l.columnWidth) << "a label runs into its keys";
        for (const KeyOverlayLayout::Line& line : l.lines) {
            EXPECT_GE(line.x, l.panelX0);
            // The last column may end exactly on the panel's edge, so the tolerance only absorbs
            // rounding.
            EXPECT_LE(line.x + l.columnWidth, l.panelX1 + 1e-9);
            // A line's y is its middle: half of the height 20, scaled with the text, reaches up
            // and down from it. The first line must stay inside the panel and the last one above
            // the footer.
            EXPECT_GE(line.y - 10 * l.textScale, l.panelY0);
            EXPECT_LE(line.y + 10 * l.textScale, l.footerY);
        }
        EXPECT_LE(l.titleScale * 80, l.panelX1 - l.panelX0);
    }
    // A wide window takes more columns than a tall one, for larger letters.
    EXPECT_GT(scr_key_overlay_layout(2000, 300, rows.size(), label, keys, 20, 80, 400).columns,
              scr_key_overlay_layout(400, 1000, rows.size(), label, keys, 20, 80, 400).columns);
}

TEST(KeyOverlay, F1OrQuestionMarkOpensItAndTheKeyOrPressThatClosesItDoesNothingElse)
{
    SettingsGame game;
    game.open_from_gear();
    // The overlay object exists while the list is closed. Opening and closing change only its open
    // flag, so this reference serves the whole test.
    oKeyOverlay& overlay = game.scenario.find<oKeyOverlay>();
    tap_key(keyF1);
    game.frames(10);
    EXPECT_EQ(overlay.open, 1);
    EXPECT_FALSE(overlay.rows.empty());
    tap_key(keyEscape);
    game.frames(1);
    EXPECT_EQ(overlay.open, 0);
    EXPECT_EQ(game.open_screen().fadeOut, 0) << "the Escape that closed the list left the settings open";

    tap_key('/', keyModShift);
    game.frames(1);
    EXPECT_EQ(overlay.open, 1);
    // A press on a toggle under the list closes the list and flips nothing.
    oMenuObjectToggle* audio = game.toggle("audio");
    const int before = audio->checked;
    // The tap holds both the press and the release, and neither may reach the toggle.
    game.tap(*audio);
    game.frames(1);
    EXPECT_EQ(overlay.open, 0);
    EXPECT_EQ(audio->checked, before);
    // The shift alone is no key yet: it does not close the list.
    tap_key('?');
    game.frames(1);
    tap_key(keyShift);
    game.frames(1);
    EXPECT_EQ(overlay.open, 1);
}

TEST(KeyOverlay, ARightClickClosesItWithoutFlaggingTheCellUnderIt)
{
    ScreenGame game;
    game.play();
    game.tap_cell(3, 5);
    // Waits until the opening wave has no cells left to clear, so that no cell changes by itself
    // during the checks.
    game.frames_until([&] { return game.g().toBeCleared.empty(); });
    const auto [mx, my] = game.a_mine();
    const auto [x, y] = game.cell_gui(mx, my);
    tap_key(keyF1);
    game.frames(2);
    game.scenario->press_right(x, y);
    game.frames(1);
    EXPECT_EQ(game.scenario->find<oKeyOverlay>().open, 0);
    EXPECT_EQ(game.g().flagGrid.get(mx, my), 0);
    // The next right click is the board's again.
    game.frames(1);
    // The same click at the same place now sets a flag. That proves the first one was aimed at a
    // cell that can be flagged and was held back by the list alone.
    game.scenario->press_right(x, y);
    game.frames(1);
    EXPECT_EQ(game.g().flagGrid.get(mx, my), 1);
}

} // namespace
} // namespace vornisk
