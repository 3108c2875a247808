// No-guess boards (30 x 16 and 200 x 200) played by the game binary from a script that asks
// the solver for every press (tests/scripts/no_guess_solver.txt): the board is certified, won without a guess,
// and its record kept under its own label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

const nlohmann::json& board(const nlohmann::json& dump)
{
    return dump["objects"]["oGridControl"][0];
}

struct SolverRun {
    int width;
    int height;
    int mines;
    const char* label;
};

// The smallest expert board and the largest custom one, each won from one script.
TEST(NoGuessScripts, NoGuessBoardsAreWonByPressingOnlyCellsTheSolverProvesSafe)
{
    for (const SolverRun& c : {SolverRun{30, 16, 99, "16x30 99*"}, SolverRun{200, 200, 8000, "200x200 8000*"}}) {
        SCOPED_TRACE(c.label);
        const std::string name = "no_guess_solver_" + std::to_string(c.width);
        // The data directory of the run, written first; run_binary keeps it (fresh = false).
        const auto folder =
            std::filesystem::temp_directory_path() / ("vornisk-test-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        nlohmann::json settings = {
            {"grid_size", {{"width", c.width}, {"height", c.height}, {"mines", c.mines}, {"preset", false}}},
            {"no_guess", true},
            {"highscores", {{c.label, 9999}}},
        };
        std::ofstream(folder / "data" / "save.json") << settings.dump();
        std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/no_guess_solver.txt");
        std::stringstream script;
        script << in.rdbuf();
        const auto run = test::run_binary(name, "--headless --seed 3 --window 1366x768", script.str(), false);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        const auto ready = run.read_json("ready.json");
        EXPECT_EQ(board(ready)["gridWidth"], c.width);
        EXPECT_EQ(board(ready)["firstPress"], 1);
        const auto opened = run.read_json("opened.json");
        EXPECT_EQ(board(opened)["firstPress"], 0);
        EXPECT_EQ(board(opened)["noGuessBoard"], 1);
        EXPECT_EQ(board(opened)["gridMines"], c.mines);

        const auto won = run.read_json("won.json");
        // Won (a settled win sets lost to 2 as well): the end wave is a win's, no mine was hit.
        EXPECT_EQ(board(won)["won"], 2);
        EXPECT_EQ(board(won)["finalLost"], 0);
        EXPECT_EQ(board(won)["hintUsed"], 0);
        EXPECT_EQ(board(won)["leftToClear"], 0);
        // The no-guess time is a record of its own; the ordinary one stands.
        const auto saved = run.read_json("data/save.json");
        EXPECT_TRUE(saved["highscores"].contains(std::string(c.label) + " no-guess"));
        EXPECT_EQ(saved["highscores"][c.label], 9999);
        // Counted as a no-guess board's win.
        const auto stats = run.read_json("data/stats.json");
        ASSERT_EQ(stats["boards"].size(), 1u);
        EXPECT_EQ(stats["boards"][0]["no_guess"], true);
        EXPECT_EQ(stats["boards"][0]["won"], 1);
    }
}

} // namespace
} // namespace vornisk
