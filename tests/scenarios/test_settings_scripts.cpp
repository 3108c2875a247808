// The settings screen played by the game binary from the scripts in tests/scripts, as a user
// runs them: the dumps and the files the run left behind are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

// Runs a settings script through the game binary and checks what it left behind. run_script loads
// the script and plays it with a fixed seed; the tests then read the dumps in the order the script
// took them, using board, count and front_focus to pick out the parts they compare. The binary has
// finished before anything is read, so a dump shows one moment of the run while the files under
// data show its end state.
test::BinaryRun run_script(const std::string& script, const std::string& arguments)
{
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/" + script);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << script;
    // A folder of this process's own: other test programs may run the same script at once.
    return test::run_binary(script + "-" + std::to_string(::getpid()), "--headless --seed 1 " + arguments, text.str());
}

const nlohmann::json& board(const nlohmann::json& dump)
{
    return dump["objects"]["oGridControl"][0];
}

std::size_t count(const nlohmann::json& dump, const char* kind)
{
    // A kind that the dump doesn't list counts as 0, so tests can check that a screen is gone
    // without first asking whether its key exists.
    return dump["objects"].contains(kind) ? dump["objects"][kind].size() : 0;
}

TEST(SettingsScripts, ToggleChangedInAGameIsWrittenAndBackHandsTheBoardBack)
{
    const auto run = run_script("settings_toggle.txt", "--window 1366x768");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto open = run.read_json("open.json");
    ASSERT_EQ(count(open, "oMenuSettings"), 1u);
    EXPECT_EQ(open["objects"]["oMenuSettings"][0]["inGame"], 1);
    // The rest of the test needs a game in progress, and firstPress drops to 0 once the opening
    // tap has landed.
    EXPECT_EQ(board(open)["firstPress"], 0) << "the tap on the board did not start a game";
    EXPECT_EQ(board(open)["locked"], 0);
    EXPECT_EQ(open["global"]["tweenEnabled"], 1);

    const auto toggled = run.read_json("toggled.json");
    EXPECT_EQ(toggled["global"]["tweenEnabled"], 0);
    const auto settings = run.read_json("data/save.json");
    // The dump shows the toggle as the number 0, while the settings file keeps a boolean; both are
    // checked, so a change that stayed in memory would fail here.
    EXPECT_EQ(settings["tween"], false);

    const auto closed = run.read_json("closed.json");
    EXPECT_EQ(count(closed, "oMenuSettings"), 0u);
    EXPECT_EQ(count(closed, "oMenuSettingsTitlebar"), 0u);
    // The value was 0 while the settings were open, so 1 here shows that closing them changed the
    // board's state back.
    EXPECT_EQ(board(closed)["locked"], 1);
}

// The focused item of the front menu: its tag, or a slider's entry.
std::string front_focus(const nlohmann::json& dump)
{
    for (const auto& menu : dump["menus"]) {
        // value() supplies a default, so an entry without these keys is skipped instead of raising
        // an error. The first menu that both exists and is active wins.
        if (menu.value("exists", false) && menu.value("active", 0) == 1) {
            if (menu["focused"].is_null()) {
                // An empty string means that a menu is in front but nothing in it has the focus,
                // which a failure message keeps apart from "(no menu)".
                return "";
            }
            const auto& item = menu["items"][menu["focused"].get<std::size_t>()];
            // An item without a tag is taken for a slider and named by its chosen entry, so the
            // theme slider reads as "Dark" once that theme is picked.
            return item.contains("tag") ? item["tag"].get<std::string>() : item["selected"].get<std::string>();
        }
    }
    return "(no menu)";
}

