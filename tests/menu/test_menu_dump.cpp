// The headless dump of the menu stack: front first, items with their state in GUI units.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menu_game.hpp"

namespace vornisk {
namespace {

using test::MenuGame;
using MenuDump = MenuGame;

TEST_F(MenuDump, ListsTheStackFrontFirstWithEachItemsState)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.2, 0.1);
    scr_menu_create_button(*menu, 0.5, 0.5, "PLAY", "play", 1);
    oMenuControl& front = scr_menu_create(0.25, 0.5, 0.5, 0.5);
    scr_menu_set_button_settings(front, HAlign::center, VAlign::middle, fMenu, 0.5, 0.2);
    scr_menu_create_label(front, 0.5, 0.1, "Theme");
    oMenuObjectSlider& slider =
        scr_menu_create_slider(front, 0.5, 0.5, std::vector<std::string>{"Default", "Dark"}, "Dark", "Default");
    scr_menu_create_toggle(front, 0.5, 0.9, "vibrate", 1);
    frames(1);
    slider.pressed = 1;

    const nlohmann::json stack = scr_menu_stack_dump();
    ASSERT_EQ(stack.size(), 2U);
    EXPECT_EQ(stack[0]["id"], front.id());
    EXPECT_EQ(stack[1]["id"], menu->id());

    const nlohmann::json& items = stack[0]["items"];
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]["kind"], "oMenuObjectLabel");
    EXPECT_EQ(items[0]["text"], "Theme");
    EXPECT_EQ(items[1]["kind"], "oMenuObjectSlider");
    EXPECT_EQ(items[1]["selected"], "Dark");
    EXPECT_EQ(items[1]["selectedIndex"], 1);
    EXPECT_EQ(items[1]["positionX"], -1.0);
    EXPECT_EQ(items[1]["pressed"], 1);
    // The slider's rectangle in GUI units: a quarter of the overlay wide, centred in its menu.
    const double w = global.guiWidth;
    const double h = global.guiHeight;
    const nlohmann::json rect = items[1]["rect"];
    EXPECT_DOUBLE_EQ(rect[0].get<double>(), 0.375 * w);
    EXPECT_DOUBLE_EQ(rect[1].get<double>(), 0.7 * h);
    EXPECT_DOUBLE_EQ(rect[2].get<double>(), 0.625 * w);
    EXPECT_DOUBLE_EQ(rect[3].get<double>(), 0.8 * h);
    EXPECT_EQ(items[2]["tag"], "vibrate");
    EXPECT_EQ(items[2]["checked"], 1);

    const nlohmann::json& back = stack[1]["items"];
    ASSERT_EQ(back.size(), 1U);
    EXPECT_EQ(back[0]["kind"], "oMenuObjectButton");
    EXPECT_EQ(back[0]["tag"], "play");
    EXPECT_EQ(back[0]["text"], "PLAY");
    EXPECT_EQ(back[0]["pressed"], 0);

    // A destroyed menu leaves the stack, and the dump, at once.
    runtime().destroy(front);
    const nlohmann::json after = scr_menu_stack_dump();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0]["items"][0]["tag"], "play");
}

} // namespace
} // namespace vornisk
