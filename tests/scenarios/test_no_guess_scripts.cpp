// A no-guess board played by the game binary from a script that asks the solver for every
// press (tests/scripts/no_guess_solver.txt): the board is certified, won without a guess,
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

TEST(NoGuessScripts, A30By16NoGuessBoardIsWonByPressingOnlyCellsTheSolverProvesSafe)
{
    const std::string name = "no_guess_solver";
    // The data directory of the run, written first; run_binary keeps it (fresh = false).
    const auto folder =
        std::filesystem::temp_directory_path() / ("vornisk-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "save.json")
        << R"({"grid_size": {"width": 30, "height": 16, "mines": 99, "preset": false}, "no_guess": true,
              "highscores": {"16x30 99*": 9999}})";
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/no_guess_solver.txt");
    std::stringstream script;
    script << in.rdbuf();
    const auto run = test::run_binary(name, "--headless --seed 3 --window 1366x768", script.str(), false);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto ready = run.read_json("ready.json");
    EXPECT_EQ(board(ready)["gridWidth"], 30);
    EXPECT_EQ(board(ready)["firstPress"], 1);
    const auto opened = run.read_json("opened.json");
    EXPECT_EQ(board(opened)["firstPress"], 0);
    EXPECT_EQ(board(opened)["noGuessBoard"], 1);
    EXPECT_EQ(board(opened)["gridMines"], 99);

    const auto won = run.read_json("won.json");
    // Won (a settled win sets lost to 2 as well): the end wave is a win's, no mine was hit.
    EXPECT_EQ(board(won)["won"], 2);
    EXPECT_EQ(board(won)["finalLost"], 0);
    EXPECT_EQ(board(won)["hintUsed"], 0);
    EXPECT_EQ(board(won)["leftToClear"], 0);
    // The no-guess time is a record of its own; the ordinary one stands.
    const auto settings = run.read_json("data/save.json");
    EXPECT_TRUE(settings["highscores"].contains("16x30 99* no-guess"));
    EXPECT_EQ(settings["highscores"]["16x30 99*"], 9999);
}

} // namespace
} // namespace vornisk
