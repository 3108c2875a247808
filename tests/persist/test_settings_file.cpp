// The settings file: its written form, start-up with and without it, and the values it ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "look/themes.hpp"
#include "minefield/grid_control.hpp"
#include "persist/settings_file.hpp"
#include "platform/null/null_platform.hpp"
#include "support/disk_support.hpp"
#include "support/scenario.hpp"

namespace vornisk {
namespace {

using nlohmann::json;

// Gives each test fresh globals, the defaults, the themes and a null platform, without running a
// whole scenario. The tests call the reader and writer directly on the global settings.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        global_reset();
        // This position is what the reader falls back on when the file gives a window size but no
        // usable x or y.
        null.display.windowX = 40;
        null.display.windowY = 30;
        null.install();
        settings_set_defaults();
        // The reader checks a theme's name against this table, so the themes must exist before a
        // test reads a file.
        scr_themes_create();
    }
    // The settings are global and would otherwise leak into the tests that run next.
    void TearDown() override { global_reset(); }

    NullPlatform null;
};

json default_keys_json()
{
    // Starts as an empty object keyed by action name, the form the file uses. It is built from the
    // binding table, so a new action is expected in the file without a change here.
    json keys = json::object();
    for (int i = 0; i < keyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        keys[key_action_info(action).name] = key_list_names(key_bindings_default().of(action));
    }
    return keys;
}

TEST_F(SettingsFile, TheWrittenFileHoldsEverySettingInItsForm)
{
    // Most values differ from the defaults, so a setting that is not written or not read back
    // shows up below.
    Globals& g = global;
    g.gridWidth = 12;
    g.gridHeight = 22;
    g.mineCount = 40;
    g.presetGrid = 0;
    g.lastWindowX = 120;
    g.lastWindowY = 45;
    g.windowWidth = 900;
    g.windowHeight = 600;
    g.highScores = {{"7x10 10*", 65.25}, {"12x22 40*", 301.5}};
    g.currentTheme = "Night";
    g.audioVolume = 0.3;
    // A number other than 0 and 1 shows how the writer makes a boolean: 2 is written as false.
    g.vibrate = 2;
    g.clearAnimation = 0;
    g.tweenEnabled = 1;
    g.showTimer = 0;
    g.showTimerMenu = 1;
    g.showSwitchButton = 1;
    g.switchedControls = 1;
    g.showMines = showMinesNever;
    g.noGuess = 1;
    const std::string text = scr_settings_text();
    const json expected = {
        {"grid_size", {{"width", 12}, {"height", 22}, {"mines", 40}, {"preset", false}}},
        {"window_size", {{"x", 120}, {"y", 45}, {"width", 900}, {"height", 600}}},
        {"highscores", {{"7x10 10*", 65.25}, {"12x22 40*", 301.5}}},
        {"theme", "Night"},
        {"volume", 0.3},
        {"vibrate", false},
        {"clear_animation", false},
        {"tween", true},
        {"timer", false},
        {"timer_menu", true},
        {"switch_button", true},
        {"switched_controls", true},
        {"show_mines", "never"},
        {"no_guess", true},
        {"keys", default_keys_json()},
    };
    const json written = json::parse(text);
    EXPECT_EQ(written, expected);
    // Integers as integers, not reals.
    EXPECT_TRUE(written["grid_size"]["width"].is_number_integer());
    // Needed beside the comparison above, because the JSON library treats 12 and 12.0 as equal.
    EXPECT_TRUE(written["window_size"]["x"].is_number_integer());
    EXPECT_NE(text.find("0.3"), std::string::npos);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');

    // Read back over the defaults, it gives the same settings; vibrate 2 came back as false.
    const Globals before = global;
    // Without going back to the defaults first, the checks below would pass even if the reader did
    // nothing.
    settings_set_defaults();
    const ReadResult result = scr_settings_read(text);
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(g.gridHeight, 22);
    EXPECT_EQ(g.mineCount, 40);
    EXPECT_EQ(g.presetGrid, 0);
    // The position is written from lastWindowX and lastWindowY but read into forceWindowX and
    // forceWindowY, where it waits to be applied to the window.
    EXPECT_EQ(g.forceWindowX, 120);
    EXPECT_EQ(g.forceWindowY, 45);
    EXPECT_EQ(g.windowWidth, 900);
    EXPECT_EQ(g.windowHeight, 600);
    // Compared with the copy, since g refers to the live settings that the read has just changed.
    EXPECT_EQ(g.highScores, before.highScores);
    EXPECT_EQ(g.currentTheme, "Night");
    EXPECT_EQ(g.audioVolume, 0.3);
    EXPECT_EQ(g.vibrate, 0);
    EXPECT_EQ(g.clearAnimation, 0);
    EXPECT_EQ(g.tweenEnabled, 1);
    EXPECT_EQ(g.showTimer, 0);
    EXPECT_EQ(g.showTimerMenu, 1);
    EXPECT_EQ(g.showSwitchButton, 1);
    EXPECT_EQ(g.switchedControls, 1);
    EXPECT_EQ(g.showMines, showMinesNever);
    EXPECT_EQ(g.noGuess, 1);
}

