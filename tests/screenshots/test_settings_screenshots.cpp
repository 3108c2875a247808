// Screenshots of the settings screen through the real renderer: in a game and over the main
// menu, scrolled with its title bar, and after a theme change, checked by sampled pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/easing.hpp"
#include "input/camera.hpp"
#include "look/themes.hpp"
#include "menu/menu_draw.hpp"
#include "screens/settings_fixture.hpp"

namespace vornisk {
namespace {

using test::Scenario;
using test::SettingsGame;

// Colours may be off by a unit or two where the renderer blends; a wrong colour is far off.
void expect_color(const Scenario::Pixels& frame, double x, double y, Color expected, const std::string& what)
{
    const Color c = frame.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    const int d = std::max({std::abs(c.r - expected.r), std::abs(c.g - expected.g), std::abs(c.b - expected.b)});
    EXPECT_LE(d, 3) << what << " at " << x << "," << y << ": " << color_to_text(c) << " instead of "
                    << color_to_text(expected);
}

MenuItemRect rect(const oMenuObject& item)
{
    return menu_item_rect(*item.menu, item);
}

// An "on" toggle shows its track in the button colour left of the knob (an "off" one the pale
// track right of it).
void expect_toggle_on(SettingsGame& game, const Scenario::Pixels& frame, const std::string& tag)
{
    const oMenuObjectToggle* toggle = game.toggle(tag);
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->checked, 1);
    const MenuItemRect r = rect(*toggle);
    expect_color(frame, r.cx - r.w / 1.5 * 0.32, r.cy, global.buttonColor, tag);
}

TEST(SettingsScreenshot, InAGameThePanelCoversTheBoardWithTheGameStateAndMenu)
{
    SettingsGame game;
    game.tap_at(683, 384);
    game.frames(30);
    game.open_from_gear(40);
    const Scenario::Pixels frame = game.scenario.read_frame();
    ASSERT_EQ(frame.width, 1366);
    game.scenario.keep_screenshot("settings_game");

    // The panel hides the board across the whole window.
    expect_color(frame, 60, 400, global.backColor, "left of the column");
    expect_color(frame, 1300, 700, global.backColor, "right of the column");
    // The filled "Menu" button, left of its caption.
    const MenuItemRect menu = rect(*game.open_screen().menuButton);
    expect_color(frame, menu.cx - menu.w / 2 + 15, menu.cy, global.buttonColor, "Menu button");
    expect_toggle_on(game, frame, "audio");
}

int channel_distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(SettingsScreenshot, ThePanelSlidesInOverTheBoardWithItsShadowAndTheGearTurnsToTheArrow)
{
    SettingsGame game;
    game.tap_at(683, 384);
    game.frames(30);
    game.tap_at(global.guiWidth - 20, 20);
    game.frames(7);
    const oMenuSettings& s = game.open_screen();
    ASSERT_GT(s.fadeIn, 0.2);
    ASSERT_LT(s.fadeIn, 0.4);
    const double edge = ease_quadOut(global.guiWidth, 0, s.fadeIn, 1);
    const Scenario::Pixels frame = game.scenario.read_frame();
    game.scenario.keep_screenshot("settings_slide");

    // Covered cells of the board show left of the panel's edge and are hidden right of it.
    const oGridControl& g = *game.g;
    const oCamera& cam = game.scenario.find<oCamera>();
    int left = 0;
    int right = 0;
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            if (g.clearedGrid.get(x, y) != 0) {
                continue;
            }
            const double cx = (100 + 160.0 * x - cam.x) * global.guiWidth / cam.width;
            const double cy = (100 + 160.0 * y - cam.y) * global.guiHeight / cam.height;
            if (cx < edge - 60 && left < 3) {
                expect_color(frame, cx, cy, global.solidColor, "covered cell left of the panel");
                ++left;
            } else if (cx > edge + 20 && right < 3) {
                expect_color(frame, cx, cy, global.backColor, "covered cell under the panel");
                ++right;
            }
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // Below the board: the shadow darkens the background just left of the edge, not far from it.
    const double below = global.guiHeight - 10;
    EXPECT_GT(channel_distance(frame.at(static_cast<int>(edge - 6), static_cast<int>(below)), global.backColor), 10);
    expect_color(frame, edge - 120, below, global.backColor, "background away from the shadow");

    // Open, the gear has become the back arrow in the top-left corner, in the text colour.
    game.frames(40);
    const Scenario::Pixels open = game.scenario.read_frame();
    const double inset = 40 * global.dpiScale;
    EXPECT_LT(channel_distance(open.at(static_cast<int>(inset), static_cast<int>(inset)), global.textColor), 40);
    expect_color(open, global.guiWidth - inset, inset, global.backColor, "where the board's gear was");
}

// Pixels of the square (x0, y0)-(x1, y1) that differ from the colour by more than a blend's error.
int pixels_off(const Scenario::Pixels& frame, int x0, int y0, int x1, int y1, Color color)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x) {
            n += channel_distance(frame.at(x, y), color) > 12 ? 1 : 0;
        }
    }
    return n;
}

