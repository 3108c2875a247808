// Games played through the real frame loop, frame by frame, started through the entry points
// the screens use: the timed wave, a loss by a chord, a win with its record, the mines counter
// during a reset, and a retry while the mine wave runs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "input/board_actions.hpp"
#include "look/sound.hpp"
#include "minefield/board_fixture.hpp"
#include "screens/menu_game_end.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

int ring(int x, int y, int cx, int cy)
{
    return std::max(std::abs(x - cx), std::abs(y - cy));
}

TEST(MinefieldScenario, ClearOpensTheRegionRingByRingAboutATwentiethOfASecondApart)
{
    BoardGame game(21, 21, 0);
    oGridControl& g = game.g();
    scr_execute_clear(g, 10, 10, 0);
    const double pressedAt = g.gameTime;
    std::vector<double> openedAt(21 * 21, -1);
    game.frames_until([&] {
        for (int x = 0; x < 21; ++x) {
            for (int y = 0; y < 21; ++y) {
                double& at = openedAt[static_cast<std::size_t>(y * 21 + x)];
                if (at < 0 && game.uncovered(x, y)) {
                    at = g.gameTime - pressedAt;
                }
            }
        }
        return g.leftToClear == 0;
    });
    // Each step of the wave takes 0.05 s with a jitter of 0.02 s, rounded up to whole frames.
    std::map<int, std::pair<double, int>> rings;
    for (int x = 0; x < 21; ++x) {
        for (int y = 0; y < 21; ++y) {
            const int r = ring(x, y, 10, 10);
            const double at = openedAt[static_cast<std::size_t>(y * 21 + x)];
            EXPECT_GE(at, r * 0.03 - 1e-9) << x << "," << y;
            EXPECT_LE(at, r * (0.07 + game.dt) + 1e-9) << x << "," << y;
            rings[r].first += at;
            rings[r].second += 1;
        }
    }
    for (int r = 1; r <= 10; ++r) {
        const double gap = rings[r].first / rings[r].second - rings[r - 1].first / rings[r - 1].second;
        EXPECT_GT(gap, 0.035) << r;
        EXPECT_LT(gap, 0.075) << r;
    }
    EXPECT_EQ(g.won, 1);
}

TEST(MinefieldScenario, LossByAChordOverAWrongFlag)
{
    BoardGame game(16, 16, 40, 3);
    oGridControl& g = game.g();
    scr_execute_clear(g, 8, 8, 0);
    game.frames_until([&] { return g.toBeCleared.empty(); });
    // A cleared 1 with an unflagged mine and a covered safe cell next to it.
    int cx = -1, cy = -1, fx = -1, fy = -1;
    for (int x = 0; x < 16 && cx < 0; ++x) {
        for (int y = 0; y < 16 && cx < 0; ++y) {
            if (!game.uncovered(x, y) || g.nearGrid.get(x, y) != 1) {
                continue;
            }
            for (int i = std::max(x - 1, 0); i <= std::min(x + 1, 15) && cx < 0; ++i) {
                for (int j = std::max(y - 1, 0); j <= std::min(y + 1, 15) && cx < 0; ++j) {
                    if (!game.uncovered(i, j) && !game.mine(i, j)) {
                        cx = x, cy = y, fx = i, fy = j;
                    }
                }
            }
        }
    }
    ASSERT_GE(cx, 0);
    scr_flag_cell(g, fx, fy);
    game.frames(10);
    game.scenario->clear_sounds();
    scr_clear_near(g, cx, cy);
    const double lostAt = g.gameplayTime;
    game.frames(1);
    EXPECT_EQ(g.lost, 2);
    EXPECT_EQ(g.locked, 2);
    const oMenuGameEnd* card = runtime().find<oMenuGameEnd>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->lost, 1);
    EXPECT_EQ(game.sound_count(sndExplode), 1);
    // The mine wave spreads over the whole board and pops, then the end wave stops at 3 s.
    game.frames_until([&] { return g.mineEaseList.empty(); });
    EXPECT_GT(game.sound_count(sndMinePop), 0);
    for (const float v : g.mineEaseGrid.values()) {
        EXPECT_EQ(v, 1);
    }
    game.frames_until([&] { return g.finalActive == 0; });
    EXPECT_NEAR(g.finalPressTime, 3, 2 * game.dt);
    // The timer took the frame of the loss and then stood still.
    EXPECT_NEAR(g.gameplayTime, lostAt + game.dt, 1e-9);
}

