// Whole games played the black-box way: the game binary run headless with the scripts in
// tests/scripts, plus lines written by a driver that reads the dumps (where the mines lie,
// where the camera looks), checked through the dumps and the files the game leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

using nlohmann::json;

// Plays whole games through the game binary and checks the JSON dumps and data files each run
// leaves. A test that must win or lose on purpose runs the binary twice: a scout run plays the
// opening script and dumps the board, then cells_where picks cells from that dump and tap_cell
// turns them into pointer lines for the real run. This holds only while both runs share the same
// options and opening script, because mines and camera are taken from the scout. The resume test
// goes further and chains several runs over one data folder.
constexpr const char* desktop = "--headless --seed 7 --window 1366x768";
// Taps worked out from a dump made with this line must be played with this line too: the window
// size and profile change where the cells lie on the screen.
constexpr const char* phone = "--headless --seed 7 --profile android --window 1080x1920";

std::string script(const std::string& name)
{
    std::ifstream in(std::string(VORNISK_TEST_SOURCE_DIR) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    // A file that can't be opened also ends up as empty text, so this one check covers a wrong
    // name as well. It doesn't stop the test; the run goes on with an empty script and a failure
    // already noted.
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The reference points into the dump, so the dump has to outlive it. A const lookup in
// nlohmann::json doesn't add a missing key, so the dump must hold a grid object.
const json& board(const json& dump)
{
    return dump["objects"]["oGridControl"][0];
}

// Cell (x, y) of a grid dumped as rows of digits.
int cell(const json& dump, const char* grid, int x, int y)
{
    // The row comes first, so y indexes the array and x the string. Neither index is checked
    // against the board's size.
    return board(dump)[grid][static_cast<std::size_t>(y)].get<std::string>()[static_cast<std::size_t>(x)] - '0';
}

int count(const json& dump, const char* grid)
{
    int n = 0;
    for (const auto& row : board(dump)[grid]) {
        for (const char c : row.get<std::string>()) {
            // Any digit but 0 counts as one, so the result is a number of cells, not a sum of
            // their values.
            n += c != '0' ? 1 : 0;
        }
    }
    return n;
}

// Script lines that tap cell (x, y) where the dumped camera shows it, then wait.
std::string tap_cell(const json& dump, int x, int y, int wait)
{
    const json& cam = dump["objects"]["oCamera"][0];
    const double gw = dump["global"]["guiWidth"].get<double>();
    const double gh = dump["global"]["guiHeight"].get<double>();
    // Cells are 160 world units apart and the first is tapped at 100. Subtracting the camera's
    // corner and scaling by window over camera size gives pixels: cell 3 lies at 580, and with the
    // camera at 100, 1000 units wide on a 500 pixel window, it is tapped at 240. The camera must
    // stand as it did in the dump.
    const double px = (100 + 160.0 * x - cam["x"].get<double>()) * gw / cam["width"].get<double>();
    const double py = (100 + 160.0 * y - cam["y"].get<double>()) * gh / cam["height"].get<double>();
    char text[160];
    // The press is held for three frames. The resume test looks for the text "frames 3" to
    // lengthen that hold, so a change to this format has to be made there too.
    std::snprintf(text, sizeof text, "down 0 %.1f %.1f\nframes 3\nup 0 %.1f %.1f\nframes %d\n", px, py, px, py, wait);
    return text;
}

// The default of -1 lies outside any board, so a Cell that was never filled can't be taken for the
// corner cell.
struct Cell {
    int x = -1;
    int y = -1;
};

// With mine set, returns every mine, open or not; otherwise only safe cells that are still
// covered. The scan goes column by column, so front() has the lowest x and back() the highest,
// which lets a test take two different mines from the two ends.
std::vector<Cell> cells_where(const json& dump, bool mine)
{
    std::vector<Cell> cells;
    const int w = board(dump)["gridWidth"];
    const int h = board(dump)["gridHeight"];
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if ((cell(dump, "mineGrid", x, y) != 0) == mine && (mine || cell(dump, "clearedGrid", x, y) == 0)) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

bool has(const json& dump, const char* kind)
{
    // The kind is looked up only after contains has found it, as a const lookup needs the key to
    // exist. A kind listed with no objects counts as absent.
    return dump["objects"].contains(kind) && !dump["objects"][kind].empty();
}

TEST(ScreenScripts, FirstStartMainMenuPlayAndATapOpensARegion)
{
    const auto run = test::run_binary("first-game", desktop, script("first_game.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json menu = run.read_json("menu.json");
    ASSERT_TRUE(has(menu, "oMenuMain"));
    EXPECT_EQ(menu["objects"]["oMenuMain"][0]["presets"],
              json::array({"10x7 10*", "22x12 40*", "32x18 100*", "7x10 10*"}));
    // The board already exists behind the main menu but isn't in play yet; the dump after PLAY
    // shows the same field at 1.
    EXPECT_EQ(board(menu)["enabled"], 0);

    const json opened = run.read_json("opened.json");
    EXPECT_FALSE(has(opened, "oMenuMain"));
    EXPECT_EQ(board(opened)["enabled"], 1);
    EXPECT_EQ(board(opened)["firstPress"], 0);
    EXPECT_EQ(count(opened, "mineGrid"), 10);
    // The first press keeps a block around it free of mines, so at least its 3 x 3 opens.
    EXPECT_GE(count(opened, "clearedGrid"), 9);
    // A 7 x 10 board with 10 mines has 60 safe cells: if the first press opens 12, 48 are left to
    // clear.
    EXPECT_EQ(board(opened)["leftToClear"], 60 - count(opened, "clearedGrid"));
}

TEST(ScreenScripts, AWonGameMakesARecordAndAgainSweepsTheBoard)
{
    // The first run shows where the seeded game puts its mines; the second plays it out.
    const auto scout = test::run_binary("win-scout", desktop, script("first_game.txt"));
    ASSERT_EQ(scout.exitCode, 0) << scout.output;
    const json opened = scout.read_json("opened.json");
    std::string play = script("first_game.txt");
    // The list is fixed before the second run starts, so a tap may land on a cell that the region
    // of an earlier tap has already opened.
    for (const Cell& c : cells_where(opened, false)) {
        play += tap_cell(opened, c.x, c.y, 15);
    }
    // The win is handled half a second after the last safe cell.
    play += "frames 40\ndump won.json\n" + script("card_again.txt");
    const auto run = test::run_binary("win", desktop, play);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // If the mines lay elsewhere, the taps taken from the scout's dump could hit one, and the
    // failures further down would mislead.
    EXPECT_EQ(board(run.read_json("opened.json"))["mineGrid"], board(opened)["mineGrid"]) << "the same seeded board";

    const json won = run.read_json("won.json");
    EXPECT_EQ(board(won)["leftToClear"], 0);
    EXPECT_EQ(board(won)["lost"], 2) << "the win was handled";
    const double time = board(won)["gameplayTime"];

    const json card = run.read_json("card.json");
    ASSERT_TRUE(has(card, "oMenuGameEnd"));
    const json& c = card["objects"]["oMenuGameEnd"][0];
    EXPECT_EQ(c["nameLabel"], "You Got a New Record!");
    EXPECT_EQ(c["playButton"], "AGAIN");
    EXPECT_EQ(c["menuButton"], "MENU");
    EXPECT_EQ(c["newHighscoreValue"], time);
    // The label built below has no minutes, so the comparison only makes sense for a game shorter
    // than one minute.
    ASSERT_LT(time, 60);
    char text[32];
    // Hundredths are cut, not rounded: 12.345 gives 12 and 1234 % 100 = 34, so "12.34".
    std::snprintf(text, sizeof text, "%d.%02d", static_cast<int>(time), static_cast<int>(std::floor(time * 100)) % 100);
    EXPECT_EQ(c["scoreLabel"], text);

    const json save = run.read_json("data/save.json");
    ASSERT_TRUE(save.contains("highscores"));
    EXPECT_EQ(save["highscores"]["7x10 10*"], time);
    EXPECT_FALSE(std::filesystem::exists(run.folder / "data/game.json")) << "a finished game is not kept";
    // One game counted, won, its streak begun.
    const json stats = run.read_json("data/stats.json");
    ASSERT_EQ(stats["boards"].size(), 1u);
    EXPECT_EQ(stats["boards"][0]["won"], 1);
    EXPECT_EQ(stats["boards"][0]["lost"], 0);
    EXPECT_EQ(stats["boards"][0]["streak"], 1);
    EXPECT_EQ(stats["boards"][0]["best_time"], time);

    const json again = run.read_json("again.json");
    EXPECT_FALSE(has(again, "oMenuGameEnd")) << "the card has slid out";
    EXPECT_EQ(board(again)["resetting"], 1);
    EXPECT_EQ(board(again)["locked"], 1);
    // On the won board 60 open cells and 10 mines add up to 70, so a smaller sum shows that the
    // sweep has begun to empty the grids.
    EXPECT_EQ(count(again, "clearedGrid") + count(again, "mineGrid") < 70, true) << "the ripple sweeps the board";
}

TEST(ScreenScripts, AnImportWhileTheWinSettlesIsRefusedAndTheCardStillComes)
{
    const auto scout = test::run_binary("import-scout", desktop, script("first_game.txt"));
    ASSERT_EQ(scout.exitCode, 0) << scout.output;
    const json opened = scout.read_json("opened.json");
    const std::vector<Cell> safe = cells_where(opened, false);
    ASSERT_FALSE(safe.empty());
    std::string play = script("first_game.txt");
    for (std::size_t i = 0; i < safe.size(); ++i) {
        // The last tap is followed by one frame instead of 15, so the import script starts before
        // the win has settled. Comparing i + 1 with the size singles out that last tap.
        play += tap_cell(opened, safe[i].x, safe[i].y, i + 1 < safe.size() ? 15 : 1);
    }
    const auto run = test::run_binary("import-win", desktop, play + script("import_while_winning.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json importing = run.read_json("importing.json");
    // This guards the test's own timing: if the win had already been handled, the refusal below
    // would not be tested at all.
    ASSERT_EQ(board(importing)["won"], 1) << "the import came while the win settled";
    EXPECT_EQ(board(importing)["gridWidth"], 7) << "the board was kept";
    EXPECT_NE(run.output.find("Import ignored: a game is being won"), std::string::npos) << run.output;
    const json card = run.read_json("card.json");
    ASSERT_TRUE(has(card, "oMenuGameEnd"));
    EXPECT_EQ(card["objects"]["oMenuGameEnd"][0]["nameLabel"], "You Got a New Record!");
}

TEST(ScreenScripts, ALostGameSaysSoAndRetryStartsOver)
{
    const auto scout = test::run_binary("loss-scout", desktop, script("first_game.txt"));
    ASSERT_EQ(scout.exitCode, 0) << scout.output;
    const json opened = scout.read_json("opened.json");
    // front() needs at least one mine in the scout's dump. The mine is tapped after the same
    // opening script, so it is still covered then.
    const Cell mine = cells_where(opened, true).front();
    const auto run = test::run_binary("loss", desktop,
                                      script("first_game.txt") + tap_cell(opened, mine.x, mine.y, 1) + script("card_retry.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json card = run.read_json("card.json");
    ASSERT_TRUE(has(card, "oMenuGameEnd"));
    EXPECT_EQ(card["objects"]["oMenuGameEnd"][0]["nameLabel"], "You Lost");
    EXPECT_EQ(card["objects"]["oMenuGameEnd"][0]["playButton"], "RETRY");
    EXPECT_EQ(board(card)["locked"], 2);
    // A loss leaves the settings file with an empty record table, not with the table missing.
    EXPECT_EQ(run.read_json("data/save.json")["highscores"], json::object());
    const json stats = run.read_json("data/stats.json");
    ASSERT_EQ(stats["boards"].size(), 1u);
    EXPECT_EQ(stats["boards"][0]["lost"], 1);
    EXPECT_EQ(stats["boards"][0]["won"], 0);

    const json retry = run.read_json("retry.json");
    EXPECT_FALSE(has(retry, "oMenuGameEnd"));
    EXPECT_FALSE(has(retry, "oMenuMain"));
    EXPECT_EQ(board(retry)["resetting"], 1);
    EXPECT_EQ(board(retry)["locked"], 1);
}

TEST(ScreenScripts, TheBackKeyOnTheMainMenuQuits)
{
    for (const char* arguments : {desktop, phone}) {
        SCOPED_TRACE(arguments);
        const auto run = test::run_binary("back-quits", arguments, script("back_quits.txt"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(has(run.read_json("menu.json"), "oMenuMain"));
        // The script's dump after the back key would have written this file, so its absence shows
        // that the key itself ended the run.
        EXPECT_FALSE(std::filesystem::exists(run.folder / "after.json")) << "the script ran on after the back key";
    }
}

TEST(ScreenScripts, OnAPhoneTheBackKeyLeavesTheCardForTheMainMenu)
{
    const auto scout = test::run_binary("phone-scout", phone, script("phone_first_game.txt"));
    ASSERT_EQ(scout.exitCode, 0) << scout.output;
    const json opened = scout.read_json("opened.json");
    const Cell mine = cells_where(opened, true).front();
    const auto run = test::run_binary(
        "phone-back", phone, script("phone_first_game.txt") + tap_cell(opened, mine.x, mine.y, 1) + script("phone_card_back.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Two dumps follow the back key: this one catches the main menu while the board is still being
    // put away, the next one shows the menu fully faded in and the card gone.
    const json leaving = run.read_json("leaving.json");
    ASSERT_TRUE(has(leaving, "oMenuMain"));
    EXPECT_EQ(leaving["objects"]["oMenuMain"][0]["rebootGrid"], 1);
    EXPECT_EQ(board(leaving)["hideOnReset"], 1);
    const json menu = run.read_json("menu.json");
    EXPECT_FALSE(has(menu, "oMenuGameEnd"));
    EXPECT_TRUE(has(menu, "oMenuMain"));
    EXPECT_EQ(menu["objects"]["oMenuMain"][0]["alpha"], 1);
    EXPECT_EQ(board(menu)["enabled"], 0);
}

TEST(ScreenScripts, QuitMidGameAndStartAgainResumesTheSameBoardFlagsAndTimeAsOneGame)
{
    // All runs of this test use one folder name. The later ones pass false as the last argument to
    // keep the data folder, which is how the saved game reaches them.
    const auto scout = test::run_binary("resume", desktop, script("first_game.txt"));
    ASSERT_EQ(scout.exitCode, 0) << scout.output;
    const json opened = scout.read_json("opened.json");
    // A long press flags a mine; then the window is closed mid-game.
    const Cell mine = cells_where(opened, true).front();
    std::string play = tap_cell(opened, mine.x, mine.y, 0);
    // Replaces the 8 characters of the first "frames 3", the hold between down and up, so the
    // press lasts 40 frames and flags the cell instead of opening it. The wait after the release
    // is left alone.
    play.replace(play.find("frames 3"), 8, "frames 40");
    const auto first = test::run_binary("resume", desktop, script("first_game.txt") + play + "frames 30\ndump before.json\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const json before = first.read_json("before.json");
    ASSERT_EQ(cell(before, "flagGrid", mine.x, mine.y), 1);
    ASSERT_TRUE(std::filesystem::exists(first.folder / "data/game.json"));

    // No opening script is played here: the saved game has to come up by itself, without a press
    // on PLAY.
    const auto second = test::run_binary("resume", desktop, "frames 13\ndump after.json\n", false);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const json after = second.read_json("after.json");
    EXPECT_FALSE(has(after, "oMenuMain")) << "the main menu gives way to the saved game";
    EXPECT_EQ(board(after)["enabled"], 1);
    for (const char* grid : {"mineGrid", "clearedGrid", "flagGrid"}) {
        EXPECT_EQ(board(after)[grid], board(before)[grid]) << grid;
    }
    // Two frames of the main scene have run since the start.
    const double t0 = board(before)["gameplayTime"];
    const double t1 = board(after)["gameplayTime"];
    EXPECT_GE(t1, t0);
    // The upper bound catches a clock that also counts loading time or the time between the runs.
    EXPECT_LT(t1, t0 + 0.1);
    // Nothing is counted while the game goes on over the runs...
    const auto stats = second.folder / "data/stats.json";
    EXPECT_TRUE(!std::filesystem::exists(stats) || second.read_json("data/stats.json")["boards"].empty());

    // ...and the resumed game, lost in a third run, is one game.
    const Cell other = cells_where(opened, true).back();
    // The first mine carries a flag by now, so the game has to be lost on a different one.
    ASSERT_FALSE(other.x == mine.x && other.y == mine.y);
    const auto third =
        test::run_binary("resume", desktop, "frames 13\n" + tap_cell(opened, other.x, other.y, 60) + "dump lost.json\n", false);
    ASSERT_EQ(third.exitCode, 0) << third.output;
    ASSERT_NE(board(third.read_json("lost.json"))["lost"], 0);
    const json counted = third.read_json("data/stats.json");
    ASSERT_EQ(counted["boards"].size(), 1u);
    EXPECT_EQ(counted["boards"][0]["lost"], 1);
    EXPECT_EQ(counted["boards"][0]["won"].get<int>() + counted["boards"][0]["abandoned"].get<int>(), 0);
}

} // namespace
} // namespace vornisk