TEST(SettingsScripts, KeysAloneOpenTheSettingsFlipAToggleChangeTheThemeAndGoBack)
{
    const auto run = run_script("settings_keys.txt", "--window 1366x768");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto onSettings = run.read_json("focus_settings.json");
    EXPECT_EQ(onSettings["global"]["menuFocusShown"], 1);
    EXPECT_EQ(front_focus(onSettings), "settings");

    const auto open = run.read_json("open.json");
    ASSERT_EQ(count(open, "oMenuSettings"), 1u);
    EXPECT_EQ(open["objects"]["oMenuSettings"][0]["inMenu"], 1);
    EXPECT_EQ(front_focus(open), "audio") << "a screen opened by a key marks its first item at once";

    const auto toggled = run.read_json("toggled.json");
    EXPECT_EQ(front_focus(toggled), "tween");
    EXPECT_EQ(toggled["global"]["tweenEnabled"], 0);
    // Compared with the earlier dump and not with a fixed number, so the check doesn't depend on
    // the default volume.
    EXPECT_EQ(toggled["global"]["audioVolume"], open["global"]["audioVolume"]) << "only the focused toggle flips";

    const auto themed = run.read_json("themed.json");
    EXPECT_EQ(themed["global"]["currentTheme"], "Dark");
    EXPECT_EQ(themed["global"]["backColor"], "#000000") << "the fade to the theme has run";
    EXPECT_EQ(front_focus(themed), "Dark");

    // The key that closed the list of the keys did nothing else.
    const auto listClosed = run.read_json("overlay_closed.json");
    EXPECT_EQ(listClosed["objects"]["oKeyOverlay"][0]["open"], 0);
    // Had the key also reached the settings screen behind the list, that screen would have begun
    // to fade out.
    EXPECT_EQ(listClosed["objects"]["oMenuSettings"][0]["fadeOut"], 0);

    const auto closed = run.read_json("closed.json");
    EXPECT_EQ(count(closed, "oMenuSettings"), 0u);
    EXPECT_EQ(front_focus(closed), "settings") << "back on the main menu, where the keys left it";
    const auto settings = run.read_json("data/save.json");
    EXPECT_EQ(settings["tween"], false);
    EXPECT_EQ(settings["theme"], "Dark");
}

TEST(SettingsScripts, MenuDeletesTheSavedGameAndShowsTheMainMenu)
{
    const auto run = run_script("settings_menu.txt", "--window 1366x768");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto saved = run.read_json("saved.json");
    // Without a saved game at this point, finding none later would prove nothing about the
    // deletion.
    ASSERT_EQ(saved["global"]["saveExists"], 1) << "no autosave before the settings opened";

    const auto leaving = run.read_json("leaving.json");
    EXPECT_EQ(leaving["global"]["saveExists"], 0);
    EXPECT_EQ(board(leaving)["hideOnReset"], 1);
    EXPECT_EQ(count(leaving, "oMenuMain"), 1u);

    const auto menu = run.read_json("menu.json");
    EXPECT_EQ(count(menu, "oMenuSettings"), 0u);
    ASSERT_EQ(count(menu, "oMenuMain"), 1u);
    EXPECT_EQ(menu["objects"]["oMenuMain"][0]["rebootGrid"], 1);
    EXPECT_EQ(board(menu)["enabled"], 0);
    // Abandoned: nothing saved it again on the way out.
    EXPECT_FALSE(std::filesystem::exists(run.folder / "data" / "game.json"));
    // Counted as given up.
    const auto stats = run.read_json("data/stats.json");
    ASSERT_EQ(stats["boards"].size(), 1u);
    EXPECT_EQ(stats["boards"][0]["abandoned"], 1);
    // Adding both counts checks in one line that the given up game was entered neither as a win
    // nor as a loss.
    EXPECT_EQ(stats["boards"][0]["won"].get<int>() + stats["boards"][0]["lost"].get<int>(), 0);
}

TEST(SettingsScripts, ThePhoneBackKeyClosesTheSettings)
{
    const auto run = run_script("settings_phone_back.txt", "--window 1080x1920 --profile android");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto open = run.read_json("open.json");
    ASSERT_EQ(count(open, "oMenuSettings"), 1u);
    // The tolerance only allows for floating point rounding; a real change of the phone layout's
    // height fails here.
    EXPECT_NEAR(open["objects"]["oMenuSettings"][0]["menuHeight"].get<double>(), 1.91, 1e-9);
    const auto closed = run.read_json("closed.json");
    EXPECT_EQ(count(closed, "oMenuSettings"), 0u);
    // The same end state as in the desktop test: the back key hands the board back too.
    EXPECT_EQ(board(closed)["locked"], 1);
}

} // namespace
} // namespace vornisk
