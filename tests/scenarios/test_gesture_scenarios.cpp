// Games played with scripted pointers through the real frame loop on the headless backend:
// taps, a long press and a right click on a board seen as the game shows it, and a wheel
// zoom followed by a drag that flings the board.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "screens/game_actions.hpp"
#include "support/main_menu.hpp"
#include "support/scenario.hpp"

namespace vornisk {
namespace {

// A board started as the main menu's play button starts it, the view settled.
struct PointerGame {
    // The size and mine count go into global before scr_game_play starts the board, and the 30
    // frames let the view settle, so that cell_gui works from a camera at rest.
    PointerGame(int width, int height, int mines)
    {
        global.gridWidth = width;
        global.gridHeight = height;
        global.mineCount = mines;
        g = &scenario.find<oGridControl>();
        test::dismiss_main_menu();
        scr_game_play(*g, false, true);
        scenario.run_frames(30);
    }

    oCamera& camera() { return scenario.find<oCamera>(); }
    // Inverts the camera: cell (4, 4) has its point at 100 + 160 * 4 = 740 in the world; less
    // cam.x, scaled by guiWidth / cam.width, that is the pointer position. The result holds only
    // until the camera moves or zooms.
    std::pair<double, double> cell_gui(int cx, int cy)
    {
        const oCamera& cam = camera();
        return {(100 + 160.0 * cx - cam.x) * global.guiWidth / cam.width,
                (100 + 160.0 * cy - cam.y) * global.guiHeight / cam.height};
    }
    void hold_cell(int cx, int cy, int frames)
    {
        // Worked out once, so press and release share one point and the hold cannot turn into a
        // drag.
        const auto [x, y] = cell_gui(cx, cy);
        scenario.set_pointer(0, true, x, y);
        scenario.run_frames(frames);
        scenario.set_pointer(0, false, x, y);
        // One more frame lets the game see the release.
        scenario.run_frames(1);
    }
    // A covered, unflagged safe cell, or (-1, -1).
    std::pair<int, int> covered_safe_cell() const
    {
        for (int x = 0; x < g->gridWidth; ++x) {
            for (int y = 0; y < g->gridHeight; ++y) {
                // Cells the opening wave has yet to reach are skipped too, as they would open by
                // themselves. Flagged cells are skipped, so a second call after a flag finds
                // another cell.
                if (g->clearedGrid.get(x, y) == 0 && g->mineGrid.get(x, y) == 0 && g->flagGrid.get(x, y) == 0 &&
                    g->aboutToClearGrid.get(x, y) == 0) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }

    test::Scenario scenario;
    oGridControl* g = nullptr;
};

TEST(GestureScenario, TapOpensTheGameLongPressAndRightClickFlag)
{
    PointerGame game(9, 9, 10);
    oGridControl& g = *game.g;
    game.hold_cell(4, 4, 8);
    ASSERT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.clearedGrid.get(4, 4), 1);
    EXPECT_EQ(g.mineGrid.get(4, 4), 0);
    // The wave must end first, or the cell picked next might be uncovered while it is held.
    game.scenario.run_until([&] { return g.toBeCleared.empty(); }, 600);

    const auto [lx, ly] = game.covered_safe_cell();
    ASSERT_GE(lx, 0);
    const int vibrations = game.scenario.vibrations();
    game.hold_cell(lx, ly, 30);
    EXPECT_EQ(g.flagGrid.get(lx, ly), 1);
    EXPECT_EQ(game.scenario.vibrations(), vibrations + 1);

    const auto [rx, ry] = game.covered_safe_cell();
    ASSERT_GE(rx, 0);
    const auto [x, y] = game.cell_gui(rx, ry);
    game.scenario.press_right(x, y);
    game.scenario.run_frames(1);
    EXPECT_EQ(g.flagGrid.get(rx, ry), 1);
    // One flag from the long press and one from the right click.
    EXPECT_EQ(g.minesLeft, g.gridMines - 2);
    EXPECT_EQ(g.lost, 0);
}

TEST(GestureScenario, WheelZoomsInAboutTheMouseAndADragFlingsTheBoardToRest)
{
    PointerGame game(40, 40, 100);
    oGridControl& g = *game.g;
    oCamera& cam = game.camera();
    const double fitted = cam.width;

    game.scenario.set_pointer(0, false, 683, 384);
    game.scenario.run_frames(1);
    // The world x under the mouse, the reverse of cell_gui; zooming has to leave it in place.
    const double under = cam.x + 683 * cam.width / global.guiWidth;
    for (int i = 0; i < 10; ++i) {
        game.scenario.turn_wheel(1);
        game.scenario.run_frames(1);
    }
    // Each notch leaves 0.9 of the width, so ten leave about 0.35 of it.
    EXPECT_NEAR(cam.width, fitted * std::pow(0.9, 10), 1e-6);
    EXPECT_NEAR(cam.x + 683 * cam.width / global.guiWidth, under, 1e-6);
    ASSERT_LT(cam.width, g.fieldWidth) << "zoomed in far enough to pan across";

    const double startX = cam.x;
    const double zoom = cam.width / global.internalWidth;
    double x = 900;
    game.scenario.set_pointer(0, true, x, 400);
    game.scenario.run_frames(1);
    // Ten steps of 20 take the pointer left from 900 to 700, which moves the camera right.
    for (int i = 0; i < 10; ++i) {
        x -= 20;
        game.scenario.set_pointer(0, true, x, 400);
        game.scenario.run_frames(1);
    }
    game.scenario.set_pointer(0, false, x, 400);
    game.scenario.run_frames(1);
    // The pointer's 200 in world units; anything beyond it comes from the fling.
    const double dragged = 200 * zoom;
    EXPECT_GT(cam.x, startX + dragged) << "the fling carries the board on";
    EXPECT_GT(g.panSpeedX, 0);

    game.scenario.run_until([&] { return g.panSpeedX == 0 && g.panSpeedY == 0; }, 600);
    EXPECT_EQ(g.panSpeedX, 0);
    const double rest = cam.x;
    // Further frames at zero speed must not shift the camera at all, hence the exact comparison.
    game.scenario.run_frames(10);
    EXPECT_EQ(cam.x, rest);
    EXPECT_LE(cam.x, g.fieldWidth - cam.width);
    EXPECT_EQ(g.firstPress, 1) << "a drag is no tap";
}

} // namespace
} // namespace vornisk
