// The end waves: the loss ring's radius and push, and the win flip's timing and turns.
#include <gtest/gtest.h>

#include <cmath>

#include "core/easing.hpp"
#include "render/render_fixture.hpp"

namespace vornisk::test {
namespace {

TEST(LossWave, TheRingGrowsWithTheLogarithmOfTime)
{
    // Radius in half world units: 30 + 200 log2(1 + 6 t).
    const struct {
        double t;
        double radius;
    } cases[] = {{0, 30}, {0.5, 430}, {1, 591.4}, {3, 879.6}};
    for (const auto& c : cases) {
        // Full intensity on the ring (within the pow's 0.9999), none 100 half units off it.
        EXPECT_NEAR(scr_loss_wave_intensity(c.radius, c.t), 1, 0.01) << c.t;
        EXPECT_NEAR(scr_loss_wave_intensity(c.radius + 100, c.t), 0, 0.01) << c.t;
        EXPECT_NEAR(scr_loss_wave_intensity(c.radius + 50, c.t), 0.5, 0.01) << c.t;
    }
}

TEST(WinWave, EachCellFlipsInItsTurn)
{
    // Distance in world units of a cell whose wave distance (dist / 2)^0.9 is d.
    const auto at = [](double d) { return 2 * std::pow(d, 1 / 0.9); };
    const struct {
        double d;
        double start;
        double end;
    } cases[] = {{0, 0, 0.84}, {100, 0.48, 1.26}, {1000, 3.86, 4.44}};
    for (const auto& c : cases) {
        EXPECT_EQ(scr_win_wave_progress(at(c.d), c.start - 0.02), 0) << c.d;
        EXPECT_EQ(scr_win_wave_progress(at(c.d), c.end + 0.02), 1) << c.d;
        EXPECT_GT(scr_win_wave_progress(at(c.d), (c.start + c.end) / 2), 0.2) << c.d;
        EXPECT_LT(scr_win_wave_progress(at(c.d), (c.start + c.end) / 2), 0.8) << c.d;
    }
    EXPECT_GT(scr_win_wave_progress(0, 0.02), 0);
}

using EndWavePose = CellFixture;

TEST_F(EndWavePose, TheLossRingSwellsAndPushesCellsAway)
{
    view.p = 1;
    view.cameraX = 0;
    view.cameraY = 0;
    view.spriteScale = 1;
    g.gridWidth = 20;
    g.finalActive = 1;
    g.finalLost = 1;
    g.finalPressX = 100;
    g.finalPressY = 100;
    // At 0.5 s the ring is at 430 half units: cell (5, 0) is 800 world units (400 half) away.
    g.finalPressTime = 0.5;
    const CellPose pose = scr_cell_pose(g, view, 5, 0);
    const double i = scr_loss_wave_intensity(400, 0.5) * (1 - 400.0 / 900);
    EXPECT_GT(i, 0.3);
    EXPECT_NEAR(pose.scale, 1 + i / 3.5, 1e-9);
    EXPECT_NEAR(pose.px, 900 + 18 * i, 1e-9);
    EXPECT_NEAR(pose.py, 100, 1e-9);
    // Upward from the press the push points up.
    g.finalPressX = 900;
    g.finalPressY = 900;
    const CellPose up = scr_cell_pose(g, view, 5, 0);
    EXPECT_NEAR(up.px, 900, 1e-9);
    EXPECT_NEAR(up.py, 100 - 18 * i, 1e-9);
    // Beyond 1800 world units nothing moves; after the wave everything is at rest.
    g.finalPressX = 100 + 160 * 12;
    g.finalPressY = 100 + 1800;
    EXPECT_EQ(scr_cell_pose(g, view, 0, 0).scale, 1);
    g.finalActive = 0;
    g.finalPressX = 100;
    g.finalPressY = 100;
    EXPECT_EQ(scr_cell_pose(g, view, 5, 0).px, 900);
}

TEST_F(EndWavePose, TheWinFlipTurnsNumbersTwiceAsFastAndHidesThemAtTheTurn)
{
    view.spriteScale = 1;
    g.finalActive = 1;
    g.finalLost = 0;
    g.finalPressX = 260;
    g.finalPressY = 260;
    // Time at which the cell at the press has progress u: solve the flip's clock for it.
    const auto time_for = [](double u) { return 3 * (std::pow(3 * u / 10 + 0.305, 1 / 1.3) - 0.4); };
    const struct {
        double u;
        double scale;
        double specialScale;
        double winRot;
        double specialRot;
    } cases[] = {
        // The square dips to 0.9 at 0.6 and turns with an overshoot to about -3.7 and 93.7.
        {0.2, 1 - 0.1 * 5.0 / 9, 1, -3.708, -3.708},
        {0.6, 0.9, 0, 75.74, -14.26},
        {0.8, 0.975, 1, 93.708, 3.708},
        {1, 1, 1, 90, 0},
    };
    for (const auto& c : cases) {
        g.finalPressTime = time_for(c.u);
        ASSERT_NEAR(scr_win_wave_progress(0, g.finalPressTime), c.u, 1e-9);
        const CellPose pose = scr_cell_pose(g, view, 1, 1);
        EXPECT_NEAR(pose.scale, c.scale, 0.002) << c.u;
        EXPECT_NEAR(pose.specialScale, c.specialScale, 1e-6) << c.u;
        EXPECT_NEAR(pose.winRot, c.winRot, 0.1) << c.u;
        EXPECT_NEAR(pose.specialRot, c.specialRot, 0.1) << c.u;
    }
}

// A pass works out the wave's time once and skips the power for cells the flip has not
// reached or has left: every cell must still stand where the wave puts it, as the time moves
// on under the same view.
TEST_F(EndWavePose, TheWinFlipOfEveryCellFollowsTheWaveAsTimePasses)
{
    view.spriteScale = 1;
    g.gridWidth = 200;
    g.gridHeight = 200;
    g.finalActive = 1;
    g.finalLost = 0;
    g.finalPressX = 100 + 160 * 3;
    g.finalPressY = 100 + 160 * 5;
    for (const double t : {0.0, 0.02, 0.3, 1.0, 2.5, 6.0, 30.0}) {
        g.finalPressTime = t;
        for (const int x : {0, 3, 4, 10, 40, 199}) {
            for (const int y : {0, 5, 6, 25, 120, 199}) {
                const double distance = std::hypot(160.0 * x + 100 - g.finalPressX, 160.0 * y + 100 - g.finalPressY);
                const double progress = scr_win_wave_progress(distance, t);
                const CellPose pose = scr_cell_pose(g, view, x, y);
                EXPECT_NEAR(pose.winRot, ease_backInOut(0, 90, progress, 1, 1), 1e-9) << t << " " << x << "," << y;
                EXPECT_NEAR(pose.scale, ease_quadOut_peek(1, 0.9, progress, 0.6, 1), 1e-9) << t << " " << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace vornisk::test
