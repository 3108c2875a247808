// Damaged and hostile files in a real data directory: what start-up makes of each, the one
// line it logs, and that nothing the player had is overwritten by the writes that follow.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "core/globals.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "persist/stats_file.hpp"
#include "support/disk_support.hpp"
#include "support/scenario.hpp"

namespace vornisk {
namespace {

using nlohmann::json;
using test::TempDir;

// Valid settings whose values differ from the defaults, so a check can tell from "Night" whether
// the file was taken.
const std::string goodSettings = R"({"theme": "Night", "highscores": {"7x10 10*": 65.25}})";

// A 3 x 2 legacy game: mines at (0, 0) and (2, 1), (1, 0) uncovered, a flag on (0, 0).
const std::string legacyGame = "0\n3\n2\n2\n3 2 1 0 0 0 0 1\n3 2 0 1 0 0 0 0\n3 2 1 0 0 0 0 0\n42.5\n1.5\n-30\n60\n";

// A 4 x 2 game in progress: a mine at (0, 0), (0, 1) uncovered.
const std::string newerGame = R"({"save_version": 0, "time": 7, "grid": {"width": 4, "height": 2, "mines_total": 1,
    "cleared": "QA==", "flags": "AA==", "mines": "gA=="}})";
// The 9 x 9 game whose every cell is an uncovered mine.
const std::string allClearedMines = R"({"save_version": 0, "time": 1, "grid": {"width": 9, "height": 9,
    "mines_total": 81, "cleared": "/////////////4A=", "flags": "AAAAAAAAAAAAAAA=", "mines": "/////////////4A="}})";
// The same game as newerGame but for "imported", which is a string here. The grids are bits,
// highest first, column by column: "QA==" is the byte 0x40, whose second bit is (0, 1), and "gA=="
// is 0x80, whose first bit is (0, 0).
const std::string markDamaged = R"({"save_version": 0, "time": 7, "grid": {"width": 4, "height": 2, "mines_total": 1,
    "cleared": "QA==", "flags": "AA==", "mines": "gA==", "imported": "yes"}})";
// The 3 x 2 legacy game above with its four safe cells uncovered.
const std::string legacyCleared =
    "0\n3\n2\n2\n3 2 1 0 0 0 0 1\n3 2 0 1 1 1 1 0\n3 2 0 0 0 0 0 0\n42.5\n1.5\n-30\n60\n";
const std::string scoresAsList = R"({"theme": "Night", "highscores": [["9x9 10*", 12.5]]})";
// Well-formed JSON that repeats a key: the object with the record comes first, the number 7 last.
const std::string scoresTwice = R"({"theme": "Night", "highscores": {"9x9 10*": 12.5}, "highscores": 7})";
const std::string volumeText = R"({"volume": "loud", "highscores": {"7x10 10*": 65.25}})";
// Each value is below the smallest usable one, so the board has to be brought into range before
// its mines can be judged.
const std::string oneCell = R"({"grid_size": {"width": -5, "height": -9, "mines": -10}})";

// Gives well-formed JSON, nested(3) being "[[[]]]", so that a refusal must come from the depth and
// not from the syntax.
std::string nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each round adds the three bytes ",{}", so 3 MiB holds over a million objects. That is far above
// the limit of 200000 values while the file stays below the 4 MiB size limit. The text can end up
// to two bytes past the asked size, plus the closing "]}".
std::string many_values(std::size_t bytes)
{
    std::string text = "{\"x\":[{}";
    while (text.size() < bytes) {
        text += ",{}";
    }
    return text + "]}";
}

// What a case's check gets to look at once the start-up is over. It holds references to objects
// local to one round of the loop, so it must not be kept beyond that round.
struct StartUp {
    TempDir& dir;
    test::Scenario& scenario;
    test::FailingCalls& calls;
    // Filled by the test from the captured log before the check runs; lines logged later, by saves
    // inside the check, are not added.
    std::vector<std::string> lines;  // the lines about files
};

// One row of the table: setup fills the folder before the game starts, line is compared with the
// log, and check looks at the folder and the game afterwards. The last two fields default to null,
// which means that no call is made to fail.
struct Case {
    const char* name;
    std::function<void(TempDir&)> setup;
    // The line the start-up logs about the files (lines apart by a line end); empty for none.
    std::string line;
    std::function<void(StartUp&)> check;
    // A file that reads as without permission (the tests may run as root, who has all).
    const char* denied = nullptr;
    // A file onto which every write fails at its rename, as on a failing disk.
    const char* unwritable = nullptr;
};

