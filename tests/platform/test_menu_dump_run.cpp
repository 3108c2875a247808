// The headless dump of the game binary lists the menu stack with the main menu's items.
#include <gtest/gtest.h>

#include "support/run_binary.hpp"

namespace vornisk {
namespace {

TEST(MenuDumpRun, TheMainMenuIsAtTheFrontWithItsItems)
{
    // A press held on PLAY (its default place on a 1366 x 768 window) while the dump is taken.
    const auto run = test::run_binary("menu-dump", "--headless --seed 1 --window 1366x768",
                                      "frames 20\ndown 0 683 322\nframes 3\ndump out.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto dump = run.read_json("out.json");
    ASSERT_TRUE(dump.is_object()) << run.output;
    const auto& menus = dump["menus"];
    ASSERT_EQ(menus.size(), 1U);
    EXPECT_EQ(menus[0]["id"], dump["global"]["menuStack"][0]);
    bool sawPlay = false;
    bool sawSlider = false;
    for (const auto& item : menus[0]["items"]) {
        if (item["kind"] == "oMenuObjectButton" && item["tag"] == "play") {
            sawPlay = true;
            EXPECT_EQ(item["text"], "PLAY");
            EXPECT_EQ(item["rect"].size(), 4U);
            EXPECT_EQ(item["pressed"], 1);
        }
        if (item["kind"] == "oMenuObjectSlider") {
            sawSlider = true;
            EXPECT_TRUE(item.contains("positionX"));
            EXPECT_TRUE(item["selected"].is_string() || item["selected"].is_number());
        }
    }
    EXPECT_TRUE(sawPlay);
    EXPECT_TRUE(sawSlider);
}

} // namespace
} // namespace vornisk
