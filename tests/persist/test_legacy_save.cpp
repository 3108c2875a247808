// The legacy saved game: a complete file, the files it rejects, and its place at start-up.
#include <gtest/gtest.h>

#include "input/board_actions.hpp"
#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "persist/legacy_save.hpp"
#include "persist/saved_game.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// A 3 x 2 board: mines at (0, 0) and (2, 1), (1, 0) uncovered, a flag on (0, 0).
std::vector<std::string> legacy_lines()
{
    return {"0", "3", "2", "2", "3 2 1 0 0 0 0 1", "3 2 0 1 0 0 0 0", "3 2 1 0 0 0 0 0", "42.5", "1.5", "-30", "60"};
}

// The ending follows the last line too, so the text closes with a line end.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

TEST(LegacySave, ACompleteFileGivesTheBoardTimeAndCamera)
{
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CRLF" : "LF");
        // Starts as 7 x 10 with 10 mines, so every size checked below can only have come from the
        // file.
        BoardGame game(7, 10, 10);
        oGridControl& g = game.g();
        oCamera& camera = *runtime().find<oCamera>();
        const ReadResult result = scr_load_grid_old_text(joined(legacy_lines(), end), g, &camera);
        ASSERT_TRUE(result.read);
        EXPECT_EQ(g.gridWidth, 3);
        EXPECT_EQ(g.gridHeight, 2);
        EXPECT_EQ(g.gridMines, 2);
        EXPECT_EQ(g.mineGrid.values(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1}));
        EXPECT_EQ(g.clearedGrid.get(1, 0), 1);
        EXPECT_EQ(g.flagGrid.get(0, 0), 1);
        // The file has no ease values; the load sets them to 1 so that the flag and the uncovered
        // cell appear finished.
        EXPECT_EQ(g.flagEaseGrid.get(0, 0), 1);
        EXPECT_EQ(g.removeEaseGrid.get(1, 0), 1);
        // 2 mines less 1 flag.
        EXPECT_EQ(g.minesLeft, 1);
        // 6 cells less 2 mines less 1 already uncovered.
        EXPECT_EQ(g.leftToClear, 3);
        EXPECT_EQ(g.gameplayTime, 42.5);
        EXPECT_EQ(camera.x, -30);
        EXPECT_EQ(camera.y, 60);
        // The zoom line is a factor of the internal width, not a width in itself.
        EXPECT_DOUBLE_EQ(camera.width, 1.5 * global.internalWidth);
        EXPECT_EQ(g.fieldWidth, 3 * 160 + 50);
    }
}

TEST(LegacySave, AnUnusableLineRejectsTheWholeFile)
{
    struct Case {
        const char* name;
        // Index into legacy_lines(), from 0.
        std::size_t line;
        const char* text;
    };
    const Case cases[] = {
        {"width not a number", 1, "three"},
        {"width 0", 1, "0"},
        {"width not whole", 1, "2.5"},
        {"a board of 1e9 x 1e9", 1, "1e9"},
        {"grid line of another size", 4, "2 3 1 0 0 0 0 1"},
        {"grid line one value short", 5, "3 2 0 1 0 0 0"},
        {"grid line one value long", 6, "3 2 1 0 0 0 0 0 0"},
        {"grid value not a number", 4, "3 2 1 0 x 0 0 1"},
        {"grid line empty", 5, ""},
        {"time not a number", 7, "soon"},
        {"negative time", 7, "-1"},
        {"zoom of 0", 8, "0"},
        {"two numbers on a line", 9, "1 2"},
        {"camera y infinite", 10, "inf"},
    };
    // A rejected text must leave the game as it was, so the board and camera are compared with
    // their state before the call: 7 x 10 with 10 mines leaves 60 cells to clear.
    const auto check_rejected = [](const std::string& text) {
        BoardGame game(7, 10, 10);
        oCamera& camera = *runtime().find<oCamera>();
        // A marker unlike the file's -30, so a camera moved before the rejection would show.
        camera.x = 5;
        const ReadResult result = scr_load_grid_old_text(text, game.g(), &camera);
        EXPECT_FALSE(result.read);
        EXPECT_FALSE(result.ignored.empty());
        EXPECT_EQ(game.g().gridWidth, 7);
        EXPECT_EQ(game.g().mineGrid.width(), 7);
        EXPECT_EQ(game.g().leftToClear, 60);
        EXPECT_EQ(camera.x, 5);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = legacy_lines();
        lines[c.line] = c.text;
        check_rejected(joined(lines));
    }
    SCOPED_TRACE("ten lines");
    std::vector<std::string> lines = legacy_lines();
    // Drops the camera's y; the ten lines that remain are all valid in themselves.
    lines.pop_back();
    check_rejected(joined(lines));
    check_rejected("legacy");
}

TEST(LegacySave, AtStartUpTheLegacyGameIsReadBeforeTheSavedOneAndThenDeleted)
{
    test::ScenarioOptions options;
    options.files["save.sav"] = joined(legacy_lines());
    // Present so that the test can show it is neither preferred to the legacy game nor deleted
    // with it.
    options.files["game.json"] = "{}";
    test::Scenario scenario(options);
    const oGridControl& g = scenario.find<oGridControl>();
    EXPECT_EQ(g.gridWidth, 3);
    // The loaded board counts as already begun, so the next press is not treated as a first one.
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.gameplayTime, 42.5);
    // The neighbour count of the uncovered cell was computed at creation.
    EXPECT_EQ(g.nearGrid.get(1, 0), 2);
    EXPECT_FALSE(scenario.files().exists("save.sav"));
    EXPECT_EQ(global.oldSaveExists, 0);
    EXPECT_TRUE(scenario.files().exists("game.json"));
}

} // namespace
} // namespace vornisk

namespace vornisk {
namespace {

TEST(LegacySave, AnUnreadableLegacyFileLeavesTheSavedGameToResume)
{
    std::string saved;
    {
        test::BoardGame game(7, 10, 10);
        scr_execute_clear(game.g(), 3, 5, 0);
        ASSERT_TRUE(game_in_progress(game.g()));
        scr_save_game();
        // Copied out because the next scenario starts with its own files, after this game has gone
        // out of scope.
        saved = game.scenario->files().read("game.json").value_or("");
    }
    // An empty text would mean nothing was saved, and the resume below would prove nothing.
    ASSERT_FALSE(saved.empty());
    test::ScenarioOptions options;
    options.files["save.sav"] = "legacy";
    options.files["game.json"] = saved;
    test::Scenario scenario(options);
    const oGridControl& g = scenario.find<oGridControl>();
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.gridMines, 10);
    EXPECT_EQ(global.saveExists, 1);
    EXPECT_TRUE(scenario.files().exists("save.sav")) << "an unreadable legacy game is kept, never lost";
}

} // namespace
} // namespace vornisk
