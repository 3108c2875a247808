// The saved game: bit packing, the written file, the reader's defaults and the files it rejects.
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include <functional>
#include <nlohmann/json.hpp>

#include "input/board_actions.hpp"
#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "persist/base64.hpp"
#include "persist/board_import.hpp"
#include "persist/save_points.hpp"
#include "persist/saved_game.hpp"
#include "screens/game_actions.hpp"
#include "support/disk_support.hpp"

namespace vornisk {
namespace {

using nlohmann::json;
using test::BoardGame;

// Looks the camera up anew on each call, so the reference belongs to the scene running at that
// moment. A BoardGame or Scenario has to be alive before the call, and the reference must not be
// kept past it.
oCamera& camera()
{
    oCamera* found = runtime().find<oCamera>();
    EXPECT_NE(found, nullptr);
    return *found;
}

// Cell (x, y) has the bit number n = x * height + y and lies in byte n / 8 under the mask 0x80 >>
// (n % 8). On a 7 x 10 board the cell (6, 9) is n = 69, so byte 8 and 0x80 >> 5 = 0x04. Swapping
// the axes or counting from the low bit changes the file format, and existing saves would come
// back with their cells in other places.
TEST(PackedGrid, CellsGoColumnByColumnFromTheHighBit)
{
    struct Case {
        int width, height, x, y;
        // Counted from the start of the packed grid, not of the buffer, which has one byte in
        // front of it.
        std::size_t byte;
        std::uint8_t value;
    };
    const Case cases[] = {
        {3, 3, 0, 0, 0, 0x80}, {3, 3, 1, 0, 0, 0x10}, {3, 3, 1, 1, 0, 0x08}, {3, 3, 2, 2, 1, 0x80},
        {7, 10, 0, 9, 1, 0x40}, {7, 10, 6, 9, 8, 0x04}, {1, 1, 0, 0, 0, 0x80}, {8, 1, 7, 0, 0, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        Grid<std::uint8_t> grid(c.width, c.height);
        grid.set(c.x, c.y, 1);
        std::vector<std::uint8_t> buffer{0xAB};
        buffer_write_bool_grid(buffer, grid, c.width, c.height);
        // Appended after what the buffer held.
        ASSERT_EQ(buffer.size(), 1 + packed_grid_bytes(c.width, c.height));
        EXPECT_EQ(buffer[0], 0xAB);
        for (std::size_t i = 1; i < buffer.size(); ++i) {
            // With a single cell set, exactly one packed byte may differ from zero; i - 1 takes
            // the leading 0xAB out of the count.
            EXPECT_EQ(buffer[i], i - 1 == c.byte ? c.value : 0) << "byte " << i - 1;
        }
        // Starts without a size, so the reader has to give the grid its dimensions as well as its
        // cells.
        Grid<std::uint8_t> back;
        ASSERT_TRUE(buffer_read_bool_grid(std::span(buffer).subspan(1), back, c.width, c.height));
        EXPECT_EQ(back.values(), grid.values());
    }
}

// The expected bytes are built here bit by bit from the plain formula, so the writer's faster
// paths are compared with code that shares nothing with them. The sizes include boards that fit
// the blocks and boards that leave a remainder: 129 x 17 is two blocks of 64 columns and one more,
// and two blocks of eight rows and one more.
TEST(PackedGrid, WideBoardsOfAnyHeightPackAsCellByCell)
{
    // Sixty-four columns and eight rows go at once where the board has them, a byte to a column
    // when the height is a multiple of eight; the rest one by one.
    for (const auto& [width, height] : {std::pair{8, 8}, {17, 13}, {16, 9}, {33, 1}, {9, 33}, {64, 64}, {2000, 3},
                                        {64, 7}, {130, 16}, {129, 17}, {200, 200}, {193, 1003}, {70, 528}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Grid<std::uint8_t> grid(width, height);
        std::vector<std::uint8_t> expected(packed_grid_bytes(width, height), 0);
        // A fixed seed gives the same cells on each run, so a failure can be repeated. The
        // multiplication below wraps around, which is defined for unsigned numbers.
        unsigned seed = 12345;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                // A 2 has a zero in its lowest bit, so a writer that copied that bit instead of
                // testing for nonzero would fail here.
                const auto value = static_cast<std::uint8_t>((seed >> 16) % 3); // 2 counts as set
                grid.set(x, y, value);
                const std::size_t n = static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
                if (value != 0) {
                    // On the 17 x 13 board the cell (2, 5) is n = 2 * 13 + 5 = 31, which is byte 3
                    // and 0x80 >> 7 = 0x01.
                    expected[n / 8] |= static_cast<std::uint8_t>(0x80u >> (n % 8));
                }
            }
        }
        std::vector<std::uint8_t> buffer;
        buffer_write_bool_grid(buffer, grid, width, height);
        EXPECT_EQ(buffer, expected);
    }
}

// Seventy cells need nine bytes, which have 72 bits. The last byte holds cells 64 to 69 in its six
// high bits and leaves two spare, so a full board ends in 0xFC and not 0xFF.
TEST(PackedGrid, UnusedLowBitsStayZeroAndShortInputIsRefused)
{
    Grid<std::uint8_t> full(7, 10);
    full.fill(1);
    std::vector<std::uint8_t> buffer;
    buffer_write_bool_grid(buffer, full, 7, 10);
    ASSERT_EQ(buffer.size(), 9u);
    EXPECT_EQ(buffer[7], 0xFF);
    EXPECT_EQ(buffer[8], 0xFC);

    Grid<std::uint8_t> kept(2, 2);
    kept.set(1, 1, 1);
    // Eight bytes carry 64 bits, six short of the 70 cells. The reader has to find this out before
    // it resizes or fills its target, which is why the 2 x 2 grid must come through with its size
    // and its set cell.
    buffer.resize(8);
    EXPECT_FALSE(buffer_read_bool_grid(buffer, kept, 7, 10));
    EXPECT_EQ(kept.width(), 2);
    EXPECT_EQ(kept.get(1, 1), 1);
}

// A 3 x 3 game in progress with mines on the diagonal, a flag on (0, 0), (2, 0) uncovered.
void set_diagonal_board(oGridControl& g)
{
    // The reset comes first so that nothing of an earlier board mixes with the three mines. Flags
    // and uncovered cells are left to the caller to set.
    scr_reset_grid(g);
    // A fresh board has firstPress 1; with 0 the mines count as already laid.
    g.firstPress = 0;
    for (int i = 0; i < 3; ++i) {
        g.mineGrid.set(i, i, 1);
    }
}

// On a 3 x 3 board the diagonal is the cells 0, 4 and 8, which pack to the bytes 0x88 0x80 and
// encode as "iIA=". The strings are written out rather than computed, so a change in packing or in
// Base64 shows up even if reader and writer change together.
TEST(SavedGameWrite, TheFileCarriesTheBoardAsPackedBase64AndTheView)
{
    BoardGame game(3, 3, 3);
    oGridControl& g = game.g();
    set_diagonal_board(g);
    g.gameplayTime = 65.25;
    camera().x = -12.5;
    camera().y = 40;
    // The file stores the zoom as the camera's width divided by internalWidth, so this width must
    // appear as 2.5.
    camera().width = 2.5 * global.internalWidth;

    // Nine cells take two bytes even with no cell set: "AAA=" is two zero bytes, not an empty
    // string.
    const json untouched = json::parse(scr_save_grid_text(g, &camera()));
    EXPECT_EQ(untouched["grid"]["mines"], "iIA=");
    EXPECT_EQ(untouched["grid"]["cleared"], "AAA=");
    EXPECT_EQ(untouched["grid"]["flags"], "AAA=");

    g.flagGrid.set(0, 0, 1);
    g.clearedGrid.set(2, 0, 1);
    // The flag on (0, 0) is cell 0, so 0x80 0x00 or "gAA=". The uncovered (2, 0) is cell 2 * 3 + 0
    // = 6, so 0x02 0x00 or "AgA=".
    const json expected = {
        {"save_version", 0},
        {"time", 65.25},
        {"grid",
         {{"width", 3}, {"height", 3}, {"mines_total", 3}, {"cleared", "AgA="}, {"flags", "gAA="}, {"mines", "iIA="},
          {"presses", 0}}},
        {"camera", {{"x", -12.5}, {"y", 40}, {"zoom", 2.5}}},
    };
    const std::string text = scr_save_grid_text(g, &camera());
    // Comparing parsed values leaves the order of the keys and the spacing free, and lets 40 match
    // 40.0.
    EXPECT_EQ(json::parse(text), expected);
    // Nothing before or after the object.
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
}

TEST(SavedGameWrite, OnlyAGameInProgressIsWrittenAndAWriteMarksTheSave)
{
    BoardGame game(12, 12, 20);
    oGridControl& g = game.g();
    Files& files = game.scenario->files();
    // Before the first clear there is no game worth resuming: the write is refused, and neither
    // the file nor the mark appears.
    EXPECT_FALSE(scr_save_grid(g));
    EXPECT_FALSE(files.exists("game.json"));
    EXPECT_EQ(global.saveExists, 0);

    // The first clear starts the game, and from here on a save is allowed.
    scr_execute_clear(g, 6, 6, 0);
    EXPECT_TRUE(scr_save_grid(g));
    EXPECT_EQ(global.saveExists, 1);
    const auto text = files.read("game.json");
    ASSERT_TRUE(text.has_value());
    // The function finds the camera for itself, so its file has to match the text made with the
    // camera passed in.
    EXPECT_EQ(*text, scr_save_grid_text(g, &camera()));

    // A lost game is over and must not be saved. The earlier file is removed first, so that a file
    // found afterwards could only come from this call.
    g.lost = 2;
    files.remove("game.json");
    scr_save_game();
    EXPECT_FALSE(files.exists("game.json"));
    EXPECT_EQ(save_calls().saveGame, 0);
}

TEST(SavedGameWrite, EachSaveCarriesItsOwnBoardWhateverTheSaveBeforeLeftInItsBuffers)
{
    // Saves reuse the buffers of the ones written before: a board with fewer flags, or of
    // another size, must not show anything of the earlier board.
    BoardGame game(16, 16, 30);
    oGridControl& g = game.g();
    Files& files = game.scenario->files();
    scr_execute_clear(g, 8, 8, 0);
    // Writes through the function under test and compares with the text made afresh from the same
    // state. The ASSERT leaves only the lambda, so the later boards are still tried after a
    // failure.
    const auto saved_as_taken = [&](const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(scr_save_grid(g));
        EXPECT_EQ(files.read("game.json"), scr_save_grid_text(g, &camera()));
    };
    // The order matters: a full flag grid comes first, so bits left over from it would show in the
    // empty one that follows.
    g.flagGrid.fill(1);
    saved_as_taken("every cell flagged");
    g.flagGrid.clear();
    saved_as_taken("no flag");
    // In the import text an n ends a row: four rows, the widest of four characters. The packed
    // grid shrinks from 32 bytes for 256 cells to 2 bytes for 16, so a buffer that kept its old
    // length would be noticed.
    ASSERT_TRUE(scr_external_import(g, "MF n   Fn## Mn  #M"));
    saved_as_taken("an imported 4 x 4 board");
    // Two rows of twenty make 40 cells or 5 bytes, so this time the buffers have to grow again.
    ASSERT_TRUE(scr_external_import(g, std::string(20, '#') + "n" + std::string(19, '#') + "M"));
    saved_as_taken("an imported 20 x 2 board");
}

TEST(SavedGameRoundTrip, BoardFlagsTimeAndCameraComeBackSettledWithoutAnimation)
{
    BoardGame game(12, 9, 18, 7);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 4, 0);
    // Uncovering spreads over several frames. Without the wait the snapshot below would be taken
    // in the middle of it.
    game.frames_until([&] { return g.toBeCleared.empty(); });
    int flagged = 0;
    for (int x = 0; x < 12 && flagged < 3; ++x) {
        for (int y = 0; y < 9 && flagged < 3; ++y) {
            // The first two flags go on covered mines and the third on a covered cell without one,
            // so the save holds a wrong flag too.
            if (!game.uncovered(x, y) && (flagged < 2) == game.mine(x, y)) {
                scr_execute_flag(g, x, y, 0);
                ++flagged;
            }
        }
    }
    game.frames(3);
    g.gameplayTime = 31.7;
    camera().x = 123.25;
    camera().y = -45.5;
    camera().width = 1.75 * global.internalWidth;
    const std::string text = scr_save_grid_text(g, &camera());
    const auto mines = g.mineGrid.values();
    const auto cleared = g.clearedGrid.values();
    const auto flags = g.flagGrid.values();
    // A flag counts whether or not there is a mine under it: 18 - 3 = 15.
    const double minesLeft = g.gridMines - 3;
    const int leftToClear = g.leftToClear;

