// The command line and the script format: valid forms and the errors they must name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "app/command_line.hpp"
#include "app/stats_export.hpp"
#include "persist/game_stats.hpp"
#include "support/disk_support.hpp"
#include "platform/headless/script.hpp"

namespace vornisk {
namespace {

// Feeds argument lists to command_line_parse and script text to script_parse, then checks either
// the parsed fields or the error text. Both parsers report failure through an error string, and an
// empty one means success, so the tests assert on it before they trust any field. Rejected input
// is held in tables, which makes a new bad form one more row. The stats export is run for real on
// a temporary data directory, with its printed output caught in a temporary stream and its exit
// code, CSV bytes and leftover files compared.
TEST(CommandLine, AcceptsEveryOption)
{
    const auto parsed = command_line_parse({"--headless", "--seed", "42", "--window", "900x600", "--profile", "ipad",
                                            "--data-dir", "/tmp/x", "--script", "s.txt"});
    ASSERT_EQ(parsed.error, "");
    const CommandLine& o = parsed.options;
    EXPECT_TRUE(o.backend.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.backend.windowWidth, 900);
    EXPECT_EQ(o.backend.windowHeight, 600);
    EXPECT_TRUE(o.backend.simulateProfile);
    // One profile word fills two fields: ipad gives the system ios as well as the device ipad.
    EXPECT_EQ(o.backend.os, OsKind::ios);
    EXPECT_EQ(o.backend.device, DeviceKind::ipad);
    EXPECT_EQ(o.backend.dataDir, "/tmp/x");
    EXPECT_EQ(o.scriptFile, "s.txt");
}

TEST(CommandLine, ArtSheetNeedsNoScript)
{
    // The sheet stands in for the script here. --headless with neither of them is refused, and so
    // is --art-sheet without --headless; both forms are in the table of bad input below.
    const auto parsed = command_line_parse({"--headless", "--art-sheet", "sheet.png", "--window", "1024x3000"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.artSheetFile, "sheet.png");
    EXPECT_TRUE(parsed.options.scriptFile.empty());
}

TEST(CommandLine, IconTakesASizeAndAFileWithOrWithoutHeadless)
{
    // 16 is the smallest size known to pass, since 15 is in the table of refused input.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--icon", "16", "i.png"},
                                                                       {"--headless", "--icon", "16", "i.png"}}) {
        const auto parsed = command_line_parse(arguments);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.iconSize, 16);
        EXPECT_EQ(parsed.options.iconFile, "i.png");
    }
}

TEST(CommandLine, GenerateTakesABoardAndItsOptions)
{
    // 200 by 100 is 20000 cells, so this board asks for a mine in every cell and must still parse.
    // One mine more than there are cells is refused, as the 481 on a 30x16 board shows below.
    const auto parsed = command_line_parse({"--generate", "200", "100", "20000", "--no-guess", "--count", "50", "--seed", "9"});
    ASSERT_EQ(parsed.error, "");
    const CommandLine& o = parsed.options;
    EXPECT_TRUE(o.generate && o.noGuess);
    EXPECT_EQ(o.generateWidth, 200);
    EXPECT_EQ(o.generateHeight, 100);
    EXPECT_EQ(o.generateMines, 20000);
    EXPECT_EQ(o.generateCount, 50);
    EXPECT_EQ(o.seed, 9u);
    // Without the extra options the defaults apply: guessing is allowed and 100 boards are made.
    const auto plain = command_line_parse({"--generate", "30", "16", "99"});
    EXPECT_EQ(plain.error, "");
    EXPECT_FALSE(plain.options.noGuess);
    EXPECT_EQ(plain.options.generateCount, 100);
}

