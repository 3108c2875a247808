// Layout tables of the screens: the main menu's presets and texts, the menu column, the card.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/menu_game_end.hpp"
#include "screens/menu_main.hpp"
#include "screens/menu_main_layout.hpp"
#include "render/time_format.hpp"
#include "support/expect_values.hpp"

namespace vornisk {
namespace {

using Presets = std::vector<std::string>;

// A window wider than tall gets the wide presets, any other the tall ones. The configured size is
// compared as text and added only when it is not among the three: "7x10 10*" is new beside "10x7
// 10*" in landscape, but is itself the first preset in portrait.
TEST(MainMenuLayout, PresetsFollowTheOverlaysShapeAndTakeTheConfiguredSizeFourth)
{
    struct Case {
        const char* name;
        double w, h;
        std::string configured;
        Presets expected;
    };
    const Case cases[] = {
        {"landscape, default size", 1366, 768, "7x10 10*", {"10x7 10*", "22x12 40*", "32x18 100*", "7x10 10*"}},
        {"landscape, a preset", 1366, 768, "22x12 40*", {"10x7 10*", "22x12 40*", "32x18 100*"}},
        {"portrait, default size", 1080, 1920, "7x10 10*", {"7x10 10*", "12x22 40*", "18x32 100*"}},
        {"square counts as portrait", 800, 800, "10x7 10*", {"7x10 10*", "12x22 40*", "18x32 100*", "10x7 10*"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scr_main_menu_presets(c.w, c.h, c.configured), c.expected) << c.name;
    }
}

TEST(MainMenuLayout, AnotherSizeReplacesTheFourthEntry)
{
    Presets presets = scr_main_menu_presets(1366, 768, "7x10 10*");
    // True means the list changed: the new size takes the place of "7x10 10*" and the three fixed
    // presets stay. A size already listed returns false and leaves the list as it is.
    EXPECT_TRUE(scr_main_menu_add_preset(presets, "13x17 30*"));
    EXPECT_EQ(presets, (Presets{"10x7 10*", "22x12 40*", "32x18 100*", "13x17 30*"}));
    EXPECT_FALSE(scr_main_menu_add_preset(presets, "22x12 40*"));
    EXPECT_EQ(presets.size(), 4u);
}

TEST(MainMenuLayout, PresetLabelsReadBackAndOtherTextsAreRefused)
{
    const auto size = scr_parse_gridstring("32x18 100*");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 32);
    EXPECT_EQ(size->height, 18);
    EXPECT_EQ(size->mines, 100);
    // Each text breaks the form in its own way: a missing part, separator or star, or a letter
    // inside a number.
    for (const char* bad : {"", "32x18", "32 18 100*", "x18 100*", "32x 100*", "32x18 100", "3ax18 100*", "32x18 *"}) {
        EXPECT_FALSE(scr_parse_gridstring(bad)) << '"' << bad << '"';
    }
}

// The share is mines over cells, rounded to the nearest percent with halves going up: 1 of 8 is
// 12.5 and reads 13%, 40 of 264 is 15.15 and reads 15%. More mines than cells stop at 100%. Both
// sides must be positive by themselves, since -3 times -4 would pass as 12 cells.
TEST(MainMenuLayout, MineShareIsRoundedClampedAndShownOnlyForABoardWithCells)
{
    struct Case {
        long long w, h, mines;
        const char* text;
    };
    const Case cases[] = {
        {12, 22, 40, "15%*"}, {7, 10, 10, "14%*"}, {1, 1, 9999, "100%*"}, {8, 1, 1, "13%*"},
        {10, 10, 0, "0%*"},   {0, 10, 10, ""},      {10, 0, 10, ""},       {-3, -4, 10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scr_mine_share_text(c.w, c.h, c.mines), c.text) << c.w << "x" << c.h << " " << c.mines;
    }
}

// Hundredths are cut, not rounded, so 59.999 reads 59.99 and never 60.00. A whole number of
// seconds drops them, and a negative time or NaN reads as 0.
TEST(MainMenuLayout, BestTimeHasHundredthsUnderAMinuteOnly)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {12.371, "12.37"}, {12.34, "12.34"},   {9.5, "9.50"},       {12, "12"},
        {12.996, "12.99"}, {59.999, "59.99"}, {75.5, "1:15"},      {3600, "1:00:00"},
        {0, "0"},          {-1, "0"},         {std::nan(""), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scr_main_menu_record_text(c.seconds), c.text) << c.seconds;
    }
    // This form keeps the hundredths past a minute, where the record text above shows 75.5 as
    // plain 1:15.
    EXPECT_EQ(scr_get_formatted_time_hundredths(65.372), "1:05.37");
    EXPECT_EQ(scr_get_formatted_time_hundredths(75.5), "1:15.50");
}

// The functions return fractions of the overlay, multiplied back to pixels here. In landscape the
// card is 0.6 of the height wide, 460.8 of 768; in portrait 0.8 of the width, 864 of 1080. Its
// height keeps the same ratio to its width in both, about 0.618.
TEST(ScreenLayout, MainMenuColumnAndCardRectangle)
{
    const CardSize wide = scr_game_end_card_size(1366, 768);
    const CardSize tall = scr_game_end_card_size(1080, 1920);
    test::expect_values(
        {
            {"menu width, 1366 x 768", scr_main_menu_width(1366, 768) * 1366, 0.6 * 768},
            {"menu width, 1080 x 1920", scr_main_menu_width(1080, 1920), 1},
            {"card width, 1366 x 768", wide.width * 1366, 460.8},
            {"card height, 1366 x 768", wide.height * 768, 284.65},
            {"card width, 1080 x 1920", tall.width * 1080, 864},
            {"card height, 1080 x 1920", tall.height * 1920, 533.72},
        },
        0.01);
}

} // namespace
} // namespace vornisk
