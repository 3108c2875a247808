// The statistics screen: opened from the main menu, the configured board first, the slider's
// other boards, the rows of a board without games, and the way back.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "persist/stats_file.hpp"
#include "screens/menu_stats.hpp"
#include "screens/screen_game.hpp"

namespace vornisk {
namespace {

using test::ScreenGame;

// Runs the games through GameStats::add in list order, so the order given is the order played,
// which the streaks depend on. The text comes from stats_text, so no test spells out the file
// format by hand.
std::string stats_file_of(std::initializer_list<FinishedGame> games)
{
    GameStats stats;
    for (const FinishedGame& game : games) {
        stats.add(game);
    }
    return stats_text(stats);
}

// Pairs rowNames and rowValues by index and returns the value of the first name that matches. A
// missing row gives a text naming it, so the failed comparison says which row was absent.
std::string row(const oMenuStats& s, const std::string& name)
{
    for (std::size_t i = 0; i < s.rowNames.size(); ++i) {
        if (s.rowNames[i]->text == name) {
            return s.rowValues[i]->text;
        }
    }
    return "(no row " + name + ")";
}

TEST(StatsScreen, OpensOnTheConfiguredBoardAndTheSliderShowsTheOthers)
{
    test::ScenarioOptions options;
    // 7 x 10 with 10 mines is the default board; 9 x 9 was played last.
    options.files = {{"stats.json", stats_file_of({{stats_key(7, 10, 10, false), GameOutcome::won, 20, 30, 40, true},
                                                    {stats_key(7, 10, 10, false), GameOutcome::lost, 6, 25, 5, true},
                                                    {stats_key(9, 9, 10, true), GameOutcome::won, 10, 15, 20, true}})}};
    ScreenGame game(options);
    oMenuMain* main = game.main_menu();
    ASSERT_NE(main, nullptr);
    game.frames(60);
    game.tap_item(test::must(main->menu.get()), *main->statsButton);
    game.frames(30);
    oMenuStats* s = runtime().find<oMenuStats>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(global.menuStack.front(), s->menu.id) << "the screen takes the input";
    EXPECT_EQ(s->keySelection->data, (std::vector<std::string>{"7x10 10*", "9x9 10* no-guess"}));
    EXPECT_EQ(row(*s, "Played"), "2");
    EXPECT_EQ(row(*s, "Won / lost / left"), "1 / 1 / 0");
    EXPECT_EQ(row(*s, "Win rate"), "50.0%");
    // The loss was added after the win, so the current streak falls back to 0 while the best stays
    // 1.
    EXPECT_EQ(row(*s, "Win streak"), "0 (best 1)");
    // Only the won game counts here and in the next two rows: the loss took 6, yet the best time
    // is 20. Efficiency is 30 / 40 = 75%, and 3BV/s is 30 / 20 = 1.50, both best and mean with a
    // single win.
    EXPECT_EQ(row(*s, "Best time"), "20");
    EXPECT_EQ(row(*s, "Efficiency"), "75%");
    EXPECT_EQ(row(*s, "3BV/s best / mean"), "1.50 / 1.50");
    EXPECT_EQ(s->chartLabel->text, "Last 2 games");

    // The slider on the other board: its rows.
    oMenuControl& m = test::must(s->menu.get());
    // The slider is moved by hand instead of dragged: its position, its selected value and the
    // menu's updatedSlider are set together, then end_step is called directly, so the checks need
    // no frame in between.
    scr_menu_slider_set_position(*s->keySelection, std::string("9x9 10* no-guess"));
    s->keySelection->selected = std::string("9x9 10* no-guess");
    m.updatedSlider = s->keySelection;
    s->end_step();
    EXPECT_EQ(stats_key_label(s->shown), "9x9 10* no-guess");
    EXPECT_EQ(row(*s, "Win streak"), "1 (best 1)");
    EXPECT_EQ(s->chartLabel->text, "Last 1 game");

    // BACK: the screen fades away and the main menu takes the input again.
    game.tap_item(m, *s->backButton);
    // From here on s and m are not used, since the screen they belong to is gone.
    game.frames_until([] { return runtime().find<oMenuStats>() == nullptr; }, 120);
    EXPECT_EQ(global.menuStack.front(), main->menu.id);
}

TEST(StatsScreen, ABoardWithoutGamesShowsDashesAndNoChart)
{
    const auto rows = scr_stats_rows(BoardStats{});
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(rows.empty());
    for (const auto& [name, value] : rows) {
        // These three rows are counts, which have a value even at zero games; the others need at
        // least one game to work from.
        if (name != "Played" && name != "Won / lost / left" && name != "Win streak") {
            EXPECT_EQ(value, "-") << name;
        }
    }
    ScreenGame game;
    game.frames(60);
    scr_open_stats_screen();
    game.frames(2);
    oMenuStats* s = runtime().find<oMenuStats>();
    ASSERT_NE(s, nullptr);
    // No stats file is supplied, yet the slider still offers the configured board.
    EXPECT_EQ(s->keySelection->data, (std::vector<std::string>{"7x10 10*"}));
    EXPECT_EQ(s->chartLabel->text, "No games yet");
}

} // namespace
} // namespace vornisk