TEST(MinefieldScenario, WinByUncoveringEverySafeCellStoresTheRecord)
{
    BoardGame game(10, 7, 10, 2);
    oGridControl& g = game.g();
    scr_execute_clear(g, 5, 3, 0);
    game.frames(120);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 7; ++y) {
            if (!game.mine(x, y) && !game.uncovered(x, y)) {
                scr_execute_clear(g, x, y, 0);
                game.frames(6);
            }
        }
    }
    EXPECT_EQ(g.leftToClear, 0);
    EXPECT_NE(g.won, 0);
    const double time = g.gameplayTime;
    game.frames_until([] { return runtime().find<oMenuGameEnd>() != nullptr; });
    ASSERT_EQ(global.highScores.count("7x10 10*"), 1u);
    EXPECT_EQ(global.highScores["7x10 10*"], time);
    const oMenuGameEnd* card = runtime().find<oMenuGameEnd>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->newHighscore, 1);
    EXPECT_EQ(card->newHighscoreValue, time);
    EXPECT_EQ(save_calls().saveSettings, 1);
}

TEST(MinefieldScenario, FlagsEaseTheMinesCounterBackDuringAReset)
{
    BoardGame game(12, 12, 20, 5);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    game.frames_until([&] { return g.toBeCleared.empty(); });
    int placed = 0;
    for (int x = 0; x < 12 && placed < 4; ++x) {
        for (int y = 0; y < 12 && placed < 4; ++y) {
            if (!game.uncovered(x, y) && g.aboutToClearGrid.get(x, y) == 0) {
                scr_execute_flag(g, x, y, 0);
                ++placed;
                game.frames(5);
            }
        }
    }
    EXPECT_EQ(g.minesLeft, 16);
    for (int x = 0; x < 12 && g.lost == 0; ++x) {
        for (int y = 0; y < 12 && g.lost == 0; ++y) {
            if (game.mine(x, y) && g.flagGrid.get(x, y) == 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    game.frames(60);
    EXPECT_EQ(g.minesLeft, 16);
    scr_game_retry(g);
    double last = g.minesLeft;
    for (int frame = 0; frame < 60; ++frame) {
        game.frames(1);
        EXPECT_GT(g.minesLeft, last);
        EXPECT_LT(g.minesLeft, 20);
        last = g.minesLeft;
    }
    // Nine tenths of the distance go in a second.
    EXPECT_NEAR(g.minesLeft, 20 - 0.4, 0.01);
}

TEST(MinefieldScenario, RetryWhileTheMineWaveStillRuns)
{
    BoardGame game(20, 20, 60, 9);
    oGridControl& g = game.g();
    scr_execute_clear(g, 10, 10, 0);
    game.frames_until([&] { return g.toBeCleared.empty(); });
    for (int x = 0; x < 20 && g.lost == 0; ++x) {
        for (int y = 0; y < 20 && g.lost == 0; ++y) {
            if (game.mine(x, y)) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    game.frames(12);
    ASSERT_FALSE(g.mineEaseList.empty());
    game.scenario->clear_sounds();
    scr_game_retry(g);
    EXPECT_EQ(g.resetting, 1);
    game.frames_until([&] { return g.resetEaseList.empty(); });
    // The ripple took every mine and cover, also where the wave was still raising them.
    EXPECT_EQ(game.mines(), 0);
    EXPECT_EQ(game.cleared(), 0);
    EXPECT_EQ(game.sound_count(sndMineReset), 60);
    EXPECT_EQ(g.firstPress, 1);

    scr_execute_clear(g, 4, 4, 0);
    EXPECT_TRUE(g.mineEaseList.empty());
    EXPECT_EQ(g.lost, 0);
    EXPECT_EQ(g.won, 0);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(game.mines(), 60);
    game.frames_until([&] { return g.toBeCleared.empty(); });
    game.clear_all_safe_cells();
    game.frames(1);
    EXPECT_EQ(g.won, 1);
}

} // namespace
} // namespace vornisk
