// The game binary in headless mode: boot into the main scene, dumps, exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

TEST(HeadlessRun, BootsIntoTheMainSceneWithTheDefaults)
{
    const auto run = test::run_binary("boot", "--headless --seed 1 --window 1366x768", "frames 20\ndump out.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto dump = run.read_json("out.json");
    ASSERT_TRUE(dump.is_object()) << run.output;
    EXPECT_EQ(dump["frame"], 20);
    EXPECT_EQ(dump["scene"], "rMain");
    const auto& g = dump["global"];
    const std::vector<std::pair<const char*, nlohmann::json>> defaults = {
        {"onPhone", 0},          {"windowWidth", 1366},    {"windowHeight", 768},      {"internalWidth", 1366},
        {"internalHeight", 768}, {"forceWindowX", -1},     {"forceWindowY", -1},       {"lastWindowX", 0},
        {"dpiScaleFactor", 1},   {"vibrate", 1},           {"audioVolume", 1},         {"clearAnimation", 1},
        {"tweenEnabled", 1},     {"showTimer", 1},         {"showTimerMenu", 1},       {"switchedControls", 0},
        {"showSwitchButton", 0}, {"showMines", 1},         {"gridWidth", 7},           {"gridHeight", 10},
        {"mineCount", 10},       {"presetGrid", 1},        {"currentTheme", "Default"}, {"saveVersion", 0},
        {"saveExists", 0},       {"oldSaveExists", 0},     {"backColor", "#FFFFFF"},   {"solidColor", "#00C853"},
    };
    for (const auto& [name, value] : defaults) {
        EXPECT_EQ(g[name], value) << name;
    }
    EXPECT_DOUBLE_EQ(g["displayRatio"].get<double>(), 1366.0 / 768.0);
    EXPECT_EQ(g["highScores"], nlohmann::json::object());
    EXPECT_EQ(g["themeNames"].size(), 6u);
    EXPECT_NEAR(g["deltaTimeGameS"].get<double>(), 1.0 / 60, 1e-6);
    EXPECT_EQ(dump["objects"]["oControl"].size(), 1u);
    EXPECT_EQ(dump["vibrations"], 0);
    EXPECT_TRUE(dump["sounds"].is_array());
}

TEST(HeadlessRun, TheReadmeExampleScriptWritesItsDumpAndScreenshot)
{
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/boot.txt");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_FALSE(script.str().empty());
    const auto run = test::run_binary("readme", "--headless --seed 1 --window 1366x768", script.str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.read_json("boot.json")["scene"], "rMain");
    EXPECT_GT(std::filesystem::file_size(run.folder / "boot.png"), 0u);
}

TEST(HeadlessRun, TheBootSceneLastsElevenFrames)
{
    const auto run =
        test::run_binary("boot-steps", "--headless --seed 1", "frames 10\ndump ten.json\nframes 1\ndump eleven.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto ten = run.read_json("ten.json");
    EXPECT_EQ(ten["scene"], "rInit");
    EXPECT_EQ(ten["objects"]["oInit"][0]["timer"], 10);
    EXPECT_EQ(run.read_json("eleven.json")["scene"], "rMain");
}

TEST(HeadlessRun, DesktopDisplayIsClampedAndPhoneProfilesTakeTheWindow)
{
    struct Case {
        const char* arguments;
        int width, height;
        int onPhone;
        double factor;
    };
    const Case cases[] = {
        {"--window 2560x1440", 1366, 768, 0, 1},
        {"--window 1280x1024", 1280, 768, 0, 1},
        {"--window 400x800 --profile android", 400, 800, 1, 0.4},
        {"--window 400x800 --profile ios", 400, 800, 1, 0.4},
        {"--window 1024x1366 --profile ipad", 1024, 1366, 1, 0.7},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto run = test::run_binary("profile" + std::to_string(n++), std::string("--headless ") + c.arguments,
                                          "frames 12\ndump out.json\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto g = run.read_json("out.json")["global"];
        EXPECT_EQ(g["windowWidth"], c.width) << c.arguments;
        EXPECT_EQ(g["windowHeight"], c.height) << c.arguments;
        EXPECT_EQ(g["onPhone"], c.onPhone) << c.arguments;
        EXPECT_DOUBLE_EQ(g["dpiScaleFactor"].get<double>(), c.factor) << c.arguments;
        EXPECT_DOUBLE_EQ(g["displayRatio"].get<double>(), static_cast<double>(c.width) / c.height) << c.arguments;
    }
}

TEST(HeadlessRun, FramesAreCappedAtOneSecond)
{
    const auto run = test::run_binary("cap", "--headless", "frames 12\ndt 3\nframes 1\ndump out.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_DOUBLE_EQ(run.read_json("out.json")["global"]["deltaTimeGameS"].get<double>(), 1.0);
}

TEST(HeadlessRun, BadInputExitsWithCodeTwoAndSaysWhy)
{
    const auto badScript = test::run_binary("bad-script", "--headless", "frames 1\nframes many\n");
    EXPECT_EQ(badScript.exitCode, 2);
    EXPECT_NE(badScript.output.find("line 2"), std::string::npos) << badScript.output;

    const auto badFlag = test::run_binary("bad-flag", "--no-such-flag", "");
    EXPECT_EQ(badFlag.exitCode, 2);
    EXPECT_NE(badFlag.output.find("--no-such-flag"), std::string::npos) << badFlag.output;

    const auto badDump = test::run_binary("bad-dump", "--headless", "frames 1\ndump missing-folder/out.json\n");
    EXPECT_EQ(badDump.exitCode, 2);
    EXPECT_NE(badDump.output.find("line 2"), std::string::npos) << badDump.output;

    // Scripts that are no script: an endless device and a folder.
    for (const auto& [file, why] : {std::pair{"/dev/zero", "larger than 16 MiB"}, {".", "it is a directory"}}) {
        const auto run = test::run_binary("bad-script-file", std::string("--headless --script ") + file, "");
        EXPECT_EQ(run.exitCode, 2) << file;
        EXPECT_NE(run.output.find(why), std::string::npos) << run.output;
    }
}

TEST(HeadlessRun, QuitEndsTheRunAndLaterLinesDoNothing)
{
    const auto run = test::run_binary("quit", "--headless", "frames 3\nquit\nframes 5\ndump out.json\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(run.folder / "out.json"));
}

} // namespace
} // namespace vornisk