// The settings kept aside hold exactly what the player had; the game writes a fresh file.
void moved_aside_with_defaults(StartUp& run, const std::string& original, const char* aside = "save.json.bad")
{
    // Compared byte for byte, so a copy that was parsed and written again would not pass.
    EXPECT_EQ(run.dir.bytes(aside), original);
    EXPECT_EQ(global.currentTheme, "Default");
    EXPECT_TRUE(global.highScores.empty());
    // accept only tells whether the text parses; it builds no value and throws nothing, so a
    // missing or half-written file shows as a plain failure.
    EXPECT_TRUE(json::accept(run.dir.bytes("save.json"))) << "the game writes a fresh file";
}

TEST(HostileFiles, EachIsReportedInOneLineAndNothingThePlayerHadIsOverwritten)
{
    const std::string trailingComma = R"({"theme": "Night", "highscores": {"7x10 10*": 65.25},})";
    // The first 30 bytes end inside the key "highscores", before its closing quote.
    const std::string truncated = goodSettings.substr(0, 30);
    // The byte 0xFF never occurs in UTF-8. The escape ends at "ht" because h is not a hexadecimal
    // digit.
    const std::string badByte = "{\"theme\": \"Nig\xffht\"}";
    // Far beyond the limit of 32 levels; a reader that called itself once for each level could run
    // out of stack before reporting anything.
    const std::string deep = nested(100000);
    // One long string in otherwise valid JSON: 5 MiB passes the limit of 4194304 bytes, while the
    // depth and the number of values stay tiny.
    const std::string large = "{\"x\": \"" + std::string(5u << 20, 'a') + "\"}";
    const std::string manyValues = many_values(3u << 20);
    // One good record beside one whose time is a string, to show that the loss of an entry does
    // not take its neighbours along.
    const std::string someBadRecords = R"({"highscores": {"7x10 10*": 65.25, "8x8 10*": "fast"}})";
    // The types are right and only the sizes are not, which keeps this case apart from the damaged
    // files: the values are replaced and no file is moved.
    const std::string outOfRange = R"({"grid_size": {"width": 9, "height": 9, "mines": 16000000},
        "window_size": {"x": 0, "y": 0, "width": 8192, "height": 8192}})";
    const std::string badGame = R"({"save_version": 0, "grid": )";

    // The lambdas capture the texts above by reference, which holds because the table is used up
    // within this function. The expected lines are exact, so a change to the wording of a log
    // message has to be made here too.
    const Case cases[] = {
        {"a trailing comma", [&](TempDir& d) { d.write("save.json", trailingComma); },
         "save.json: not read: the file (not JSON); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, trailingComma); }},
        {"truncated", [&](TempDir& d) { d.write("save.json", truncated); },
         "save.json: not read: the file (not JSON); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, truncated); }},
        {"empty", [&](TempDir& d) { d.write("save.json", ""); },
         "save.json: not read: the file (not JSON); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, ""); }},
        {"one bad UTF-8 byte", [&](TempDir& d) { d.write("save.json", badByte); },
         "save.json: not read: the file (not JSON); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, badByte); }},
        {"nested 100,000 deep", [&](TempDir& d) { d.write("save.json", deep); },
         "save.json: not read: the file (nested deeper than 32); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, deep); }},
        {"5 MiB", [&](TempDir& d) { d.write("save.json", large); },
         "save.json: not read: the file (larger than 4194304 bytes); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, large); }},
        {"3 MiB of empty objects", [&](TempDir& d) { d.write("save.json", manyValues); },
         "save.json: not read: the file (more than 200000 values); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, manyValues); }},
        {"an array", [&](TempDir& d) { d.write("save.json", "[1, 2]"); },
         "save.json: not read: the file (not a JSON object); moved to save.json.bad",
         [&](StartUp& r) { moved_aside_with_defaults(r, "[1, 2]"); }},
        {"an earlier file already kept aside",
         [&](TempDir& d) {
             // With save.json.bad already taken, the next damaged file must go to save.json.bad2;
             // a rename onto the first name would destroy the earlier copy.
             d.write("save.json.bad", "the first damage");
             d.write("save.json", trailingComma);
         },
         "save.json: not read: the file (not JSON); moved to save.json.bad2",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("save.json.bad"), "the first damage");
             moved_aside_with_defaults(r, trailingComma, "save.json.bad2");
         }},
        {"without read permission", [&](TempDir& d) { d.write("save.json", goodSettings); },
         "save.json: not read: the file (could not be opened: Permission denied); left as it is and not written in "
         "this run",
         [&](StartUp& r) {
             // A file that cannot be opened may be perfectly good, so it is neither moved nor
             // replaced, although the game itself runs on the defaults.
             EXPECT_EQ(r.dir.bytes("save.json"), goodSettings);
             EXPECT_FALSE(r.scenario.files().exists("save.json.bad"));
             EXPECT_EQ(global.currentTheme, "Default");
         },
         "save.json"},
        {"a dangling link", [&](TempDir& d) { std::filesystem::create_symlink(d / "cloud/save.json", d / "save.json"); },
         "save.json: not read: the file (could not be opened: a link to nothing); left as it is and not written in "
         "this run",
         [&](StartUp& r) {
             // The link's target may only be absent for the moment, so the link must survive, and
             // the game must not create the "cloud" folder in order to write through it.
             EXPECT_TRUE(std::filesystem::is_symlink(r.dir / "save.json"));
             EXPECT_FALSE(std::filesystem::exists(r.dir / "cloud"));
         }},
        {"a FIFO", [&](TempDir& d) { ASSERT_EQ(::mkfifo((d / "save.json").c_str(), 0644), 0); },
         "save.json: not read: the file (not a regular file); moved to save.json.bad",
         [&](StartUp& r) {
             // A blocking open of a FIFO that has no writer waits without end, so getting here
             // also shows that start-up did not hang. The FIFO itself is moved, which frees the
             // name for a regular file.
             EXPECT_TRUE(std::filesystem::is_fifo(r.dir / "save.json.bad"));
             EXPECT_TRUE(json::accept(r.dir.bytes("save.json")));
         }},
        {"a directory",
         [&](TempDir& d) {
             // The file inside makes the directory non-empty, so the check can tell whether it was
             // moved whole or replaced.
             std::filesystem::create_directory(d / "save.json");
             d.write("save.json/inside", "kept");
         },
         "save.json: not read: the file (a directory); moved to save.json.bad",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("save.json.bad/inside"), "kept");
             EXPECT_TRUE(json::accept(r.dir.bytes("save.json")));
         }},
        {"a record that is no time among good ones", [&](TempDir& d) { d.write("save.json", someBadRecords); },
         "save.json: ignored 1 highscores entries; moved to save.json.bad",
         [&](StartUp& r) {
             // The fresh save.json holds the good record alone, so the moved file is the one place
             // where the entry "8x8 10*" survives.
             EXPECT_EQ(r.dir.bytes("save.json.bad"), someBadRecords);
             EXPECT_EQ(global.highScores, (std::map<std::string, double>{{"7x10 10*", 65.25}}));
             EXPECT_EQ(json::parse(r.dir.bytes("save.json"))["highscores"], json({{"7x10 10*", 65.25}}));
         }},
        {"values the game cannot play", [&](TempDir& d) { d.write("save.json", outOfRange); },
         "save.json: took grid_size mines 16000000 as 80, window_size width 8192 as 1366, "
         "window_size height 8192 as 768",
         [&](StartUp& r) {
             // A 9 x 9 board has 81 cells, and 16000000 mines are cut to 80, which leaves one cell
             // without a mine.
             EXPECT_EQ(global.mineCount, 80);
             EXPECT_EQ(global.windowWidth, 1366);
             // The replaced values are also written back, so the next start would find numbers
             // already in range.
             const json written = json::parse(r.dir.bytes("save.json"));
             EXPECT_EQ(written["grid_size"]["mines"], 80);
             EXPECT_EQ(written["window_size"]["width"], 1366);
             EXPECT_FALSE(r.scenario.files().exists("save.json.bad")) << "a clamped value is no damage";
         }},
        {"a damaged saved game",
         [&](TempDir& d) {
             // Good settings lie beside the damaged game to show that each file is judged by
             // itself: the theme below is still "Night".
             d.write("save.json", goodSettings);
             d.write("game.json", badGame);
         },
         "game.json: not read: the file (not JSON); moved to game.json.bad",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("game.json.bad"), badGame);
             EXPECT_EQ(global.saveExists, 0);
             EXPECT_EQ(global.currentTheme, "Night");
             // firstPress at 1 means a fresh board, so nothing of the damaged game was taken over.
             EXPECT_EQ(r.scenario.find<oGridControl>().firstPress, 1);
         }},
        {"a saved game without read permission",
         [&](TempDir& d) { d.write("game.json", R"({"save_version": 0})"); },
         "game.json: not read: the file (could not be opened: Permission denied); left as it is and not written in "
         "this run",
         [&](StartUp& r) {
             // A new game is played and saved: the file it cannot read stays as it was.
             oGridControl& g = r.scenario.find<oGridControl>();
             // The scenario's board needs enabled set before the press; the first uncover then
             // turns the fresh board into a game that can be saved.
             g.enabled = 1;
             scr_execute_clear(g, 3, 5, 0);
             // Without a game in progress the save below could leave the file alone for another
             // reason, and the comparison would prove nothing.
             ASSERT_TRUE(game_in_progress(g));
             scr_save_game();
             EXPECT_EQ(r.dir.bytes("game.json"), R"({"save_version": 0})");
         },
         "game.json"},
        {"a legacy game", [&](TempDir& d) { d.write("save.sav", legacyGame); }, "",
         [&](StartUp& r) {
             // The legacy file goes once its game is in game.json; the time 42.5 is one of the
             // text's own lines, so the game was carried over and not started anew.
             EXPECT_FALSE(r.scenario.files().exists("save.sav"));
             const json saved = json::parse(r.dir.bytes("game.json"));
             EXPECT_EQ(saved["grid"]["width"], 3);
             EXPECT_EQ(saved["time"], 42.5);
         }},
        {"a legacy game whose game.json cannot be written", [&](TempDir& d) { d.write("save.sav", legacyGame); },
         "Could not write game.json: renaming: Input/output error (the old file is kept)\n"
         "save.sav is kept until its game is saved in game.json",
         [&](StartUp& r) {
             // The rename onto game.json failed, so save.sav is still the one copy of this game on
             // the disk and must not be deleted.
             EXPECT_EQ(r.dir.bytes("save.sav"), legacyGame);
             EXPECT_EQ(r.scenario.find<oGridControl>().gridWidth, 3) << "the legacy game is played";
             // Once a later save gets through, the legacy file goes.
             r.calls.failRenameTo.clear();
             scr_save_game();
             EXPECT_FALSE(r.scenario.files().exists("save.sav"));
             // The saved width must be the legacy board's 3; the deletion of save.sav alone would
             // not show that its game had arrived.
             EXPECT_EQ(json::parse(r.dir.bytes("game.json"))["grid"]["width"], 3);
         },
         nullptr, "game.json"},
        {"a legacy game beside a newer game.json",
         [&](TempDir& d) {
             // The boards differ in width, 3 in the legacy game and 4 in the newer one, so the
             // checks can tell which of them is being played.
             d.write("save.sav", legacyGame);
             d.write("game.json", newerGame);
         },
         "game.json: not read: the file (replaced by the game of save.sav); moved to game.json.bad",
         [&](StartUp& r) {
             // The legacy game wins, but the game it replaces is moved aside first and so is not
             // lost.
             EXPECT_EQ(r.dir.bytes("game.json.bad"), newerGame);
             EXPECT_FALSE(r.scenario.files().exists("save.sav"));
             EXPECT_EQ(json::parse(r.dir.bytes("game.json"))["grid"]["width"], 3) << "the legacy game goes on";
         }},
        {"a legacy game beside a game.json in a directory's place",
         [&](TempDir& d) {
             d.write("save.sav", legacyGame);
             std::filesystem::create_directory(d / "game.json");
             // A rename cannot put a file in the place of a directory, so the directory has to be
             // out of the way before the legacy game is saved under that name.
             d.write("game.json/inside", "kept");
         },
         "game.json: not read: the file (replaced by the game of save.sav); moved to game.json.bad",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("game.json.bad/inside"), "kept");
             EXPECT_FALSE(r.scenario.files().exists("save.sav"));
             EXPECT_EQ(json::parse(r.dir.bytes("game.json"))["grid"]["width"], 3);
         }},
        {"a legacy game with nothing left to uncover", [&](TempDir& d) { d.write("save.sav", legacyCleared); },
         "save.sav: not read: the file (nothing left to uncover)",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("save.sav"), legacyCleared) << "kept as every legacy file it cannot take";
             // The four safe cells of this 3 x 2 board are uncovered already. Resuming it would
             // leave no move to make, so a fresh board is offered and no record is entered.
             EXPECT_EQ(r.scenario.find<oGridControl>().firstPress, 1);
             EXPECT_TRUE(global.highScores.empty());
         }},
        {"a saved game with nothing left to uncover", [&](TempDir& d) { d.write("game.json", allClearedMines); },
         "game.json: not read: the file (nothing left to uncover); moved to game.json.bad",
         [&](StartUp& r) {
             // The grid needs 81 bits: thirteen "/" give 78 ones and the "4" (111000) the last
             // three, so the mines and the uncovered cells are both the whole board.
             EXPECT_EQ(r.dir.bytes("game.json.bad"), allClearedMines);
             EXPECT_FALSE(r.scenario.files().exists("game.json"));
             EXPECT_EQ(global.saveExists, 0);
             const oGridControl& g = r.scenario.find<oGridControl>();
             EXPECT_EQ(g.firstPress, 1) << "a fresh board waits for its first press";
             // A board with nothing left to clear would count as won in its first step; 60 frames
             // have run by now, so such a win would show here and in the highscores below.
             EXPECT_EQ(g.won, 0);
             EXPECT_TRUE(global.highScores.empty());
             EXPECT_EQ(json::parse(r.dir.bytes("save.json"))["highscores"], json::object());
         }},
        {"a saved game of an imported board, its mark damaged", [&](TempDir& d) { d.write("game.json", markDamaged); },
         "game.json: ignored grid imported",
         [&](StartUp& r) {
             EXPECT_EQ(r.scenario.find<oGridControl>().importedBoard, 1) << "a record needs the proof";
             // The mark is the sole value that was ignored; the game goes on from the file, which
             // is neither moved nor rewritten by the start-up.
             EXPECT_EQ(r.dir.bytes("game.json"), markDamaged);
         }},
        {"highscores of another type", [&](TempDir& d) { d.write("save.json", scoresAsList); },
         "save.json: ignored highscores; moved to save.json.bad",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("save.json.bad"), scoresAsList);
             // The fresh file must hold an empty object and not the list it was given, so the next
             // start finds nothing left to report.
             EXPECT_EQ(json::parse(r.dir.bytes("save.json"))["highscores"], json::object());
         }},
        {"highscores given twice, the later no object", [&](TempDir& d) { d.write("save.json", scoresTwice); },
         "save.json: ignored the earlier values of repeated keys (highscores), highscores; moved to save.json.bad",
         [&](StartUp& r) {
             // Two things are ignored and both stand in the one line: the earlier object because
             // its key is repeated, and then the 7 because it is no object. The record 12.5
             // survives only in the moved file.
             EXPECT_EQ(r.dir.bytes("save.json.bad"), scoresTwice);
             EXPECT_EQ(json::parse(r.dir.bytes("save.json"))["theme"], "Night") << "what was taken stays";
         }},
        {"a setting of another type", [&](TempDir& d) { d.write("save.json", volumeText); },
         "save.json: ignored volume; moved to save.json.bad",
         [&](StartUp& r) {
             EXPECT_EQ(r.dir.bytes("save.json.bad"), volumeText);
             // The bad volume must not take the valid record down with it.
             EXPECT_EQ(global.highScores, (std::map<std::string, double>{{"7x10 10*", 65.25}}));
         }},
        {"a board of one cell", [&](TempDir& d) { d.write("save.json", oneCell); },
         "save.json: took grid_size width -5 as 1, grid_size height -9 as 1, grid_size 1 x 1 as 7 x 10 with 10 mines "
         "(no room for a mine beside the first press)",
         [&](StartUp& r) {
             // -5 x -9 becomes 1 x 1, which cannot hold a mine beside the first press, so the
             // whole board is replaced by 7 x 10 with 10 mines. Only the product is checked here,
             // and it holds whichever way round the sides are.
             EXPECT_EQ(global.gridWidth * global.gridHeight, 70);
             EXPECT_EQ(global.mineCount, 10);
             EXPECT_EQ(json::parse(r.dir.bytes("save.json"))["grid_size"]["mines"], 10);
             EXPECT_FALSE(r.scenario.files().exists("save.json.bad")) << "a clamped value is no damage";
         }},
        {"settings linked from a folder of their own",
         [&](TempDir& d) {
             std::filesystem::create_directory(d / "dotfiles");
             d.write("dotfiles/vornisk.json", goodSettings);
             // Owner-only permissions, so that a replacement file created with wider default
             // rights would show in the check.
             std::filesystem::permissions(d / "dotfiles/vornisk.json", std::filesystem::perms::owner_read |
                                                                          std::filesystem::perms::owner_write);
             // The target is relative and is resolved from the folder of the link, not from the
             // working directory of the process.
             std::filesystem::create_symlink("dotfiles/vornisk.json", d / "save.json");
         },
         "",
         [&](StartUp& r) {
             // The write went through the link: the link stays, its file holds the new text,
             // still private, and no temporary file is left on either side.
             ASSERT_TRUE(std::filesystem::is_symlink(r.dir / "save.json"));
             const json written = json::parse(r.dir.bytes("dotfiles/vornisk.json"));
             EXPECT_EQ(written["theme"], "Night");
             EXPECT_TRUE(written.contains("window_size")) << "written since start-up";
             EXPECT_EQ(std::filesystem::status(r.dir / "dotfiles/vornisk.json").permissions() &
                           std::filesystem::perms::all,
                       std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
             // The entries must be just these two: a temporary file or a save.json.bad would
             // appear here as a third.
             EXPECT_EQ(r.dir.entries(), (std::set<std::string>{"dotfiles", "save.json"}));
             EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.dir / "dotfiles"),
                                     std::filesystem::directory_iterator()),
                       1);
         }},
        {"a saved game linked from a folder of its own",
         [&](TempDir& d) {
             std::filesystem::create_directory(d / "sync");
             d.write("sync/game.json", newerGame);
             // An absolute target this time, so both kinds of link are covered between this case
             // and the one before.
             std::filesystem::create_symlink(d / "sync/game.json", d / "game.json");
         },
         "",
         [&](StartUp& r) {
             oGridControl& g = r.scenario.find<oGridControl>();
             ASSERT_EQ(g.gridWidth, 4) << "the linked game resumes";
             // (3, 0) is a covered safe cell in the saved game, so uncovering it changes exactly
             // one bit of the grid that is written.
             scr_execute_clear(g, 3, 0, 0);
             scr_save_game();
             // The folder is read here behind the files' back: their writer thread ends first.
             r.scenario.files().finish_writes();
             EXPECT_TRUE(std::filesystem::is_symlink(r.dir / "game.json"));
             // Cells count down the columns, so (3, 0) on a board 2 high is bit 3 * 2 + 0 = 6.
             // With bit 1 for (0, 1) the byte becomes 0x42, which is "Qg==". The old text "QA=="
             // would mean that the save did not reach the linked file.
             EXPECT_EQ(json::parse(r.dir.bytes("sync/game.json"))["grid"]["cleared"], "Qg==") << "(3, 0) uncovered";
         }},
        {"a legacy file of 32 MiB of line ends",
         [&](TempDir& d) { d.write("save.sav", std::string(32u << 20, '\n')); },
         "save.sav: not read: the file (line 2 holds no number)",
         [&](StartUp& r) { EXPECT_EQ(std::filesystem::file_size(r.dir / "save.sav"), 32u << 20); }},
        {"a legacy file of 10 MB of 0 lines",
         [&](TempDir& d) {
             // Five million lines that are all valid numbers, so the refusal comes from a width of
             // 0 and not from a line that cannot be read.
             std::string zeros;
             while (zeros.size() < 10'000'000) {
                 zeros += "0\n";
             }
             d.write("save.sav", zeros);
         },
         "save.sav: not read: the file (no usable board width)", [&](StartUp&) {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a folder of its own, filled before the game starts, because the files
        // are read during start-up.
        TempDir dir("hostile");
        c.setup(dir);
        DiskFiles disk(dir.path.string());
        test::FailingCalls calls;
        // The path must be the full one inside this case's folder, since the folder differs from
        // case to case.
        if (c.denied != nullptr) {
            calls.deniedPath = (dir / c.denied).string();
        }
        if (c.unwritable != nullptr) {
            calls.failRenameTo = (dir / c.unwritable).string();
        }
        // Set before the scenario is created, so that the very first reads and writes already meet
        // the failing calls.
        disk.set_system_calls(&calls);
        // Created before the scenario as well, or the lines logged while it starts would be
        // missed.
        test::LogLines log;
        test::ScenarioOptions options;
        options.disk = &disk;
        test::Scenario scenario(options);
        // The window watch writes the settings soon after every start on desktop. The folder and
        // the log are looked at behind the files' back: their writer has written what it was
        // handed first.
        scenario.run_frames(60);
        disk.finish_writes();
        StartUp run{dir, scenario, calls, {}};
        // Keeps the lines that begin with one of the game's file names or with a failed write;
        // "save." covers both save.json and save.sav. Other lines of the log do not count against
        // a case.
        for (const std::string& line : log.lines) {
            if (line.starts_with("save.") || line.starts_with("game.") || line.starts_with("Could not")) {
                run.lines.push_back(line);
            }
        }
        std::vector<std::string> expected;
        // Splits the expected text at line ends. "ab\ncd" gives "ab" with at = 3, then the search
        // finds nothing, min yields the size 5, "cd" is added and at = 6 ends the loop. An empty
        // text never enters it and expects no lines.
        for (std::size_t at = 0; at < c.line.size();) {
            const std::size_t end = std::min(c.line.find('\n', at), c.line.size());
            expected.push_back(c.line.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_EQ(run.lines, expected);
        // An ASSERT that fails inside a check returns from that lambda only, so the remaining
        // cases still run.
        c.check(run);
    }
}

// The same damage in stats.json: each kept aside (or left alone) with one line, the statistics
// starting empty, and the next game's count written to a fresh file, never over the player's.
TEST(HostileFiles, DamagedStatisticsAreKeptAsideAndTheNextGameCountsInAFreshFile)
{
    // The numbers agree with each other: two wins with two times, 30.5 + 39.5 = 70 as their sum,
    // and a streak no longer than the best one. The texts below each spoil one thing in this
    // entry.
    const std::string goodEntry = R"({"width": 7, "height": 10, "mines": 10, "no_guess": false, "won": 2, "lost": 1,
        "abandoned": 0, "streak": 1, "best_streak": 1, "timed_wins": 2, "best_time": 30.5, "win_time_sum": 70,
        "win_times": [30.5, 39.5], "best_bv_per_s": 1, "bv_per_s_sum": 1.8, "bv_per_s_wins": 2, "bv_sum": 90,
        "press_sum": 120, "win_bv_sum": 60, "win_press_sum": 80, "recent": [{"result": "won", "time": 30.5}],
        "last_played": 3})";
    const std::string good = R"({"stats_version": 1, "boards": [)" + goodEntry + "]}";
    std::string badCount = goodEntry;
    // 8 is the length of the text "won": 2 with its quotes. The count becomes the string "2",
    // which looks right but has the wrong type.
    badCount.replace(badCount.find("\"won\": 2"), 8, "\"won\": \"2\"");
    std::string otherBoard = goodEntry;
    // A different mine count makes this a board of its own; otherwise the pair below would also be
    // a board given twice.
    otherBoard.replace(otherBoard.find("\"mines\": 10"), 11, "\"mines\": 11");
    // The good entry comes first, so the bad one is reported as board 2.
    const std::string oneBadEntry = R"({"boards": [)" + otherBoard + "," + badCount + "]}";
    const std::string twice = R"({"boards": [)" + goodEntry + "," + goodEntry + "]}";
    std::string streakAboveWins = goodEntry;
    // The opening quote in the search keeps it from matching "best_streak". A streak of 9 with
    // only 2 wins cannot be true, though each number by itself is valid.
    streakAboveWins.replace(streakAboveWins.find("\"streak\": 1"), 11, "\"streak\": 9");
    const std::string disagreeing = R"({"boards": [)" + streakAboveWins + "]}";
    const std::string large = "{\"x\": \"" + std::string(5u << 20, 'a') + "\"}";

    struct StatsCase {
        const char* name;
        std::function<void(TempDir&)> setup;
        std::string line;
        std::string aside;  // what stats.json.bad holds; empty: no file kept aside
        // Compared with the boards in memory after start-up, so it shows how much of a damaged
        // file was still used.
        long long boardsKept;  // the boards taken before the new game's count
        const char* denied = nullptr;
    };
    const StatsCase cases[] = {
        {"good statistics", [&](TempDir& d) { d.write("stats.json", good); }, "", "", 1},
        {"truncated", [&](TempDir& d) { d.write("stats.json", good.substr(0, 40)); },
         "stats.json: not read: the file (not JSON); moved to stats.json.bad", good.substr(0, 40), 0},
        {"empty", [&](TempDir& d) { d.write("stats.json", ""); },
         "stats.json: not read: the file (not JSON); moved to stats.json.bad", "", 0},
        {"nested deeper than 8", [&](TempDir& d) { d.write("stats.json", nested(9)); },
         "stats.json: not read: the file (nested deeper than 8); moved to stats.json.bad", nested(9), 0},
        {"5 MiB", [&](TempDir& d) { d.write("stats.json", large); },
         "stats.json: not read: the file (larger than 4194304 bytes); moved to stats.json.bad", large, 0},
        {"an array", [&](TempDir& d) { d.write("stats.json", "[1, 2]"); },
         "stats.json: not read: the file (not a JSON object); moved to stats.json.bad", "[1, 2]", 0},
        {"no boards", [&](TempDir& d) { d.write("stats.json", R"({"boards": 7})"); },
         "stats.json: not read: the file (no boards); moved to stats.json.bad", R"({"boards": 7})", 0},
        {"a count that is no number beside a good board", [&](TempDir& d) { d.write("stats.json", oneBadEntry); },
         "stats.json: ignored board 2 (won); moved to stats.json.bad", oneBadEntry, 1},
        {"a board given twice", [&](TempDir& d) { d.write("stats.json", twice); },
         "stats.json: ignored board 7x10 10* (given twice); moved to stats.json.bad", twice, 1},
        {"counts that do not agree", [&](TempDir& d) { d.write("stats.json", disagreeing); },
         "stats.json: ignored board 1 (counts (they do not agree)); moved to stats.json.bad", disagreeing, 0},
        {"a directory",
         [&](TempDir& d) {
             std::filesystem::create_directory(d / "stats.json");
             d.write("stats.json/inside", "kept");
         },
         "stats.json: not read: the file (a directory); moved to stats.json.bad", "", 0},
        {"without read permission", [&](TempDir& d) { d.write("stats.json", good); },
         "stats.json: not read: the file (could not be opened: Permission denied); left as it is and not written in "
         "this run",
         "", 0, "stats.json"},
    };
    for (const StatsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("hostile-stats");
        c.setup(dir);
        DiskFiles disk(dir.path.string());
        test::FailingCalls calls;
        if (c.denied != nullptr) {
            calls.deniedPath = (dir / c.denied).string();
        }
        disk.set_system_calls(&calls);
        test::LogLines log;
        test::ScenarioOptions options;
        options.disk = &disk;
        // The statistics are read while the scenario is being created, so the log and the boards
        // can be looked at before a single frame runs.
        test::Scenario scenario(options);
        std::vector<std::string> lines;
        for (const std::string& line : log.lines) {
            if (line.starts_with("stats.")) {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        EXPECT_EQ(static_cast<long long>(game_stats().boards.size()), c.boardsKept);
        // For a directory there are no bytes to compare; the file inside it is looked at further
        // down.
        if (!c.aside.empty()) {
            EXPECT_EQ(dir.bytes("stats.json.bad"), c.aside);
        }

        // A game lost on the board of the settings (7 x 10, 10 mines) is counted and written.
        oGridControl& g = scenario.find<oGridControl>();
        g.enabled = 1;
        // The first uncover places the mines, so the search for one has to come after it.
        scr_execute_clear(g, 3, 5, 0);
        // Walks the board row by row: on 7 columns i = 23 is (2, 3). It uncovers the mines it
        // meets and stops as soon as the game is lost.
        for (int i = 0; i < g.gridWidth * g.gridHeight && g.lost == 0; ++i) {
            if (g.mineGrid.get(i % g.gridWidth, i / g.gridWidth) != 0) {
                scr_execute_clear(g, i % g.gridWidth, i / g.gridWidth, 0);
            }
        }
        // The frames let the loss be counted and handed to the writer; finish_writes then waits
        // for it, because the folder is read directly below.
        scenario.run_frames(2);
        disk.finish_writes();
        // Nothing is written in this case, so the checks on a fresh file do not apply to it.
        if (c.denied != nullptr) {
            EXPECT_EQ(dir.bytes("stats.json"), good) << "a file that could not be read is never replaced";
            continue;
        }
        if (std::string(c.name) == "a directory") {
            EXPECT_EQ(dir.bytes("stats.json.bad/inside"), "kept");
        }
        GameStats written;
        // Read back with the game's own reader, which shows that the file the game wrote is one it
        // accepts.
        ASSERT_TRUE(stats_read(dir.bytes("stats.json"), written).read);
        const BoardStats* board = written.find(stats_key(7, 10, 10, false));
        ASSERT_NE(board, nullptr);
        // The entry that was kept already had one loss, so the new one makes 2. With nothing kept
        // the count starts at 1, and also beside the bad count: the board kept there has 11 mines,
        // while this game was played with 10.
        EXPECT_EQ(board->lost, c.boardsKept > 0 && std::string(c.name) != "a count that is no number beside a good board" ? 2 : 1);
    }
}

} // namespace
} // namespace vornisk
