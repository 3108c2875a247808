// A large paste into the import prompt on the headless backend: a board up to the import's
// own limit is taken whole; a longer text is refused whole, said on screen and in the log,
// and never imported cut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "minefield/grid_control.hpp"
#include "persist/board_import.hpp"
#include "render/import_prompt.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "support/disk_support.hpp"
#include "support/run_binary.hpp"
#include "support/scenario.hpp"

namespace vornisk {
namespace {

TEST(ImportPaste, ABoardOf2048By2048CellsIsTakenWhole)
{
    // 4 MiB of rows: a mine in the first cell, an uncovered last cell, covered cells between.
    std::string row(2048, '#');
    std::string board;
    for (int y = 0; y < 2048; ++y) {
        board += row;
        board += 'n';
    }
    board[0] = 'M';
    board[board.size() - 2] = ' ';
    const std::string script = "frames 30\nkey f12\nframes 1\ntext " + board + "\nkey return\nframes 2\ndump after.json\n";
    const auto run = test::run_binary("import-paste", "--headless --seed 1 --window 800x600", script);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(run.output.find("Import ignored"), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_EQ(run.output.find("refused"), std::string::npos) << run.output.substr(0, 2000);

    const auto after = run.read_json("after.json");
    const auto& g = after["objects"]["oGridControl"][0];
    EXPECT_EQ(g["gridWidth"], 2048);
    EXPECT_EQ(g["gridHeight"], 2048);
    EXPECT_EQ(g["gridMines"], 1);
    EXPECT_EQ(g["leftToClear"], 2048 * 2048 - 2) << "the last row came whole, to its last cell";
    EXPECT_EQ(g["clearedGrid"][2047].get<std::string>().back(), '1');
}

TEST(ImportPaste, ATextOverTheLimitIsRefusedWholeWithALineOnScreenAndInTheLog)
{
    test::LogLines log;
    test::Scenario scenario;
    auto& backend = dynamic_cast<SdlBackend&>(*platform().input);
    oGridControl& g = scenario.find<oGridControl>();
    scenario.run_frames(60);
    scenario.press_key(keyF12);
    scenario.run_frames(1);
    ASSERT_TRUE(backend.prompt().is_open());
    const test::Scenario::Pixels before = scenario.read_frame();

    // Taken whole, it would be a board of one row, far too wide: the prompt never lets a cut
    // of it (the first million bytes, say) through as a board.
    backend.script_text(std::string(maxImportTextBytes + 1, '#'));
    scenario.run_frames(1);
    EXPECT_TRUE(backend.prompt().is_open());
    EXPECT_EQ(backend.prompt().line(), "");
    EXPECT_EQ(backend.prompt().notice(), "Too long: more than 32 MiB, not taken");
    std::vector<std::string> promptLines;
    for (const std::string& line : log.lines) {
        if (line.starts_with(importPromptTitle)) {
            promptLines.push_back(line);
        }
    }
    EXPECT_EQ(promptLines, std::vector<std::string>{"Grid to import: a text longer than 33554432 bytes was refused "
                                                    "whole; nothing of it was taken"});
    scenario.keep_screenshot("import_refused");
    // The notice is drawn: the frame gains text in the prompt's text colour.
    const test::Scenario::Pixels after = scenario.read_frame();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    const auto is_text = [](Color c) {
        return std::abs(c.r - global.textColor.r) + std::abs(c.g - global.textColor.g) +
                   std::abs(c.b - global.textColor.b) < 60;
    };
    int newText = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            newText += is_text(after.at(x, y)) && !is_text(before.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(newText, 500);

    scenario.press_key(keyReturn);
    scenario.run_frames(2);
    EXPECT_FALSE(backend.prompt().is_open());
    EXPECT_EQ(g.gridWidth, 7) << "the board stays as it was";
    EXPECT_EQ(g.gridHeight, 10);
    EXPECT_EQ(global.gridWidth, 7);
}

} // namespace
} // namespace vornisk
