// Screens fading over the board, seen in pixels frame by frame: nothing pops in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/globals.hpp"
#include "input/camera.hpp"
#include "menu/menu_draw.hpp"
#include "minefield/grid_control.hpp"
#include "screens/menu_main.hpp"
#include "support/scenario.hpp"

namespace vornisk {
namespace {

using test::Scenario;

int channel_distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(ScreenFades, PlayEarlyInTheFirstFadeInUncoversTheBoardGradually)
{
    // "PLAY" a quarter of a second after start-up, while the background is still opaque.
    Scenario scenario;
    scenario.set_dt(1.0 / 60);
    scenario.run_frames(16);
    const oMenuMain& m = scenario.find<oMenuMain>();
    const MenuItemRect play = menu_item_rect(*m.menu.get(), *m.playButton);
    scenario.set_pointer(0, true, play.cx, play.cy);
    scenario.run_frames(3);
    scenario.set_pointer(0, false, play.cx, play.cy);
    scenario.run_frames(1);
    ASSERT_EQ(m.fadeOut, 1);

    // A covered cell of the bottom row, below every item of the menu.
    const oGridControl& g = scenario.find<oGridControl>();
    const oCamera& cam = scenario.find<oCamera>();
    const double x = (100 + 160.0 * (g.gridWidth / 2) - cam.x) * global.guiWidth / cam.width;
    const double y = (100 + 160.0 * (g.gridHeight - 1) - cam.y) * global.guiHeight / cam.height;
    ASSERT_GT(y, menu_item_rect(*m.menu.get(), *m.settingsButton).cy + 60);
    ASSERT_LT(y, global.guiHeight - 5);
    const double full = channel_distance(global.solidColor, global.backColor);
    ASSERT_GT(full, 40);
    // How far the cell shows, from 0 (the menu's background) to 1 (the board).
    const auto shown = [&] {
        const Scenario::Pixels frame = scenario.read_frame();
        return channel_distance(frame.at(static_cast<int>(x), static_cast<int>(y)), global.backColor) / full;
    };
    double last = shown();
    EXPECT_LT(last, 0.1) << "the opaque background still hides the board";
    for (int k = 0; k < 50; ++k) {
        scenario.run_frames(1);
        const double now = shown();
        // The fade-out takes two thirds of a second: 1/40 a frame, and some rounding.
        EXPECT_LE(now - last, 0.06) << "frame " << k << " after PLAY: " << last << " to " << now;
        EXPECT_GE(now, last - 0.02) << "frame " << k;
        last = now;
    }
    EXPECT_EQ(runtime().find<oMenuMain>(), nullptr);
    EXPECT_GT(last, 0.95) << "the board shows in full";
}

} // namespace
} // namespace vornisk