    // Another board and view in between, as at a new start.
    global.gridWidth = 5;
    global.gridHeight = 5;
    // Plays a 5 x 5 board in between, so that the values checked below have to come from the text
    // and not from what was still in memory.
    scr_game_play(g, true, true);
    camera().x = 0;
    camera().width = 4 * global.internalWidth;

    const ReadResult result = scr_load_grid_text(text, g, &camera());
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.ignored.empty());
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(g.gridHeight, 9);
    EXPECT_EQ(g.gridMines, 18);
    // Derived from the loaded width of 12, not from the 5 in the settings; a field left at the old
    // size would not fit the board.
    EXPECT_EQ(g.fieldWidth, 12 * 160 + 50);
    EXPECT_EQ(g.mineGrid.values(), mines);
    EXPECT_EQ(g.clearedGrid.values(), cleared);
    EXPECT_EQ(g.flagGrid.values(), flags);
    EXPECT_EQ(g.minesLeft, minesLeft);
    EXPECT_EQ(g.leftToClear, leftToClear);
    // Compared exactly: the number must be written with enough digits to give the same double
    // back.
    EXPECT_EQ(g.gameplayTime, 31.7);
    EXPECT_EQ(camera().x, 123.25);
    EXPECT_EQ(camera().y, -45.5);
    // The width is restored from the zoom by way of a division and a multiplication, so a rounding
    // difference is allowed. The height is not in the file and follows from the width and the
    // display ratio.
    EXPECT_DOUBLE_EQ(camera().width, 1.75 * global.internalWidth);
    EXPECT_DOUBLE_EQ(camera().height, camera().width / global.displayRatio);
    // The configured size is the player's, not the loaded board's.
    EXPECT_EQ(global.gridWidth, 5);
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 9; ++y) {
            // The easing grids must stand at their end values, 1 where a cell is flagged or
            // uncovered, and the lists below must be empty. Otherwise a loaded board would play
            // its animations again.
            EXPECT_EQ(g.flagEaseGrid.get(x, y), g.flagGrid.get(x, y));
            EXPECT_EQ(g.removeEaseGrid.get(x, y), g.clearedGrid.get(x, y));
            EXPECT_EQ(g.aboutToClearGrid.get(x, y), g.clearedGrid.get(x, y));
        }
    }
    EXPECT_TRUE(g.flagEaseList.empty());
    EXPECT_TRUE(g.removeEaseList.empty());
    EXPECT_TRUE(g.updateCellList.empty());
}

