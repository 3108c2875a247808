// The settings gear and the controls-switch button on the board: hit areas, presses and
// releases, their timers, and that neither acts on the cells beneath.
#include <gtest/gtest.h>

#include "input/board_buttons.hpp"
#include "input/gesture_game.hpp"

namespace vornisk {
namespace {

using test::GestureGame;

TEST(SettingsGear, TheSquareInTheTopRightCornerIncludesItsEdges)
{
    global_reset();
    global.guiWidth = 1000;
    global.dpiScale = 2; // a 130-unit square
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {{870, 0, true},   {1000, 130, true}, {935, 65, true},  {869.9, 10, false},
                          {950, 130.1, false}, {950, -0.1, false}, {1000.1, 10, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(scr_settings_button_hit(c.x, c.y), c.hit) << c.x << ", " << c.y;
    }
    global_reset();
}

// Inside the gear's square, clear of its edges.
double gear_x()
{
    return global.guiWidth - 30 * global.dpiScale;
}
double gear_y()
{
    return 30 * global.dpiScale;
}

TEST(SettingsGear, AShortPressReleasedOnItOpensTheSettingsAndTouchesNoCell)
{
    struct Case {
        const char* name;
        double releaseDx; // a slip below the pan threshold
        bool opens;
    };
    const Case cases[] = {{"released on the gear", 5, true}, {"released just off it", -14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        // Pressed at the square's left edge, so a short slip leaves it.
        const double x = global.guiWidth - 64 * global.dpiScale;
        t.down(0, x, gear_y());
        t.frames(1);
        EXPECT_EQ(t.g().settingsButtonFinger, 0);
        EXPECT_NEAR(t.g().settingsButtonTime, 1 - t.game.dt, 1e-9);
        t.frames(5);
        EXPECT_GT(t.g().settingsButtonFade, 0);
        t.up(0, x + c.releaseDx, gear_y());
        t.frames(1);
        EXPECT_EQ(t.g().locked, c.opens ? 0 : 1);
        EXPECT_EQ(t.g().settingsButtonFinger, -1);
        EXPECT_EQ(t.g().firstPress, 1) << "the cell under the gear stays covered";
    }
}

TEST(SettingsGear, DraggingOffStartsAPanAndLetsGoOfTheGear)
{
    GestureGame t;
    t.down(0, gear_x(), gear_y());
    t.frames(1);
    t.down(0, gear_x() - 100, gear_y());
    t.frames(5);
    EXPECT_EQ(t.input().touchAction[0], actionPan);
    EXPECT_EQ(t.g().settingsButtonFinger, -1);
    const double fade = t.g().settingsButtonFade;
    t.frames(5);
    EXPECT_LT(t.g().settingsButtonFade, fade);
    // Back on the gear and let go: it is no longer pressed, nothing opens.
    t.down(0, gear_x(), gear_y());
    t.frames(1);
    t.up(0, gear_x(), gear_y());
    t.frames(1);
    EXPECT_EQ(t.g().locked, 1);
}

TEST(SettingsGear, APressThatAnotherConsumerUsedLetsGoOfTheGear)
{
    GestureGame t;
    t.down(0, gear_x(), gear_y());
    t.frames(1);
    ASSERT_EQ(t.g().settingsButtonFinger, 0);
    // Used, as a menu button marks a press, but not claimed by a gesture.
    t.input().touchCompleted[0] = 1;
    t.frames(1);
    EXPECT_EQ(t.g().settingsButtonFinger, -1);
    t.up(0, gear_x(), gear_y());
    t.frames(1);
    EXPECT_EQ(t.g().locked, 1) << "the settings stay closed";
}

// The switch's centre: 50 x dpiScale in from the bottom-right corner.
std::pair<double, double> switch_centre()
{
    return {global.guiWidth - 50 * global.dpiScale, global.guiHeight - 50 * global.dpiScale};
}

TEST(SwitchButton, ATapOnItSwapsTapAndLongPressWithoutWritingTheSettings)
{
    GestureGame t;
    global.showSwitchButton = 1;
    t.frames(1);
    const auto [x, y] = switch_centre();
    // At the rim: the circle's radius is 256 / 3.5 x dpiScale.
    const double rim = x - 256 / 3.5 * global.dpiScale + 1;
    t.down(0, rim, y);
    t.frames(1);
    EXPECT_EQ(t.g().switchButtonFinger, 0);
    t.frames(30);
    EXPECT_DOUBLE_EQ(t.g().switchButtonTime, 0.7);
    t.up(0, rim, y);
    t.frames(1);
    EXPECT_EQ(global.switchedControls, 1);
    EXPECT_EQ(save_calls().saveSettings, 0);
    EXPECT_EQ(t.g().firstPress, 1) << "the cell under the switch stays covered";

    // The picture flips over a third of a second; the press animation settles.
    t.frames(9);
    EXPECT_GT(t.g().switchButtonFlipTime, 0.4);
    EXPECT_LT(t.g().switchButtonFlipTime, 1);
    t.frames(11);
    EXPECT_EQ(t.g().switchButtonFlipTime, 1);
    EXPECT_EQ(t.g().switchButtonTime, -1);

    // From the next press on a tap flags.
    t.press_cell(10, 8, 15);
    EXPECT_EQ(t.g().flagGrid.get(10, 8), 1);
    t.press_at(x, y, 5);
    EXPECT_EQ(global.switchedControls, 0);
}

TEST(SwitchButton, HeldLongItStillTogglesAndNeverActsOnTheCellBeneath)
{
    GestureGame t;
    global.showSwitchButton = 1;
    t.frames(1);
    const auto [x, y] = switch_centre();
    const int vibrations = t.scenario().vibrations();
    t.press_at(x, y, 40);
    EXPECT_EQ(global.switchedControls, 1);
    EXPECT_EQ(t.game.flags(), 0);
    EXPECT_EQ(t.g().firstPress, 1);
    EXPECT_EQ(t.scenario().vibrations(), vibrations);
}

TEST(SwitchButton, HiddenItIsNoButton)
{
    GestureGame t;
    t.frames(1);
    const auto [x, y] = switch_centre();
    t.press_at(x, y, 5);
    EXPECT_EQ(global.switchedControls, 0);
    EXPECT_EQ(t.g().switchButtonFinger, -1);
    // The tap went to the board and started the game there.
    EXPECT_EQ(t.g().firstPress, 0);
}

} // namespace
} // namespace vornisk
