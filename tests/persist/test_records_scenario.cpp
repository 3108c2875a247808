// A record is a claim that a board was played from its first press: boards put in place by the
// import prompt never make one, also once saved and resumed, and no start-up setting makes a
// board that the first press must lose.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "input/board_actions.hpp"
#include "persist/save_points.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"
#include "render/import_prompt.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_game_end.hpp"

namespace vornisk {
namespace {

using nlohmann::json;
using test::BoardGame;

NullInput& null_input()
{
    return static_cast<NullInput&>(*platform().input);
}

// F12, the text typed into the prompt, Return: as a player imports a board.
void import_through_prompt(test::Scenario& scenario, const std::string& text)
{
    scenario.press_key(keyF12);
    scenario.run_frames(1);
    ASSERT_TRUE(null_input().promptLine.is_open());
    ASSERT_EQ(null_input().promptLine.title(), importPromptTitle);
    null_input().promptLine.type(text);
    null_input().promptLine.accept();
    scenario.run_frames(1);
}

// The game-end card of a finished win, after the half second the win takes to settle.
oMenuGameEnd& card_after_win(test::Scenario& scenario, oGridControl& g)
{
    scenario.run_until([&] { return g.won == 2; }, 600);
    EXPECT_EQ(g.won, 2);
    scenario.run_frames(1);
    return scenario.find<oMenuGameEnd>();
}

json settings_written(test::Scenario& scenario)
{
    const auto text = scenario.files().read("save.json");
    return text ? json::parse(*text) : json::object();
}

TEST(RecordsScenario, AnImportedBoardWithNothingToUncoverIsAPlainWinAndNoRecord)
{
    struct Case {
        const char* text;
        const char* key;  // the record key such a win used to store
    };
    for (const Case c : {Case{"MMMnMMMnMMM", "3x3 9*"}, Case{"M     MnM     MnM     M", "3x7 6*"}}) {
        SCOPED_TRACE(c.text);
        BoardGame game;
        oGridControl& g = game.g();
        import_through_prompt(*game.scenario, c.text);
        EXPECT_EQ(g.importedBoard, 1);
        EXPECT_EQ(g.leftToClear, 0);

        oMenuGameEnd& card = card_after_win(*game.scenario, g);
        EXPECT_EQ(card.newHighscore, 0);
        EXPECT_EQ(card.nameLabel->text, card.tWon) << "a plain win, never a new record";
        EXPECT_TRUE(global.highScores.empty());
        EXPECT_FALSE(settings_written(*game.scenario)["highscores"].contains(c.key));
        EXPECT_EQ(save_calls().saveSettings, 0) << "nothing to write: no record was made";
    }
}

TEST(RecordsScenario, AnImportedGameStaysWithoutARecordAcrossASaveAndResume)
{
    // Two rows: a mine and a covered safe cell over two uncovered cells; one press wins.
    std::map<std::string, std::string> files;
    {
        BoardGame game;
        import_through_prompt(*game.scenario, "M#n  ");
        oGridControl& g = game.g();
        ASSERT_TRUE(game_in_progress(g));
        game.frames(30);
        // The application ends: the game in progress is saved on the way out.
        runtime().quit();
        game.frames(1);
        const auto saved = game.scenario->files().read("game.json");
        ASSERT_TRUE(saved);
        EXPECT_EQ(json::parse(*saved)["grid"]["imported"], true);
        files["game.json"] = *saved;
    }

    struct Case {
        const char* name;
        bool keepMark;
        bool record;
    };
    // A file from before boards were marked has no key: it was played from its first press.
    for (const Case c : {Case{"the imported game", true, false}, Case{"a file without the mark", false, true}}) {
        SCOPED_TRACE(c.name);
        json file = json::parse(files["game.json"]);
        if (!c.keepMark) {
            file["grid"].erase("imported");
        }
        test::ScenarioOptions options;
        options.files = {{"game.json", file.dump()}};
        test::Scenario scenario(options);
        oGridControl& g = scenario.find<oGridControl>();
        ASSERT_EQ(g.enabled, 1) << "the saved game resumes at once";
        EXPECT_EQ(g.importedBoard, c.keepMark ? 1 : 0);
        EXPECT_EQ(g.leftToClear, 1);
        scr_execute_clear(g, 1, 0, 0);

        oMenuGameEnd& card = card_after_win(scenario, g);
        EXPECT_EQ(card.newHighscore, c.record ? 1 : 0);
        EXPECT_EQ(card.nameLabel->text, c.record ? card.tRecord : card.tWon);
        EXPECT_EQ(global.highScores.contains("2x2 1*"), c.record);
        EXPECT_EQ(settings_written(scenario)["highscores"].contains("2x2 1*"), c.record);
        EXPECT_FALSE(scenario.files().exists("game.json")) << "the won game is over";
    }
}

TEST(RecordsScenario, NoGuessBoardsKeepRecordsApartAndAHintedGameKeepsNoneAcrossASaveAndResume)
{
    // The board of the test above as a played game: no import mark, one press from a win.
    std::string played;
    {
        BoardGame game;
        import_through_prompt(*game.scenario, "M#n  ");
        game.g().importedBoard = 0;
        game.frames(30);
        runtime().quit();
        game.frames(1);
        const auto saved = game.scenario->files().read("game.json");
        ASSERT_TRUE(saved);
        played = *saved;
    }
    struct Case {
        const char* name;
        bool noGuess;
        bool hintUsed;
        const char* storedKey;  // nullptr: no record
    };
    const Case cases[] = {
        {"an ordinary board", false, false, "2x2 1*"},
        {"a no-guess board", true, false, "2x2 1* no-guess"},
        {"a hint used", false, true, nullptr},
        {"a no-guess board with a hint used", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json file = json::parse(played);
        if (c.noGuess) {
            file["grid"]["no_guess"] = true;
        }
        if (c.hintUsed) {
            file["grid"]["hint_used"] = true;
        }
        test::ScenarioOptions options;
        // A slow ordinary record: any win of the board beats it, but no no-guess time may
        // take its place or be taken for it.
        options.files = {{"game.json", file.dump()}, {"save.json", R"({"highscores": {"2x2 1*": 9999}})"}};
        test::Scenario scenario(options);
        oGridControl& g = scenario.find<oGridControl>();
        ASSERT_EQ(g.enabled, 1);
        EXPECT_EQ(g.noGuessBoard, c.noGuess ? 1 : 0);
        EXPECT_EQ(g.hintUsed, c.hintUsed ? 1 : 0);

        // Saved again on the way, the marks stay (and a file without them stays without).
        scr_save_game();
        const json resaved = json::parse(*scenario.files().read("game.json"));
        EXPECT_EQ(resaved["grid"].contains("no_guess"), c.noGuess);
        EXPECT_EQ(resaved["grid"].contains("hint_used"), c.hintUsed);

        scr_execute_clear(g, 1, 0, 0);
        oMenuGameEnd& card = card_after_win(scenario, g);
        EXPECT_EQ(card.newHighscore, c.storedKey != nullptr ? 1 : 0);
        std::map<std::string, double> expected{{"2x2 1*", 9999}};
        if (c.storedKey != nullptr) {
            expected[c.storedKey] = g.gameplayTime;
        }
        EXPECT_EQ(global.highScores, expected);
    }
}

TEST(RecordsScenario, ABoardOfOneCellFromTheSettingsIsNotLostAtTheFirstPress)
{
    test::LogCapture log;
    test::ScenarioOptions options;
    options.files = {{"save.json", R"({"grid_size": {"width": -5, "height": -9, "mines": -10}})"}};
    test::Scenario scenario(options);
    EXPECT_EQ(log.lines.front(),
              "save.json: took grid_size width -5 as 1, grid_size height -9 as 1, grid_size 1 x 1 as 7 x 10 with 10 "
              "mines (no room for a mine beside the first press)");
    oGridControl& g = scenario.find<oGridControl>();
    test::dismiss_main_menu();
    scr_game_play(g, false, true);
    scr_execute_clear(g, 3, 5, 0);
    scenario.run_frames(2);
    EXPECT_EQ(g.gridWidth * g.gridHeight, 70);
    EXPECT_EQ(g.lost, 0);
    EXPECT_EQ(g.mineGrid.get(3, 5), 0);
}

} // namespace
} // namespace vornisk
