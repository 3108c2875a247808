// The game binary in headless mode: boot into the main scene, dumps, exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

// Starts the real game binary through test::run_binary with arguments and a script, then judges it
// by exit code, printed output and the files in the run's folder. Most scripts step a number of
// frames and dump the game state as JSON, which the tests read back field by field. The boot scene
// takes eleven frames, so scripts that look at the main scene have to step at least that far
// before the dump. Bad arguments, scripts and dump paths must all end with exit code 2 and a
// message that names the cause.
TEST(HeadlessRun, BootsIntoTheMainSceneWithTheDefaults)
{
    const auto run = test::run_binary("boot", "--headless --seed 1 --window 1366x768", "frames 20\ndump out.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto dump = run.read_json("out.json");
    // Checked before any field is read, so that a dump that is no JSON object stops the test with
    // the binary's output.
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
    // The division is done in floating point; whole numbers would give 1.
    EXPECT_DOUBLE_EQ(g["displayRatio"].get<double>(), 1366.0 / 768.0);
    EXPECT_EQ(g["highScores"], nlohmann::json::object());
    EXPECT_EQ(g["themeNames"].size(), 6u);
    // With no dt command in the script a frame lasts 1/60 second. The tolerance leaves room for
    // rounding on the way through the dump.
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
    // A file that could not be opened also leaves the text empty, so this stops the test before
    // the binary is run on an empty script.
    ASSERT_FALSE(script.str().empty());
    const auto run = test::run_binary("readme", "--headless --seed 1 --window 1366x768", script.str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.read_json("boot.json")["scene"], "rMain");
    EXPECT_GT(std::filesystem::file_size(run.folder / "boot.png"), 0u);
}

TEST(HeadlessRun, TheBootSceneLastsElevenFrames)
{
    // Both dumps come from one run, one frame apart, which pins the change of scene to the
    // eleventh frame exactly.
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
    // On the desktop each side is limited by itself, to 1366 and 768: 2560x1440 shrinks on both
    // sides, while 1280x1024 keeps its width and loses only height. Phone profiles keep the window
    // as given, even the 1366 rows of the ipad, and differ in their scale factor: 0.4 for phones
    // and 0.7 for the ipad.
    const Case cases[] = {
        {"--window 2560x1440", 1366, 768, 0, 1},
        {"--window 1280x1024", 1280, 768, 0, 1},
        {"--window 400x800 --profile android", 400, 800, 1, 0.4},
        {"--window 400x800 --profile ios", 400, 800, 1, 0.4},
        {"--window 1024x1366 --profile ipad", 1024, 1366, 1, 0.7},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each run a name of its own. Twelve frames are one more than the boot
        // scene needs.
        const auto run = test::run_binary("profile" + std::to_string(n++), std::string("--headless ") + c.arguments,
                                          "frames 12\ndump out.json\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto g = run.read_json("out.json")["global"];
        EXPECT_EQ(g["windowWidth"], c.width) << c.arguments;
        EXPECT_EQ(g["windowHeight"], c.height) << c.arguments;
        EXPECT_EQ(g["onPhone"], c.onPhone) << c.arguments;
        EXPECT_DOUBLE_EQ(g["dpiScaleFactor"].get<double>(), c.factor) << c.arguments;
        // The ratio uses the size after the limit: 1280x1024 must give 1280 / 768, not 1280 /
        // 1024.
        EXPECT_DOUBLE_EQ(g["displayRatio"].get<double>(), static_cast<double>(c.width) / c.height) << c.arguments;
    }
}

TEST(HeadlessRun, FramesAreCappedAtOneSecond)
{
    // The boot runs at the normal step first; then a single frame of 3 seconds is asked for, and
    // the game must see 1.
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

    // Unlike the first case this script is well formed and fails only when the dump is written,
    // yet the message still has to name the line.
    const auto badDump = test::run_binary("bad-dump", "--headless", "frames 1\ndump missing-folder/out.json\n");
    EXPECT_EQ(badDump.exitCode, 2);
    EXPECT_NE(badDump.output.find("line 2"), std::string::npos) << badDump.output;

}

TEST(HeadlessRun, AScriptThatIsNoRegularFileIsRefusedAtOnce)
{
    // The process id keeps test processes running at the same time out of each other's folder;
    // mkfifo below fails if its path is already taken.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vornisk-test-script-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "script.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO with no writer, an endless device and a folder; the bound only keeps a fault from
    // hanging the test.
    for (const auto& [file, why] : {std::pair{fifo.c_str(), "not a regular file"},
                                    {"/dev/zero", "not a regular file"},
                                    {".", "a directory"}}) {
        const auto run =
            test::run_binary("bad-script-file", std::string("--headless --script '") + file + "'", "", true, "timeout 60");
        EXPECT_EQ(run.exitCode, 2) << file;
        // The whole output is compared, so nothing may be printed besides this one line, and the
        // path appears as it was given.
        EXPECT_EQ(run.output, std::string("vornisk: cannot read script ") + file + ": " + why + "\n");
    }
    std::filesystem::remove_all(folder);
}

TEST(HeadlessRun, AScriptErrorShowsItsLineWithEveryUnprintableByteEscaped)
{
    struct Case {
        std::string line;
        std::string shown;
    };
    // The message and the quoted line are cut separately, each at 200 bytes. The message opens
    // with 17 bytes up to and including the quote, leaving 183 for the word; its full length is 17
    // + 1000 + 1 = 1018.
    const std::string longWord(1000, 'w');
    // The first string is given its length, 13, because it would otherwise end at the NUL inside
    // it. The literal after \x9b is split so that the 1 is not read as another hex digit. \xc2\x9b
    // is valid UTF-8 but encodes a control character, so it is escaped too, while the accented
    // letters pass.
    for (const Case& c : {
             // A NUL no longer cuts the message, and an escape sequence reaches no terminal.
             Case{std::string("fr\0ames\x1b[2J 1", 13),
                  "line 2: unknown command 'fr\\x00ames\\x1b[2J': \"fr\\x00ames\\x1b[2J 1\""},
             Case{"frames \x9b""1\xc2\x9b", "line 2: frames needs a whole number of frames, 0 or more: \"frames "
                                             "\\x9b1\\xc2\\x9b\""},
             // UTF-8 text is shown as it is.
             Case{"frames \xc3\xa9t\xc3\xa9", "line 2: frames needs a whole number of frames, 0 or more: "
                                                "\"frames \xc3\xa9t\xc3\xa9\""},
             // A long line is shown up to 200 bytes, with its length.
             Case{longWord, "line 2: unknown command '" + longWord.substr(0, 183) + "... (1018 bytes): \"" +
                                longWord.substr(0, 200) + "... (1000 bytes)\""},
         }) {
        const auto run = test::run_binary("script-bytes", "--headless", "frames 1\n" + c.line + "\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, "vornisk: script.txt: " + c.shown + "\n");
    }
}

TEST(HeadlessRun, QuitEndsTheRunAndLaterLinesDoNothing)
{
    const auto run = test::run_binary("quit", "--headless", "frames 3\nquit\nframes 5\ndump out.json\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The dump stands after quit, so its file would exist only if the run had gone on past that
    // line.
    EXPECT_FALSE(std::filesystem::exists(run.folder / "out.json"));
}

} // namespace
} // namespace vornisk
