// The settings title bar: the board's gear riding in with the panel and turning into the back
// arrow, and back into the gear as the panel leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "screens/settings_fixture.hpp"

namespace vornisk {
namespace {

using test::SettingsGame;

TEST(SettingsTitlebar, TheGearRidesInsideThePanelEdgeAndTurnsIntoTheBackArrow)
{
    SettingsGame game;
    oGridControl& g = *game.g;
    const double inset = 40 * global.dpiScale;
    const double boardGearX = global.guiWidth - inset;
    ASSERT_NEAR(g.gearX, boardGearX, 1e-9) << "the board places its gear";

    game.open_from_gear(1);
    oMenuSettings& s = game.open_screen();
    oMenuSettingsTitlebar& bar = *s.titlebar.get();
    int lastFrame = -1;
    bool rodeTheEdge = false;
    while (s.fadeIn < 1) {
        game.frames(1);
        const double edge = bar.x * global.guiWidth;
        // Where the board draws it until the edge comes within the inset, then on the edge.
        EXPECT_NEAR(bar.gearX, std::min(boardGearX, edge + inset), 1e-9);
        rodeTheEdge = rodeTheEdge || edge + inset < boardGearX;
        EXPECT_EQ(bar.gear_frame(), static_cast<int>(std::floor(13 * s.fadeIn)));
        EXPECT_GE(bar.gear_frame(), lastFrame);
        lastFrame = bar.gear_frame();
    }
    EXPECT_TRUE(rodeTheEdge);
    game.frames(1);
    EXPECT_EQ(bar.gear_frame(), 13);
    EXPECT_NEAR(bar.gearX, inset, 1e-9);
    EXPECT_NEAR(bar.gearY, inset, 1e-9);
    EXPECT_EQ(bar.gearRot, 0);
    EXPECT_EQ(color_to_text(bar.gearColor), color_to_text(global.textColor));

    // Closing runs it all backwards.
    game.tap_at(10, 10);
    game.frames(10);
    EXPECT_LT(bar.gear_frame(), 13);
    EXPECT_GT(bar.gearX, inset);
}

TEST(SettingsTitlebar, OverTheMainMenuTheBackArrowFadesInWithTheScreen)
{
    SettingsGame game;
    scr_open_settings_from_main_menu();
    game.frames(10);
    const oMenuSettings& s = game.open_screen();
    const oMenuSettingsTitlebar* shown = s.titlebar.get();
    ASSERT_NE(shown, nullptr);
    const oMenuSettingsTitlebar& bar = *shown;
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.gear_frame(), 13);
    EXPECT_GT(s.fadeIn, 0);
    EXPECT_LT(s.fadeIn, 1);
    EXPECT_EQ(bar.alpha, s.alpha);
    EXPECT_EQ(s.alpha, s.fadeIn);
    EXPECT_NEAR(bar.gearX, 40 * global.dpiScale, 1e-9);
}

} // namespace
} // namespace vornisk