TEST_F(SettingsFile, NoGuessingIsOffInAFileWrittenBeforeItAndAnUnusableValueKeepsItOff)
{
    // A file of an older version has no "no_guess": nothing is noted, the setting stays off.
    ReadResult result = scr_settings_read(R"({"timer": false, "highscores": {"7x10 10*": 9.5}})");
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_FALSE(result.keepFile);
    EXPECT_EQ(global.noGuess, 0);
    // The next write adds the key with its default, so the older file gets the full form without
    // being reported as damaged.
    EXPECT_EQ(json::parse(scr_settings_text())["no_guess"], false);

    // A value of another type is noted, keeps the default and sends the file aside.
    result = scr_settings_read(R"({"no_guess": "yes"})");
    EXPECT_EQ(global.noGuess, 0);
    EXPECT_EQ(result.ignored, std::vector<std::string>{"no_guess"});
    // The next write would replace the unusable value, so the flag asks for the original to be
    // kept.
    EXPECT_TRUE(result.keepFile);
}

TEST_F(SettingsFile, HandWrittenValuesAreTakenAsTheyStand)
{
    // The reader takes more than the writer puts out: numbers where booleans are written, and 9.0
    // for a whole 9. The vibrate value 2 stays 2 here, although a write would turn it into false.
    const ReadResult result = scr_settings_read(
        R"({"vibrate": 2, "volume": 0.3, "tween": false, "timer": 0, "grid_size": {"width": 9.0, "preset": true},
            "show_mines": "always", "highscores": {"9x9 10*": 12}})");
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_EQ(global.vibrate, 2);
    EXPECT_EQ(global.audioVolume, 0.3);
    EXPECT_EQ(global.tweenEnabled, 0);
    EXPECT_EQ(global.showTimer, 0);
    EXPECT_EQ(global.gridWidth, 9);
    // Not in the file, so the default of 10 stays beside the width that was read.
    EXPECT_EQ(global.gridHeight, 10);
    EXPECT_EQ(global.presetGrid, 1);
    EXPECT_EQ(global.showMines, showMinesAlways);
    EXPECT_EQ(global.highScores.at("9x9 10*"), 12);
    // No window_size: no enforced position.
    EXPECT_EQ(global.forceWindowX, -1);
}