// The 3 x 3 board above as a file: mines on the diagonal, flag on (0, 0), (2, 0) uncovered.
json diagonal_file()
{
    // The "presses" that the writer puts in the grid is left out here, and the load still notes
    // nothing.
    return {
        {"save_version", 0},
        {"time", 12.5},
        {"grid",
         {{"width", 3}, {"height", 3}, {"mines_total", 3}, {"cleared", "AgA="}, {"flags", "gAA="}, {"mines", "iIA="}}},
        {"camera", {{"x", 10}, {"y", 20}, {"zoom", 2}}},
    };
}

TEST(SavedGameRead, MissingOrUnusableValuesTakeTheirDefaults)
{
    // With all three grids present the counts are 3 mines - 1 flag = 2 left, and 9 cells - 3 mines
    // - 1 uncovered = 5 to clear. Without flags 3 mines are left; without cleared 6 cells are.
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        double time;
        int minesLeft, leftToClear;
        // The camera after the load; the view starts at (1, 2) with zoom 3.
        double x, y, zoom;
        // Whether the load reports something ignored. A missing key takes its default silently,
        // while a value that is there but unusable is noted.
        bool noted;
    };
    // The default time is 24 * 60 * 60 = 86400 seconds. Camera values fall back one by one to what
    // the view already had, so a zoom of 0 still leaves x and y from the file.
    const Case cases[] = {
        {"complete", [](json&) {}, 12.5, 2, 5, 10, 20, 2, false},
        {"no time: a day on the clock", [](json& f) { f.erase("time"); }, 86400, 2, 5, 10, 20, 2, false},
        {"time as text", [](json& f) { f["time"] = "12"; }, 86400, 2, 5, 10, 20, 2, true},
        {"negative time", [](json& f) { f["time"] = -4; }, 86400, 2, 5, 10, 20, 2, true},
        {"camera without zoom", [](json& f) { f["camera"].erase("zoom"); }, 12.5, 2, 5, 10, 20, 3, false},
        {"zoom of 0", [](json& f) { f["camera"]["zoom"] = 0; }, 12.5, 2, 5, 10, 20, 3, true},
        {"camera x as text", [](json& f) { f["camera"]["x"] = "10"; }, 12.5, 2, 5, 1, 20, 2, true},
        {"no camera", [](json& f) { f.erase("camera"); }, 12.5, 2, 5, 1, 2, 3, false},
        {"camera no object", [](json& f) { f["camera"] = 5; }, 12.5, 2, 5, 1, 2, 3, true},
        {"no flags", [](json& f) { f["grid"].erase("flags"); }, 12.5, 3, 5, 10, 20, 2, false},
        {"no cleared", [](json& f) { f["grid"].erase("cleared"); }, 12.5, 2, 6, 10, 20, 2, false},
        {"sizes as reals", [](json& f) { f["grid"]["width"] = 3.0; f["grid"]["mines_total"] = 3.0; }, 12.5, 2, 5,
         10, 20, 2, false},
        {"unknown keys", [](json& f) { f["extra"] = {1, 2}; f["grid"]["more"] = "x"; }, 12.5, 2, 5, 10, 20, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps one load from showing in the next, and its 7 x 10 size
        // differs from the file's 3 x 3, so a size that was not applied is seen.
        BoardGame game(7, 10, 10);
        oGridControl& g = game.g();
        camera().x = 1;
        camera().y = 2;
        camera().width = 3 * global.internalWidth;
        json file = diagonal_file();
        c.edit(file);
        const ReadResult result = scr_load_grid_text(file.dump(), g, &camera());
        ASSERT_TRUE(result.read);
        EXPECT_EQ(!result.ignored.empty(), c.noted);
        EXPECT_EQ(g.gridWidth, 3);
        EXPECT_EQ(g.mineGrid.width(), 3);
        EXPECT_EQ(g.gridMines, 3);
        EXPECT_EQ(g.gameplayTime, c.time);
        EXPECT_EQ(g.minesLeft, c.minesLeft);
        EXPECT_EQ(g.leftToClear, c.leftToClear);
        EXPECT_EQ(camera().x, c.x);
        EXPECT_EQ(camera().y, c.y);
        EXPECT_DOUBLE_EQ(camera().width, c.zoom * global.internalWidth);
    }
}

