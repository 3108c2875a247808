// The statistics over whole games: each way a game ends and what stats.json holds after it,
// a resumed game counted once with its presses, an imported board never counted.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "input/board_actions.hpp"
#include "minefield/board_3bv.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"
#include "persist/save_points.hpp"
#include "persist/stats_file.hpp"
#include "render/import_prompt.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_game_end.hpp"

namespace vornisk {
namespace {

using nlohmann::json;
using test::BoardGame;

// The one board entry of stats.json (the tests play one board size).
json board_entry(test::Scenario& scenario)
{
    const auto text = scenario.files().read("stats.json");
    if (!text) {
        ADD_FAILURE() << "no stats.json";
        return json::object();
    }
    const json file = json::parse(*text);
    EXPECT_EQ(file["boards"].size(), 1u);
    return file["boards"][0];
}

std::vector<std::string> recent_results(const json& entry)
{
    std::vector<std::string> out;
    for (const json& r : entry["recent"]) {
        out.push_back(r["result"]);
    }
    return out;
}

void expect_counts(const json& entry, int won, int lost, int abandoned, int streak)
{
    EXPECT_EQ(entry["won"], won);
    EXPECT_EQ(entry["lost"], lost);
    EXPECT_EQ(entry["abandoned"], abandoned);
    EXPECT_EQ(entry["streak"], streak);
}

// The card the game's end brought up, once it has laid itself out.
oMenuGameEnd* end_card(test::Scenario& scenario, oGridControl& g)
{
    const std::size_t before = g.gameEndCards.size();
    scenario.run_until([&] { return g.gameEndCards.size() > before; }, 120);
    scenario.run_frames(2);
    return g.gameEndCards.size() > before ? g.gameEndCards.back().get() : nullptr;
}

void import_through_prompt(test::Scenario& scenario, const std::string& text)
{
    auto& input = static_cast<NullInput&>(*platform().input);
    scenario.press_key(keyF12);
    scenario.run_frames(1);
    ASSERT_TRUE(input.promptLine.is_open());
    input.promptLine.type(text);
    input.promptLine.accept();
    scenario.run_frames(1);
}

TEST(StatsScenario, WinLossAbandonResumeAndImportEachLeaveTheirCounts)
{
    std::map<std::string, std::string> files;
    {
        BoardGame game(7, 10, 10, 3);
        oGridControl& g = game.g();

        // A win: every safe cell pressed one by one.
        scr_execute_clear(g, 3, 5, 0);
        const int bv = board_3bv(g.mineGrid);
        game.clear_all_safe_cells();
        const int presses = g.presses;
        oMenuGameEnd* card = end_card(*game.scenario, g);
        ASSERT_NE(card, nullptr);
        json entry = board_entry(*game.scenario);
        EXPECT_EQ(entry["width"], 7);
        EXPECT_EQ(entry["height"], 10);
        EXPECT_EQ(entry["mines"], 10);
        EXPECT_EQ(entry["no_guess"], false);
        expect_counts(entry, 1, 0, 0, 1);
        EXPECT_EQ(entry["best_streak"], 1);
        EXPECT_EQ(entry["bv_sum"], bv);
        EXPECT_EQ(entry["win_bv_sum"], bv);
        EXPECT_EQ(entry["press_sum"], presses);
        EXPECT_EQ(entry["win_press_sum"], presses);
        EXPECT_EQ(entry["best_time"], g.gameplayTime);
        EXPECT_GT(g.gameplayTime, 0);
        EXPECT_DOUBLE_EQ(entry["best_bv_per_s"].get<double>(), bv / g.gameplayTime);
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.2f 3BV/s, win streak 1", bv / g.gameplayTime);
        ASSERT_NE(card->statsLabel, nullptr);
        EXPECT_EQ(card->statsLabel->text, speed);

        // A loss on the next board: the streak ends, the card says so.
        scr_game_retry(g);
        game.frames(1);
        scr_execute_clear(g, 3, 5, 0);
        ASSERT_EQ(g.firstPress, 0);
        for (int i = 0; i < g.gridWidth * g.gridHeight && !g.lost; ++i) {
            if (game.mine(i % g.gridWidth, i / g.gridWidth)) {
                scr_execute_clear(g, i % g.gridWidth, i / g.gridWidth, 0);
            }
        }
        card = end_card(*game.scenario, g);
        ASSERT_NE(card, nullptr);
        entry = board_entry(*game.scenario);
        expect_counts(entry, 1, 1, 0, 0);
        EXPECT_EQ(entry["best_streak"], 1);
        EXPECT_EQ(entry["timed_wins"], 1) << "a loss has no time among the wins";
        ASSERT_NE(card->statsLabel, nullptr);
        EXPECT_EQ(card->statsLabel->text, "Win streak of 1 ended");

        // Given up from the settings' "Menu" after one press.
        scr_game_retry(g);
        game.frames(1);
        scr_execute_clear(g, 3, 5, 0);
        ASSERT_TRUE(game_in_progress(g));
        scr_game_to_main_menu(g, true);
        entry = board_entry(*game.scenario);
        expect_counts(entry, 1, 1, 1, 0);
        EXPECT_EQ(recent_results(entry), (std::vector<std::string>{"won", "lost", "abandoned"}));

        // A game played on and left by closing the window: saved, not counted.
        game.frames(120);
        scr_game_play(g, true, false);
        game.frames(1);
        scr_execute_clear(g, 3, 5, 0);
        for (int i = 0; i < g.gridWidth * g.gridHeight; ++i) {
            const int x = i % g.gridWidth;
            const int y = i / g.gridWidth;
            if (game.mine(x, y) && !g.flagGrid.get(x, y)) {
                scr_execute_flag(g, x, y, 0);
                break;
            }
        }
        ASSERT_EQ(g.presses, 2);
        runtime().quit();
        game.frames(1);
        EXPECT_EQ(json::parse(*game.scenario->files().read("game.json"))["grid"]["presses"], 2);
        expect_counts(board_entry(*game.scenario), 1, 1, 1, 0);
        files["game.json"] = *game.scenario->files().read("game.json");
        files["stats.json"] = *game.scenario->files().read("stats.json");
    }

    // Resumed in the next run and won: one game, with the presses of both runs.
    test::ScenarioOptions options;
    options.files = files;
    test::Scenario scenario(options);
    oGridControl& g = scenario.find<oGridControl>();
    ASSERT_EQ(g.enabled, 1);
    EXPECT_EQ(g.presses, 2);
    const int bv = board_3bv(g.mineGrid);
    int pressed = 0;
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            if (g.mineGrid.get(x, y) == 0 && g.clearedGrid.get(x, y) == 0) {
                scr_execute_clear(g, x, y, 0);
                ++pressed;
            }
        }
    }
    ASSERT_NE(end_card(scenario, g), nullptr);
    json entry = board_entry(scenario);
    expect_counts(entry, 2, 1, 1, 1);
    EXPECT_EQ(entry["win_press_sum"].get<int>() - pressed - 2, json::parse(files["stats.json"])["boards"][0]["win_press_sum"].get<int>());
    EXPECT_EQ(entry["win_bv_sum"].get<int>() - bv, json::parse(files["stats.json"])["boards"][0]["win_bv_sum"].get<int>());

    // An import over a game in progress gives that game up; the imported board is not counted.
    scr_game_retry(g);
    scenario.run_frames(1);
    scr_execute_clear(g, 3, 5, 0);
    ASSERT_TRUE(game_in_progress(g));
    import_through_prompt(scenario, "M#n  ");
    ASSERT_EQ(g.importedBoard, 1);
    expect_counts(board_entry(scenario), 2, 1, 2, 0);
    scr_execute_clear(g, 1, 0, 0);
    oMenuGameEnd* card = end_card(scenario, g);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(g.won, 2);
    entry = board_entry(scenario);
    expect_counts(entry, 2, 1, 2, 0);
    EXPECT_EQ(entry["recent"].size(), 5u);
    EXPECT_EQ(card->statsLabel, nullptr) << "no line for a game not counted";
}

} // namespace
} // namespace vornisk