TEST_F(SettingsFile, UnusableValuesKeepTheDefaultsOutOfRangeOnesAreClampedAndAllAreNoted)
{
    struct Case {
        // Each case runs its own check on the settings after the read. Values are judged one at a
        // time: in the high scores a negative time and a text are dropped, while the valid 20
        // beside them is kept.
        const char* name;
        const char* text;
        std::function<void()> check;
    };
    // A reference and not a copy, so the checks stored in the table see the settings as they are
    // when they are called.
    const Globals& g = global;
    // Sides are clamped to 1 to 200. Mines are clamped to at least 1 and at most the smaller of
    // 9999 and the cells less one, so one cell stays free: 9 * 9 - 1 = 80, 3 * 3 - 1 = 8, 2 * 2 -
    // 1 = 3, and 9999 on 200 x 200. The limit uses the sides after they have been read, so the
    // default 10 mines shrink on a small board as well.
    const Case cases[] = {
        {"not JSON", "grid_size = 12", [&] { EXPECT_EQ(g.gridWidth, 7); }},
        {"an array", "[7, 10]", [&] { EXPECT_EQ(g.gridWidth, 7); }},
        {"width as text", R"({"grid_size": {"width": "12", "height": 22}})",
         [&] {
             // The text "12" is not converted, and the unusable width does not take the good
             // height down with it.
             EXPECT_EQ(g.gridWidth, 7);
             EXPECT_EQ(g.gridHeight, 22);
         }},
        {"a board of 1e9 x 1e9", R"({"grid_size": {"width": 1e9, "height": 1e9, "mines": 20}})",
         [&] {
             EXPECT_EQ(g.gridWidth, 200);
             EXPECT_EQ(g.gridHeight, 200);
             EXPECT_EQ(g.mineCount, 20);
         }},
        {"sides of 0 and 201", R"({"grid_size": {"width": 0, "height": 201}})",
         [&] {
             EXPECT_EQ(g.gridWidth, 1);
             EXPECT_EQ(g.gridHeight, 200);
         }},
        {"negative mines", R"({"grid_size": {"mines": -5}})", [&] { EXPECT_EQ(g.mineCount, 1); }},
        {"16,000,000 mines on 9 x 9", R"({"grid_size": {"width": 9, "height": 9, "mines": 16000000}})",
         [&] { EXPECT_EQ(g.mineCount, 80); }},
        {"more mines than the board has cells", R"({"grid_size": {"width": 3, "height": 3, "mines": 9}})",
         [&] { EXPECT_EQ(g.mineCount, 8); }},
        {"10,000 mines on 200 x 200", R"({"grid_size": {"width": 200, "height": 200, "mines": 10000}})",
         [&] { EXPECT_EQ(g.mineCount, 9999); }},
        {"the default mines on a 2 x 2 board", R"({"grid_size": {"width": 2, "height": 2}})",
         [&] { EXPECT_EQ(g.mineCount, 3); }},
        {"grid_size a number", R"({"grid_size": 12})", [&] { EXPECT_EQ(g.gridWidth, 7); }},
        {"vibrate as text", R"({"vibrate": "yes"})", [&] { EXPECT_EQ(g.vibrate, 1); }},
        {"tween not whole", R"({"tween": 0.5})", [&] { EXPECT_EQ(g.tweenEnabled, 1); }},
        {"volume as text", R"({"volume": "loud"})", [&] { EXPECT_EQ(g.audioVolume, 1); }},
        {"theme a number", R"({"theme": 5})", [&] { EXPECT_EQ(g.currentTheme, "Default"); }},
        {"theme that names no theme", R"({"theme": "Purple"})", [&] { EXPECT_EQ(g.currentTheme, "Default"); }},
        {"show_mines other text", R"({"show_mines": "sometimes"})", [&] { EXPECT_EQ(g.showMines, 1); }},
        {"show_mines a number", R"({"show_mines": 2})", [&] { EXPECT_EQ(g.showMines, 1); }},
        {"highscores an array", R"({"highscores": [1, 2]})", [&] { EXPECT_TRUE(g.highScores.empty()); }},
        {"bad highscores entries", R"({"highscores": {"7x10 10*": -1, "8x8 10*": "fast", "9x9 10*": 20}})",
         [&] { EXPECT_EQ(g.highScores, (std::map<std::string, double>{{"9x9 10*", 20}})); }},
        {"window larger than the display", R"({"window_size": {"x": 5, "y": 6, "width": 8192, "height": 8192}})",
         [&] {
             // The size is cut to the display, while the usable x of 5 is kept.
             EXPECT_EQ(g.windowWidth, 1920);
             EXPECT_EQ(g.windowHeight, 1080);
             EXPECT_EQ(g.forceWindowX, 5);
         }},
        {"window position beyond any display", R"({"window_size": {"x": 1e300, "y": "top"}})",
         [&] {
             // Both fall back to the window's own position from SetUp: 1e300 fits no integer, and
             // "top" is no number.
             EXPECT_EQ(g.forceWindowX, 40);
             EXPECT_EQ(g.forceWindowY, 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the high scores and window values are put back
        // here by hand; otherwise one case could pass on what the case before it left.
        global.highScores.clear();
        global.windowWidth = 0;
        global.windowHeight = 0;
        global.forceWindowX = -1;
        global.forceWindowY = -1;
        settings_set_defaults();
        const ReadResult result = scr_settings_read(c.text);
        // At least one of the two lists must have an entry: a value may be refused or changed, but
        // not silently.
        EXPECT_FALSE(result.ignored.empty() && result.changed.empty());
        c.check();
    }
}

TEST_F(SettingsFile, KeysTheFileGivesReplaceTheDefaultsAndWhatCannotBeReadIsNotedAndKept)
{
    // An older file without "keys" keeps every default and is no damage.
    ReadResult result = scr_settings_read(R"({"theme": "Default"})");
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_FALSE(result.keepFile);
    EXPECT_EQ(global.keyBindings.keys, key_bindings_default().keys);

    // The entries cover the ways a list can go: fully read, partly read, with no readable name,
    // empty on purpose, for an unknown action, no list at all, and a list with an element that is
    // no text.
    result = scr_settings_read(R"({"keys": {
        "flag": ["space", "Shift+F"],
        "uncover": ["return", "nope"],
        "new_game": ["ctrl+zz"],
        "zoom_fit": [],
        "teleport": ["t"],
        "zoom_in": "plus",
        "show_keys": ["f1", 7]
    }})");
    const KeyBindings& b = global.keyBindings;
    // Names are read without regard to case: "Shift+F" becomes the key f with the shift bit.
    EXPECT_EQ(b.of(KeyAction::flag), (std::vector<KeyChord>{{keySpace, 0}, {'f', keyModShift}}));
    // The readable name is kept and "nope" is dropped with a note.
    EXPECT_EQ(b.of(KeyAction::uncover), (std::vector<KeyChord>{{keyReturn, 0}}));
    // No name of the list could be read: the action keeps its keys rather than losing them all.
    EXPECT_EQ(b.of(KeyAction::newGame), key_bindings_default().of(KeyAction::newGame));
    // An empty list is a choice and not an error: the action has no key, and nothing is noted.
    EXPECT_TRUE(b.of(KeyAction::zoomFit).empty());
    EXPECT_EQ(b.of(KeyAction::zoomIn), key_bindings_default().of(KeyAction::zoomIn));
    // The 7 makes the whole list unusable, so "f1" is not taken from it either and the defaults
    // stay.
    EXPECT_EQ(b.of(KeyAction::showKeys), key_bindings_default().of(KeyAction::showKeys));
    EXPECT_EQ(b.of(KeyAction::cursorLeft), key_bindings_default().of(KeyAction::cursorLeft));
    const std::vector<std::string> ignored = {"keys uncover \"nope\" (no such key)",
                                              "keys new_game \"ctrl+zz\" (no such key)",
                                              "keys teleport (no such action)",
                                              "keys zoom_in (not a list of key names)",
                                              "keys show_keys (not a list of key names)"};
    for (const std::string& line : ignored) {
        EXPECT_NE(std::find(result.ignored.begin(), result.ignored.end(), line), result.ignored.end()) << line;
    }
    // The loop finds the expected notes in whatever order they come; the count makes sure there
    // are no others.
    EXPECT_EQ(result.ignored.size(), ignored.size());
    // The file holds what the next write would drop: it is kept aside.
    EXPECT_TRUE(result.keepFile);

    // Written and read back, the table is the same.
    const KeyBindings written = b;
    // The copy was taken because b refers to the live table, which the next statement resets. With
    // the defaults back in place, the read has to restore the changes, the empty list for zoomFit
    // among them.
    const std::string text = scr_settings_text();
    global.keyBindings = key_bindings_default();
    result = scr_settings_read(text);
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_EQ(global.keyBindings.keys, written.keys);
}

TEST_F(SettingsFile, AMissingWindowPositionIsTheWindowsOwn)
{
    // The object is there but has no x or y, so the position of 40 and 30 from SetUp is used.
    // Without any window_size the value would stay -1.
    scr_settings_read(R"({"window_size": {"width": 800}})");
    EXPECT_EQ(global.forceWindowX, 40);
    EXPECT_EQ(global.forceWindowY, 30);
    EXPECT_EQ(global.windowWidth, 800);
}

TEST_F(SettingsFile, AWriteIsHandedToTheWriterTheNewestLandsAndTheStartUpsReadWaitsForIt)
{
    test::TempDir dir("settings-background");
    // Declared before the files that hold a pointer to it, so it outlives them.
    test::HeldSyncs held;
    DiskFiles files(dir.path.string());
    files.set_system_calls(&held);
    const test::InstalledFiles installed(files);
    global.currentTheme = "Night";
    // True here means that the write was accepted; the file is not on disk yet.
    ASSERT_TRUE(scr_settings_write());
    // The writer waits at its sync before the rename: a file there was written on this thread.
    ASSERT_EQ(dir.bytes("save.json"), "(none)") << "the write held the caller up to its sync";
    // Makes sure that "Night" is already being written. The next two then queue behind it, and
    // "Contrast" takes the place of "Red".
    held.wait_for_a_held_sync();
    global.currentTheme = "Red";
    scr_settings_write();
    global.currentTheme = "Contrast";
    scr_settings_write();
    held.let_through();

    // Changed in memory so that the "Contrast" found after the load can only come from the file.
    global.currentTheme = "Default";
    scr_load_settings();
    EXPECT_EQ(global.currentTheme, "Contrast");
    // No temporary file may be left beside the finished one.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"save.json"});
}

TEST(SettingsStartUp, WithoutAFileEverySettingHasItsDefault)
{
    // The default options hold no files, so start-up has nothing to read.
    test::Scenario scenario;
    EXPECT_EQ(global.gridWidth, 7);
    EXPECT_EQ(global.gridHeight, 10);
    EXPECT_EQ(global.mineCount, 10);
    EXPECT_EQ(global.presetGrid, 1);
    EXPECT_EQ(global.currentTheme, "Default");
    EXPECT_EQ(global.showMines, showMinesFive);
    EXPECT_TRUE(global.highScores.empty());
}

TEST(SettingsStartUp, TheFileSetsTheWindowTheThemeAndTheBoardBeforeTheMainScene)
{
    test::ScenarioOptions options;
    options.files["save.json"] = R"({"window_size": {"x": 50, "y": 70, "width": 900, "height": 600},
        "theme": "Dark", "grid_size": {"width": 12, "height": 22, "mines": 40}, "show_mines": "never"})";
    // Construction runs the whole start-up, so the file has to be in the options beforehand.
    test::Scenario scenario(options);
    EXPECT_EQ(global.windowWidth, 900);
    // The internal size follows the window the file asks for, and the display ratio with it: 900 /
    // 600 = 1.5.
    EXPECT_EQ(global.internalWidth, 900);
    EXPECT_EQ(global.internalHeight, 600);
    EXPECT_DOUBLE_EQ(global.displayRatio, 1.5);
    EXPECT_EQ(global.currentTheme, "Dark");
    // The theme must have been applied and not merely named, so a colour is checked against the
    // table.
    EXPECT_EQ(global.backColor, global.themes.at("Dark").backColor);
    EXPECT_EQ(global.showMines, showMinesNever);
    const auto& g = scenario.find<oGridControl>();
    // The controller takes its size when the main scene is made, so settings read any later would
    // leave it at the default 7.
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(g.gridMines, 40);
    // Asks the display itself, since the globals could be right without the window having been
    // moved or resized.
    EXPECT_EQ(platform().display->window_width(), 900);
    EXPECT_EQ(platform().display->window_x(), 50);
    EXPECT_EQ(platform().display->window_y(), 70);
}

TEST(SettingsStartUp, OnAPhoneTheWindowIsNeitherReadNorWritten)
{
    // The same kind of window entry as on a desktop. Had it been read, the width would be 900 and
    // the x position 50.
    test::ScenarioOptions options;
    options.os = OsKind::android;
    options.files["save.json"] = R"({"window_size": {"x": 50, "y": 70, "width": 900, "height": 600}})";
    test::Scenario scenario(options);
    EXPECT_EQ(global.windowWidth, 1366);
    EXPECT_EQ(global.forceWindowX, 0);
    // Left out of the text altogether and not written with default numbers.
    EXPECT_FALSE(json::parse(scr_settings_text()).contains("window_size"));
}

} // namespace
} // namespace vornisk