TEST(SavedGameRead, WithoutSizesTheBoardKeepsTheControllersSize)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    json file = diagonal_file();
    // Replaces the whole grid object, so both sizes and the mine total are missing. The text
    // decodes to nine bytes, 0x80 first and 0x01 last: bit 0 is a cell, but bit 71 lies past the
    // last cell, 69, and must not be counted.
    file["grid"] = {{"mines", "gAAAAAAAAAAB"}};
    ASSERT_TRUE(scr_load_grid_text(file.dump(), g, &camera()).read);
    EXPECT_EQ(g.mineGrid.width(), 7);
    EXPECT_EQ(g.mineGrid.height(), 10);
    // The total stays the controller's 10, while minesLeft is counted from the mines actually
    // read.
    EXPECT_EQ(g.gridMines, 10);
    EXPECT_EQ(g.mineGrid.get(0, 0), 1);
    // Cell 71 would be the 72nd: the last byte's low bits carry no cell.
    EXPECT_EQ(g.minesLeft, 1);
}

TEST(SavedGameRead, ADamagedOrForeignFileIsRejectedAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
    };
    // Nine cells need exactly two bytes, so one byte ("iA==") and three ("iIAA") are both refused.
    // The oversized boards must be turned away by their numbers, before memory is taken for them:
    // 4096 x 4097 is 16,781,312 cells.
    const Case cases[] = {
        {"no save_version", [](json& f) { f.erase("save_version"); }},
        {"no grid", [](json& f) { f.erase("grid"); }},
        {"grid no object", [](json& f) { f["grid"] = "3x3"; }},
        {"no mines", [](json& f) { f["grid"].erase("mines"); }},
        {"mines truncated", [](json& f) { f["grid"]["mines"] = "iA=="; }},
        {"mines too long", [](json& f) { f["grid"]["mines"] = "iIAA"; }},
        {"mines not Base64", [](json& f) { f["grid"]["mines"] = "iI!="; }},
        {"flags cut mid-quantum", [](json& f) { f["grid"]["flags"] = "gA"; }},
        {"cleared a number", [](json& f) { f["grid"]["cleared"] = 0; }},
        {"width as text", [](json& f) { f["grid"]["width"] = "3"; }},
        {"width 0", [](json& f) { f["grid"]["width"] = 0; }},
        {"negative height", [](json& f) { f["grid"]["height"] = -3; }},
        {"width not whole", [](json& f) { f["grid"]["width"] = 2.5; }},
        {"negative mine total", [](json& f) { f["grid"]["mines_total"] = -1; }},
        {"a board of 1e9 x 1e9", [](json& f) { f["grid"]["width"] = 1e9; f["grid"]["height"] = 1e9; }},
        {"a board one row over the limit", [](json& f) { f["grid"]["width"] = 4096; f["grid"]["height"] = 4097; }},
        {"a side beyond any integer", [](json& f) { f["grid"]["width"] = 18446744073709551615ull; }},
    };
    // Besides plain nonsense these hold valid JSON that is no object, an object that is not
    // closed, and two objects in a row, where reading the first one alone would be wrong.
    const char* const texts[] = {"", "not json", "[1, 2]", "null", "\"game\"", "{\"save_version\": 0", "{} {}"};
    // The file's time of 12.5 and camera x of 10 are usable in most cases, so the old 0 and 1
    // prove that nothing is applied until the grid has been accepted. The 60 is 7 * 10 - 10 mines.
    const auto check_untouched = [](BoardGame& game, const ReadResult& result) {
        EXPECT_FALSE(result.read);
        EXPECT_FALSE(result.ignored.empty());
        EXPECT_EQ(game.g().gridWidth, 7);
        EXPECT_EQ(game.g().mineGrid.width(), 7);
        EXPECT_EQ(game.g().mineGrid.height(), 10);
        EXPECT_EQ(game.g().gameplayTime, 0);
        EXPECT_EQ(game.g().leftToClear, 60);
        EXPECT_EQ(camera().x, 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(7, 10, 10);
        camera().x = 1;
        json file = diagonal_file();
        c.edit(file);
        check_untouched(game, scr_load_grid_text(file.dump(), game.g(), &camera()));
    }
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        BoardGame game(7, 10, 10);
        camera().x = 1;
        check_untouched(game, scr_load_grid_text(text, game.g(), &camera()));
    }
}