TEST(SettingsScreenshot, InTheFrameTheSettingsOpenTheGearStaysWhereTheBoardDrewIt)
{
    SettingsGame game;
    scr_theme_apply("Dark");
    game.tap_at(683, 384);
    game.frames(30);
    const double inset = 40 * global.dpiScale;
    const int gx = static_cast<int>(global.guiWidth - inset);
    const int gy = static_cast<int>(inset);
    const int reach = static_cast<int>(inset * 0.8);
    const Scenario::Pixels before = game.scenario.read_frame();
    const int gearBefore = pixels_off(before, gx - reach, gy - reach, gx + reach, gy + reach, global.backColor);
    ASSERT_GT(gearBefore, 100) << "the board draws its gear";

    // The release opens the screen; its title bar draws in that very frame.
    game.tap_at(global.guiWidth - 20, 20);
    ASSERT_NE(game.screen(), nullptr);
    const Scenario::Pixels first = game.scenario.read_frame();
    EXPECT_EQ(pixels_off(first, 0, 0, 2 * reach, 2 * reach, global.backColor), 0) << "nothing at the top-left";
    EXPECT_GT(pixels_off(first, gx - reach, gy - reach, gx + reach, gy + reach, global.backColor), gearBefore / 2)
        << "the gear is still drawn in the top-right corner";
}

TEST(SettingsScreenshot, OverTheMainMenuTheColumnStartsWithTheSettingsAndHidesTheMenu)
{
    Scenario scenario;
    scenario.run_frames(70);
    const oMenuMain& mainMenu = scenario.find<oMenuMain>();
    const MenuItemRect play = rect(*mainMenu.playButton);
    const MenuItemRect settings = rect(*mainMenu.settingsButton);
    scenario.set_pointer(0, true, settings.cx, settings.cy);
    scenario.run_frames(3);
    scenario.set_pointer(0, false, settings.cx, settings.cy);
    scenario.run_frames(40);
    const oMenuSettings& s = scenario.find<oMenuSettings>();
    ASSERT_EQ(s.inMenu, 1);
    const Scenario::Pixels frame = scenario.read_frame();
    scenario.keep_screenshot("settings_menu");

    // The main menu's green "PLAY" does not show through the faded-in panel.
    expect_color(frame, play.cx - play.w / 2 + 15, play.cy, global.backColor, "over PLAY");
    // No game-state rows and no "Menu": the toggles start at the top.
    const oMenuControl* column = s.menu.get();
    ASSERT_NE(column, nullptr);
    ASSERT_GE(column->toggles.size(), 6u);
    const oMenuObjectToggle& audio = *column->toggles.front();
    const MenuItemRect r = rect(audio);
    EXPECT_NEAR(r.cy, 0.2 * 768, 1e-6);
    expect_color(frame, r.cx - r.w / 1.5 * 0.32, r.cy, global.buttonColor, "Audio toggle");
    const oMenuObjectToggle& reverse = *column->toggles.at(5);
    ASSERT_EQ(reverse.tag, "switchcontrols");
    ASSERT_EQ(reverse.checked, 0);
    const MenuItemRect off = rect(reverse);
    expect_color(frame, off.cx + off.w / 1.5 * 0.32, off.cy, color_blend(global.textColor, global.backColor, 0.7),
                 "Reverse Controls toggle");
}

TEST(SettingsScreenshot, ScrolledTheTitleBarShowsBehindTheBackArrow)
{
    SettingsGame game;
    game.open_from_gear(40);
    game.drag(683, 600, 300, 10);
    game.frames(30);
    ASSERT_GT(game.open_screen().menuOffsetY, 0);
    const Scenario::Pixels frame = game.scenario.read_frame();
    const Color bar = color_blend(global.backColor, global.textColor, 0.2);
    expect_color(frame, 683, 10, bar, "bar");
    expect_color(frame, 1300, 60 * global.dpiScale, bar, "bar's lower part");
    expect_color(frame, 1300, 120 * global.dpiScale, global.backColor, "below the bar");
}

TEST(SettingsScreenshot, AThemeChosenOnTheSliderFadesTheScreenToItsColours)
{
    SettingsGame game;
    game.open_from_gear(40);
    oMenuSettings& s = game.open_screen();
    // Scrolled to the end, where the theme slider is fully in view.
    game.drag(683, 700, 100, 10);
    game.frames(120);
    const auto [x, y] = SettingsGame::gui_of(*s.themeSlider);
    // The strip follows the finger at the slider's width: one entry to the left, then held
    // still so that it snaps there rather than coasting on.
    const double entry = s.themeSlider->entrySeperation * rect(*s.themeSlider).w / s.themeSlider->width;
    game.scenario.set_pointer(0, true, x, y);
    game.frames(2);
    for (int k = 1; k <= 10; ++k) {
        game.scenario.set_pointer(0, true, x - entry * k / 10, y);
        game.frames(1);
    }
    game.frames(8);
    game.scenario.set_pointer(0, false, x - entry, y);
    game.frames(60);
    ASSERT_EQ(global.currentTheme, "Dark");
    const Scenario::Pixels frame = game.scenario.read_frame();
    expect_color(frame, 60, 400, global.themes["Dark"].backColor, "background");
}

} // namespace
} // namespace vornisk
