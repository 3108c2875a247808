// The F12 import through a script on the headless backend: key f12, typed text, Return;
// Escape cancelling the prompt and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

TEST(ImportPromptScript, TheTypedBoardIsTheOneShown)
{
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/import_prompt.txt");
    std::stringstream script;
    script << in.rdbuf();
    const auto run = test::run_binary("import-prompt", "--headless --seed 1 --window 800x600", script.str());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto held = run.read_json("held.json");
    // Thirty frames and the one in which F12 opened the prompt; the five after it were held.
    EXPECT_EQ(held["frame"], 31);
    EXPECT_EQ(held["objects"]["oGridControl"][0]["gridWidth"], 7);

    const auto after = run.read_json("after.json");
    const auto& g = after["objects"]["oGridControl"][0];
    EXPECT_EQ(g["gridWidth"], 3);
    EXPECT_EQ(g["gridHeight"], 3);
    EXPECT_EQ(g["mineGrid"], nlohmann::json::parse(R"(["100", "000", "001"])"));
    EXPECT_EQ(g["flagGrid"], nlohmann::json::parse(R"(["000", "000", "001"])"));

    // Had the Escape reached the main menu the run would have ended before this dump.
    const auto cancelled = run.read_json("cancelled.json");
    EXPECT_EQ(cancelled["objects"]["oGridControl"][0]["gridWidth"], 3) << "the cancelled prompt imported nothing";
    EXPECT_EQ(cancelled["objects"].count("oMenuMain"), 1u);
    EXPECT_EQ(cancelled["objects"].count("oMenuSettings"), 0u);
}

} // namespace
} // namespace vornisk