TEST(SavedGameRead, AMillionCellBoardIsReadAndTheHeadOfTheDecodedTextIsLogged)
{
    BoardGame game(7, 10, 10);
    json file = diagonal_file();
    // A million cells are 125,000 bytes, which Base64 turns into 166,668 characters.
    const std::string zeros = base64_encode(std::vector<std::uint8_t>(packed_grid_bytes(1000, 1000), 0));
    // Putting "gA" in front sets the first bit, so cell (0, 0) is uncovered and 999,999 remain. It
    // also makes this text differ from the mines, so the log shows which of the two was decoded
    // aloud.
    file["grid"] = {{"width", 1000}, {"height", 1000}, {"mines_total", 0}, {"cleared", "gA" + zeros.substr(2)},
                    {"mines", zeros}};
    // Made after the game has started, so that only lines from the load are counted.
    test::LogCapture log;
    const ReadResult result = scr_load_grid_text(file.dump(), game.g(), &camera());
    ASSERT_TRUE(result.read);
    EXPECT_EQ(game.g().gridWidth, 1000);
    EXPECT_EQ(game.g().leftToClear, 1000 * 1000 - 1);
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string text = "gA" + zeros.substr(2);
    // The log gets the first 64 characters and the full length, not the whole text.
    EXPECT_EQ(log.lines[0], "VALUE WE DECODE: " + text.substr(0, 64) + "... (" + std::to_string(text.size()) +
                                " characters)");
}

