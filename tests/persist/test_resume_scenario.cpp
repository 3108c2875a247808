// A game saved when the application ends resumes at the next start; records survive it too.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "input/board_actions.hpp"
#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_main.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

struct Snapshot {
    std::vector<std::uint8_t> mines, cleared, flags;
    double gameplayTime = 0;
    double minesLeft = 0;
    int leftToClear = 0;
    double cameraX = 0, cameraY = 0, cameraWidth = 0;
};

// The data files a run left behind, to start the next run with.
std::map<std::string, std::string> files_left(Files& files)
{
    std::map<std::string, std::string> left;
    for (const char* name : {"game.json", "save.json", "save.sav"}) {
        if (const auto content = files.read(name)) {
            left[name] = *content;
        }
    }
    return left;
}

Snapshot snapshot(const oGridControl& g)
{
    const oCamera& camera = *runtime().find<oCamera>();
    return {g.mineGrid.values(), g.clearedGrid.values(), g.flagGrid.values(), g.gameplayTime, g.minesLeft,
            g.leftToClear, camera.x, camera.y, camera.width};
}

TEST(ResumeScenario, AGameInProgressSavedAtTheEndResumesWhenTheControllerIsEnabled)
{
    std::map<std::string, std::string> files;
    Snapshot saved;
    {
        BoardGame game(12, 9, 16, 3);
        oGridControl& g = game.g();
        scr_execute_clear(g, 6, 4, 0);
        game.frames_until([&] { return g.toBeCleared.empty(); });
        for (int x = 0; x < 12; ++x) {
            if (game.mine(x, 0) && !game.uncovered(x, 0)) {
                scr_execute_flag(g, x, 0, 0);
                break;
            }
        }
        game.frames(30);
        // Zoomed in on a part of the field, so that no start-up view could look the same.
        oCamera& camera = *runtime().find<oCamera>();
        camera.width = global.internalWidth;
        camera.height = camera.width / global.displayRatio;
        camera.x = 300;
        camera.y = 200;
        ASSERT_TRUE(game_in_progress(g));
        saved = snapshot(g);
        // The application ends: the game is saved on the way out.
        runtime().quit();
        game.frames(1);
        files = files_left(game.scenario->files());
    }
    ASSERT_EQ(files.count("game.json"), 1u);

    test::ScenarioOptions options;
    options.seed = 99;
    options.files = files;
    test::Scenario scenario(options);
    EXPECT_EQ(global.saveExists, 1);
    oGridControl& g = scenario.find<oGridControl>();
    // The main menu gives way at once and the loaded game goes on; the load placed the camera.
    EXPECT_EQ(runtime().find<oMenuMain>(), nullptr);
    EXPECT_EQ(g.enabled, 1);
    EXPECT_EQ(g.firstPress, 0);
    scenario.run_frames(1);

    const Snapshot resumed = snapshot(g);
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(g.gridHeight, 9);
    EXPECT_EQ(resumed.mines, saved.mines);
    EXPECT_EQ(resumed.cleared, saved.cleared);
    EXPECT_EQ(resumed.flags, saved.flags);
    EXPECT_EQ(resumed.minesLeft, saved.minesLeft);
    EXPECT_EQ(resumed.leftToClear, saved.leftToClear);
    // The view comes back through its zoom level, so up to rounding.
    EXPECT_DOUBLE_EQ(resumed.cameraWidth, saved.cameraWidth);
    EXPECT_NEAR(resumed.cameraX, saved.cameraX, 1e-6);
    EXPECT_NEAR(resumed.cameraY, saved.cameraY, 1e-6);
    // The clock goes on from the saved time.
    EXPECT_GT(resumed.gameplayTime, saved.gameplayTime);
    EXPECT_LT(resumed.gameplayTime, saved.gameplayTime + 0.1);
    // Every uncovered cell shows without its cover, every flag fully grown.
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(g.removeEaseGrid.get(x, y), g.clearedGrid.get(x, y));
            EXPECT_EQ(g.flagEaseGrid.get(x, y), g.flagGrid.get(x, y));
            EXPECT_EQ(g.nearGrid.get(x, y),
                      g.mineGrid.get(x, y) != 0 ? 0 : scr_get_nearby(g.mineGrid, x, y));
        }
    }

    // Play goes on with the saved mines: uncovering one loses the game.
    for (int x = 0; x < 12 && g.lost == 0; ++x) {
        for (int y = 0; y < 9 && g.lost == 0; ++y) {
            if (g.mineGrid.get(x, y) != 0 && g.flagGrid.get(x, y) == 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    scenario.run_frames(1);
    EXPECT_EQ(g.lost, 2);
    EXPECT_FALSE(scenario.files().exists("game.json"));
}

TEST(ResumeScenario, ARecordAndTheSettingsWrittenInOneRunAreThereInTheNext)
{
    std::map<std::string, std::string> files;
    double time = 0;
    {
        BoardGame game(10, 7, 10, 4);
        oGridControl& g = game.g();
        global.currentTheme = "Red";
        scr_execute_clear(g, 5, 3, 0);
        game.frames(100);
        game.clear_all_safe_cells();
        game.frames_until([] { return runtime().find<oMenuGameEnd>() != nullptr; });
        time = g.gameplayTime;
        files = files_left(game.scenario->files());
    }
    test::ScenarioOptions options;
    options.files = files;
    test::Scenario scenario(options);
    EXPECT_EQ(global.highScores.at("7x10 10*"), time);
    EXPECT_EQ(global.currentTheme, "Red");
    EXPECT_EQ(global.gridWidth, 10);
}

} // namespace
} // namespace vornisk