TEST(CommandLine, StatsTakeTheDataDirectoryAndACsvFile)
{
    const auto parsed = command_line_parse({"--stats", "--data-dir", "/tmp/d", "--stats-csv", "out.csv"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.statsTable);
    EXPECT_EQ(parsed.options.statsCsvFile, "out.csv");
    EXPECT_EQ(parsed.options.backend.dataDir, "/tmp/d");
}

// The export reads the data directory's file as the game left it and never changes it.
TEST(StatsExport, TableAndCsvFromTheFileAndAClearMessageWhenItIsDamaged)
{
    test::TempDir dir("stats-export");
    GameStats stats;
    // The key takes the height first: (10, 7, 10) is printed as 7x10 10*, and (30, 16, 99) as
    // 16x30 99*.
    stats.add({stats_key(10, 7, 10, false), GameOutcome::won, 20, 30, 40, true});
    stats.add({stats_key(10, 7, 10, false), GameOutcome::lost, 5, 28, 3, true});
    stats.add({stats_key(30, 16, 99, true), GameOutcome::abandoned, 50, 120, 60, true});
    dir.write("stats.json", stats_text(stats));

    const auto run = [&](bool table, const std::string& csv) {
        std::FILE* out = std::tmpfile();
        const int code = run_stats_export(dir.path.string(), table, csv, out);
        // The export leaves the stream at its end, so without going back to the start the loop
        // below would read nothing.
        std::rewind(out);
        std::string text;
        // The character stays an int until it has been compared with EOF; as a char, a 0xFF byte
        // could be taken for the end.
        for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
            text += static_cast<char>(c);
        }
        std::fclose(out);
        return std::pair(code, text);
    };
    const auto [code, table] = run(true, (dir / "out.csv").string());
    EXPECT_EQ(code, 0);
    // The leading newline ties the match to the start of a row, so the name cannot be found in the
    // middle of another line.
    EXPECT_NE(table.find("\n7x10 10*                 2    1     1          0   50.0       0            1      20.00"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\n16x30 99* no-guess       1    0     0          1    0.0"), std::string::npos) << table;
    // The first row follows from the two games above. One win in two is 50.0 %, and the loss came
    // last, so the streak is 0 while the best is 1. Mean 3BV is (30 + 28) / 2 = 29.0 and presses
    // are 40 + 3 = 43. Times, efficiency (30 / 40 = 0.75) and speed (30 / 20 = 1.50) count the won
    // game alone, which is why a board without a win shows dashes there.
    EXPECT_EQ(dir.bytes("out.csv"),
              "board,played,won,lost,abandoned,win %,streak,best streak,best time,mean time,median time,mean 3BV,"
              "presses,efficiency,best 3BV/s,mean 3BV/s,last 20\n"
              "7x10 10*,2,1,1,0,50.0,0,1,20.00,20.00,20.00,29.0,43,0.75,1.50,1.50,WL\n"
              "16x30 99* no-guess,1,0,0,1,0.0,0,0,-,-,-,120.0,60,-,-,-,A\n");

    // No file: no games yet, and nothing is made in the directory.
    std::filesystem::remove(dir / "stats.json");
    const auto [emptyCode, empty] = run(true, "");
    EXPECT_EQ(emptyCode, 0);
    EXPECT_NE(empty.find("(no games counted yet)"), std::string::npos);
    // Only the CSV of the first run is left, so an export without a stats file must not create
    // one.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"out.csv"}));

    // A damaged file is named and left where it is; a CSV that cannot be written is named too.
    dir.write("stats.json", "{\"boards\": [");
    EXPECT_EQ(run(true, "").first, 1);
    EXPECT_EQ(dir.bytes("stats.json"), "{\"boards\": [");
    // Good stats are put back first, so that the exit code 1 below can come only from the CSV
    // path, whose folder does not exist.
    dir.write("stats.json", stats_text(stats));
    EXPECT_EQ(run(false, (dir / "no/such/folder.csv").string()).first, 1);
}

TEST(CommandLine, RejectsBadInputWithAMessage)
{
    // The rows cover missing values, trailing characters, numbers outside their range, options
    // without the mode they belong to, and modes that exclude each other. Several sit right at a
    // limit: icon sizes 15 and 1025, and 481 mines on 30 x 16 = 480 cells.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},           {"--seed"},          {"--seed", "12x"},       {"--seed", "-3"},
        {"--window", "800"},        {"--window", "0x5"}, {"--window", "80x60x"},  {"--profile", "toaster"},
        {"--headless"},             {"--script", "a"},   {"--data-dir"},
        {"--headless", "--art-sheet"}, {"--art-sheet", "a.png"}, {"--headless", "--art-sheet", "a.png", "--script", "s"},
        {"--icon"}, {"--icon", "64"}, {"--icon", "15", "i.png"}, {"--icon", "1025", "i.png"}, {"--icon", "6x4", "i.png"},
        {"--icon", "64", ""}, {"--headless", "--icon", "64", "i.png", "--script", "s"},
        {"--generate"}, {"--generate", "30", "16"}, {"--generate", "0", "16", "9"}, {"--generate", "30", "16", "481"},
        {"--generate", "30", "16", "-1"}, {"--generate", "4097", "1", "0"}, {"--generate", "30", "16", "99", "--count", "0"},
        {"--generate", "30", "16", "99", "--count"}, {"--no-guess"}, {"--count", "5"},
        {"--generate", "30", "16", "99", "--headless", "--script", "s"},
        {"--stats-csv"}, {"--stats-csv", ""}, {"--stats", "--headless", "--script", "s"}, {"--stats", "--icon", "16", "i.png"},
        {"--stats-csv", "s.csv", "--generate", "30", "16", "99"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = command_line_parse(arguments);
        // A failure prints the first argument only, and front() needs every row to hold at least
        // one.
        EXPECT_NE(parsed.error, "") << arguments.front();
    }
}

TEST(Script, ParsesEveryCommand)
{
    const auto parse = script_parse(
        "# a comment\n"
        "dt 0.5\nframes 3   # trailing comment\n"
        "down 0 10 20\nmove 1 11.5 21\nup 4 12 22\n"
        "right 5 6\nwheel up\nwheel down\nkey back\nkey f12\nkey escape\nkey return\n"
        "text hello # not a comment\n"
        "resize 800 600\npause\ndump out.json\nscreenshot out.png\nquit\n");
    ASSERT_EQ(parse.error, "");
    // The comment line yields no command, so the indexes below count commands and not lines.
    ASSERT_EQ(parse.commands.size(), 18u);
    EXPECT_EQ(parse.commands[0].op, ScriptOp::dt);
    EXPECT_DOUBLE_EQ(parse.commands[0].seconds, 0.5);
    EXPECT_EQ(parse.commands[1].count, 3);
    EXPECT_EQ(parse.commands[1].line, 3);
    EXPECT_EQ(parse.commands[4].slot, 4);
    EXPECT_DOUBLE_EQ(parse.commands[3].x, 11.5);
    EXPECT_EQ(parse.commands[6].wheel, 1);
    EXPECT_EQ(parse.commands[7].wheel, -1);
    EXPECT_EQ(parse.commands[8].key, keyBack);
    EXPECT_EQ(parse.commands[9].key, keyF12);
    // A # ends the other lines early, as after frames 3, but text keeps everything after the
    // command word.
    EXPECT_EQ(parse.commands[12].text, "hello # not a comment");
    EXPECT_EQ(parse.commands[13].width, 800);
    EXPECT_EQ(parse.commands[15].text, "out.json");
    EXPECT_EQ(parse.commands[17].op, ScriptOp::quit);
}

TEST(Script, KeyCommandsTakeSdlNamesWithModifiers)
{
    // Two spellings may mean one key: ? and question, page up and page_up. The last + of "keypad
    // +" belongs to the name and does not introduce a modifier. A capital F gives 'f' with no
    // shift, and shift pressed alone is a key with no modifier.
    const auto parse = script_parse("key shift+right\nkey ?\nkey question\nkeydown page up\nkeyup page_up\n"
                                    "keydown shift\nkey keypad +\nkey F\nkey ctrl+shift+n\n");
    ASSERT_EQ(parse.error, "");
    // The loop below indexes the commands by position, so a wrong count has to stop the test here.
    ASSERT_EQ(parse.commands.size(), 9u);
    const std::vector<std::tuple<ScriptOp, int, int>> expected = {
        {ScriptOp::key, keyRight, keyModShift},   {ScriptOp::key, '?', 0},
        {ScriptOp::key, '?', 0},                  {ScriptOp::keyHold, keyPageUp, 0},
        {ScriptOp::keyLetGo, keyPageUp, 0},       {ScriptOp::keyHold, keyShift, 0},
        {ScriptOp::key, keyPadPlus, 0},           {ScriptOp::key, 'f', 0},
        {ScriptOp::key, 'n', keyModCtrl | keyModShift},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [op, key, modifiers] = expected[i];
        EXPECT_EQ(parse.commands[i].op, op) << i;
        EXPECT_EQ(parse.commands[i].key, key) << i;
        EXPECT_EQ(parse.commands[i].keyModifiers, modifiers) << i;
    }
}

TEST(Script, ErrorsNameTheirLine)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"frames 1\nfly away\n", "line 2:"},
        {"frames -1\n", "line 1:"},
        {"frames\n", "line 1:"},
        {"\n\ndown 5 1 1\n", "line 3:"},
        {"down 0 x 1\n", "line 1:"},
        {"wheel left\n", "line 1:"},
        {"key spacebar\n", "line 1:"},
        {"key shift+\n", "line 1:"},
        {"key\n", "line 1:"},
        {"keydown page up now\n", "line 1:"},
        {"dt 0\n", "line 1:"},
        {"resize 0 10\n", "line 1:"},
        {"quit now\n", "line 1:"},
        {"dump\n", "line 1:"},
    };
    for (const auto& [source, prefix] : cases) {
        const auto parse = script_parse(source);
        // rfind with position 0 can match only at the very start, so this checks a prefix and not
        // a mention further on.
        EXPECT_EQ(parse.error.rfind(prefix, 0), 0u) << source << " gave " << parse.error;
        // One bad line discards the whole script: in the first case the valid frames 1 before it
        // is dropped as well.
        EXPECT_TRUE(parse.commands.empty());
    }
}

} // namespace
} // namespace vornisk
