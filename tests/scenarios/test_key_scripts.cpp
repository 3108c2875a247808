// A whole game played with the keys alone through a script, checked through its dumps.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

std::string script(const std::string& name)
{
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json board_of(const test::BinaryRun& run, const std::string& dump)
{
    return run.read_json(dump)["objects"]["oGridControl"][0];
}

TEST(KeyScripts, AnImported16By16BoardIsWonWithTheKeysAlone)
{
    const std::string desktop = "--headless --seed 7 --window 1366x768";
    const std::string keys = script("keys_win.txt");
    std::istringstream lines(keys);
    for (std::string line; std::getline(lines, line);) {
        for (const char* pointer : {"down ", "up ", "move ", "right ", "wheel "}) {
            ASSERT_NE(line.rfind(pointer, 0), 0u) << "a pointer in the keys' script: " << line;
        }
    }
    const auto run = test::run_binary("keys-win", desktop, keys);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto shown = board_of(run, "shown.json");
    EXPECT_EQ(shown["gridWidth"], 16);
    EXPECT_EQ(shown["gridHeight"], 16);
    EXPECT_EQ(shown["keyCursorShown"], 1);
    EXPECT_EQ(shown["keyCursorX"], 0);
    EXPECT_EQ(shown["keyCursorY"], 0);
    EXPECT_EQ(shown["leftToClear"], 256 - 15);

    // The left half, eight columns, is open; the wall's numbers are its last column.
    const auto left = board_of(run, "left.json");
    EXPECT_EQ(left["leftToClear"], 256 - 15 - 8 * 16);
    EXPECT_EQ(left["clearedGrid"][0], "1111111100000000");

    const auto tab = board_of(run, "tab.json");
    EXPECT_EQ(tab["keyCursorX"], 8);
    EXPECT_EQ(tab["keyCursorY"], 0);

    // Space held on the 1 beside the gap: the gap's cell presses in, nothing opens yet.
    const auto preview = board_of(run, "preview.json");
    EXPECT_EQ(preview["flagGrid"][14], "0000000010000000");
    EXPECT_EQ(preview["minesLeft"], 14);
    EXPECT_EQ(preview["keyChordX"], 7);
    EXPECT_EQ(preview["keyChordY"], 15);
    EXPECT_GT(preview["previewEaseGrid"][15][8].get<double>(), 0.5);
    EXPECT_EQ(preview["clearedGrid"][15], "1111111100000000");
    // Let go, it chorded: the gap is open.
    const auto chord = board_of(run, "chord.json");
    EXPECT_EQ(chord["clearedGrid"][15], "1111111110000000");
    EXPECT_EQ(chord["keyChordX"], -1);

    const auto won = run.read_json("won.json");
    const auto& g = won["objects"]["oGridControl"][0];
    EXPECT_EQ(g["leftToClear"], 0);
    EXPECT_EQ(g["won"], 2);
    ASSERT_EQ(won["objects"]["oMenuGameEnd"].size(), 1u);
    EXPECT_EQ(won["objects"]["oMenuGameEnd"][0]["nameLabel"], "You Won");
    EXPECT_EQ(won["objects"]["oMenuGameEnd"][0]["lost"], 0);
    // An imported board sets no record and counts in no statistics.
    EXPECT_EQ(won["objects"]["oMenuGameEnd"][0]["newHighscore"], 0);
    EXPECT_TRUE(!std::filesystem::exists(run.folder / "data/stats.json") ||
                run.read_json("data/stats.json")["boards"].empty());
}

} // namespace
} // namespace vornisk