TEST(SavedGameStart, ARejectedFileGivesAFreshBoardIsKeptAsideAndNoLongerCountsAsASave)
{
    test::ScenarioOptions options;
    // The sizes are valid but the mines are missing, so a board 3 wide at the end would mean that
    // part of the file was used.
    options.files["game.json"] = R"({"save_version": 0, "grid": {"width": 3, "height": 3}})";
    // Has to exist before the scenario, whose construction runs the start-up that reads the file
    // and logs the rejection.
    test::LogCapture log;
    test::Scenario scenario(options);
    const oGridControl& g = scenario.find<oGridControl>();
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.gridWidth, 7);
    EXPECT_EQ(g.leftToClear, 60);
    EXPECT_EQ(global.saveExists, 0);
    EXPECT_FALSE(scenario.files().exists("game.json"));
    // The file is moved unchanged, so the player's data can still be looked at, and the next start
    // does not find it again.
    EXPECT_EQ(scenario.files().read("game.json.bad"), options.files["game.json"]);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                         "game.json: not read: the file (no mines); moved to game.json.bad"),
              1);
}

TEST(SavedGameInTheBackground, TheNewestSaveIsReadBackAndARemovalTakesTheSavesUnderWayWithIt)
{
    BoardGame game(12, 12, 20);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    ASSERT_TRUE(game_in_progress(g));
    test::TempDir dir("background-save");
    // The gates are declared before the files that use them and so are destroyed after them; the
    // installed files are undone first.
    test::HeldSyncs first;
    test::HeldSyncs second;
    DiskFiles files(dir.path.string());
    const test::InstalledFiles installed(files);

    files.set_system_calls(&first);
    for (const double time : {1.0, 2.0, 3.0}) {
        g.gameplayTime = time;
        scr_save_game();
        if (time == 1.0) {
            // The first is being written; the later ones wait, each taking the last one's place.
            first.wait_for_a_held_sync();
        }
    }
    // Set as soon as a save is handed over, although the first write is still held at its sync.
    EXPECT_EQ(global.saveExists, 1);
    first.let_through();
    // No finish_writes comes before this, so the read itself has to wait for the newest save. The
    // time 2.0 was replaced while it waited.
    const auto text = files.read("game.json");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(json::parse(*text)["time"], 3.0);

    // The game ends while a save is being written and the next one waits: nothing comes back.
    // The removal waits for the write under way, so it is made beside the test, which lets it
    // through.
    files.set_system_calls(&second);
    g.gameplayTime = 4;
    scr_save_game();
    // The save with time 4 must be under way before the next is made; otherwise 5 would simply
    // take its place and no write would be held during the removal.
    second.wait_for_a_held_sync();
    g.gameplayTime = 5;
    scr_save_game();
    std::thread ending(scr_delete_saved_game);
    second.let_through();
    ending.join();
    // Lets a write that is still queued land before the checks, so a file that came back would be
    // seen.
    files.finish_writes();
    EXPECT_EQ(dir.bytes("game.json"), "(none)");
    EXPECT_EQ(global.saveExists, 0);
}

} // namespace
} // namespace vornisk
