// Menus and items: the stack, the factories' defaults, slider positioning, item updates, clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/themes.hpp"
#include "menu_game.hpp"

namespace vornisk {
namespace {

using test::MenuGame;

using MenuRecords = MenuGame;

TEST_F(MenuRecords, NewMenusTakeTheFrontAndPushToEndGivesItBack)
{
    oMenuControl& second = scr_menu_create(0, 0, 1, 1);
    EXPECT_EQ(global.menuStack, (std::vector<ObjectId>{second.id(), menu->id()}));

    scr_menu_stack_pushtoend(second);
    EXPECT_EQ(global.menuStack, (std::vector<ObjectId>{menu->id(), second.id()}));

    // Standing before a menu inserts just in front of it, wherever it is.
    oMenuControl& third = scr_menu_create(0, 0, 1, 1, &second);
    EXPECT_EQ(global.menuStack, (std::vector<ObjectId>{menu->id(), third.id(), second.id()}));

    // Before a menu that is not in the stack: the front.
    global.menuStack.pop_back();
    oMenuControl& fourth = scr_menu_create(0, 0, 1, 1, &second);
    EXPECT_EQ(global.menuStack.front(), fourth.id());
}

TEST_F(MenuRecords, ADestroyedMenuLeavesTheStackWhereverItStands)
{
    oMenuControl& front = scr_menu_create(0, 0, 1, 1);
    runtime().destroy(front);
    EXPECT_EQ(global.menuStack, (std::vector<ObjectId>{menu->id()}));

    // Behind a live front menu, as a settings screen that fades out behind the main menu.
    oMenuControl& behind = scr_menu_create(0, 0, 1, 1);
    scr_menu_stack_pushtoend(behind);
    runtime().destroy(behind);
    frames(1);
    EXPECT_EQ(global.menuStack, (std::vector<ObjectId>{menu->id()}));
}

TEST_F(MenuRecords, ItemsTakeTheDefaultsInForceWhenCreated)
{
    oMenuObjectButton& before = scr_menu_create_button(*menu, 0.5, 0.2, "PLAY", "play", 1);
    scr_menu_set_button_settings(*menu, HAlign::left, VAlign::middle, fLightMenu, 0.3, 0.05);
    oMenuObjectButton& after = scr_menu_create_button(*menu, 0.5, 0.4, "QUIT", "quit");
    oMenuObjectLabel& label = scr_menu_create_label(*menu, 0.1, 0.5, "Theme");
    oMenuObjectToggle& toggle = scr_menu_create_toggle(*menu, 0.8, 0.5, "vibrate", 1);
    oMenuObjectSprite& sprite = scr_menu_create_sprite(*menu, 0.5, 0.5, -0.2, 0.4, Sprite::sIconFlag);

    EXPECT_EQ(before.width, 0.6);
    EXPECT_EQ(before.height, 0.1);
    EXPECT_EQ(before.font, fMenuDefault);
    EXPECT_EQ(before.halign, HAlign::center);
    EXPECT_EQ(before.filled, 1);

    EXPECT_EQ(after.width, 0.3);
    EXPECT_EQ(after.font, fLightMenu);
    EXPECT_EQ(after.halign, HAlign::left);
    EXPECT_EQ(after.filled, 0);
    EXPECT_DOUBLE_EQ(after.x0, 0.35);
    EXPECT_DOUBLE_EQ(after.y1, 0.425);
    EXPECT_EQ(label.font, fLightMenu);
    EXPECT_EQ(label.height, 0.05);
    EXPECT_EQ(toggle.width, 0.3);
    EXPECT_EQ(toggle.checkedTimer, 1);

    // Sprites keep their own size and have no colour unless given one.
    EXPECT_EQ(sprite.width, -0.2);
    EXPECT_EQ(sprite.height, 0.4);
    EXPECT_EQ(sprite.color, 0);
    EXPECT_EQ(scr_get_color(sprite.color), colorWhite);

    EXPECT_EQ(menu->buttons.size(), 2U);
    EXPECT_EQ(menu->buttons[1].get(), &after);
}

struct SliderCase {
    const char* name;
    bool usesData;
    std::vector<std::string> data;
    std::array<int, 2> bounds;
    SliderValue value;
    int selectedIndex;
    SliderValue middle; // the entry shown in the middle at rest
};

class SliderPositioning : public MenuGame, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPositioning, RestsOnTheValueAndWrapsItsEntries)
{
    const SliderCase& c = GetParam();
    oMenuObjectSlider& slider = c.usesData
        ? scr_menu_create_slider(*menu, 0.5, 0.5, c.data, std::get<std::string>(c.value), "Always")
        : scr_menu_create_slider(*menu, 0.5, 0.5, c.bounds, std::get<int>(c.value), "000");
    EXPECT_EQ(slider.selected, c.value);
    EXPECT_EQ(slider.selectedIndex, c.selectedIndex);
    EXPECT_EQ(slider.positionX, -c.selectedIndex);
    EXPECT_EQ(slider.updatedDraw, 1);
    EXPECT_EQ(scr_menu_slider_entry(slider, slider.selectedIndex), c.middle);
}

const std::vector<std::string> showModes{"Always", "5 Left", "Never"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderPositioning,
    ::testing::Values(SliderCase{"text", true, showModes, {}, std::string("Never"), 2, std::string("Never")},
                      SliderCase{"unknownText", true, showModes, {}, std::string("Sometimes"), -1, std::string("Never")},
                      SliderCase{"integer", false, {}, {4, 40}, 7, 3, 7},
                      SliderCase{"aboveBounds", false, {}, {1, 200}, 201, 200, 1},
                      SliderCase{"belowBounds", false, {}, {1, 200}, 0, -1, 200},
                      // No entries at all: nothing to show rather than a read past the end.
                      SliderCase{"noEntries", true, {}, {}, std::string("x"), -1, SliderValue{}},
                      SliderCase{"boundsReversed", false, {}, {10, 1}, 5, -5, SliderValue{}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MenuRecords, ItemUpdatesRunOncePerFrame)
{
    oMenuObjectButton& button = scr_menu_create_button(*menu, 0.5, 0.5, "PLAY", "play");
    oMenuObjectToggle& toggle = scr_menu_create_toggle(*menu, 0.5, 0.8, "timer", 0);
    button.clickedFade = 1;
    toggle.checked = 1;
    frames(5);
    EXPECT_NEAR(button.clickedFade, 0.9, 1e-9);
    EXPECT_NEAR(toggle.checkedTimer, 0.3, 1e-9);
    frames(60);
    // The fade has no floor; the animated state stops on its target.
    EXPECT_NEAR(button.clickedFade, -0.3, 1e-9);
    EXPECT_EQ(toggle.checkedTimer, 1);

    // A rectangle changed by the screen is hit-tested once the next update has recomputed it.
    button.width = 0.2;
    EXPECT_DOUBLE_EQ(button.x0, 0.2);
    frames(1);
    EXPECT_DOUBLE_EQ(button.x0, 0.4);
}

TEST_F(MenuRecords, DestroyingAMenuDestroysItsItemsOnce)
{
    scr_menu_create_button(*menu, 0.5, 0.5, "PLAY", "play");
    scr_menu_create_slider(*menu, 0.5, 0.5, showModes, "Always", "Always");
    menu->selected = menu->buttons[0].get();
    EXPECT_EQ(scr_menu_selected_tag(*menu), "play");

    scr_menu_clean_up(*menu);
    EXPECT_EQ(menu->cleanedUp, 1);
    EXPECT_TRUE(menu->buttons.empty());
    EXPECT_TRUE(menu->sliders.empty());
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);

    // The runtime's destruction handler and clean-up both reach the once-only clean-up.
    const ObjectId id = menu->id();
    runtime().destroy(*menu);
    frames(1);
    EXPECT_EQ(runtime().get(id), nullptr);
}

TEST_F(MenuRecords, SelectedAnswersNoneForAnItemOfAnotherMenu)
{
    oMenuControl& other = scr_menu_create(0, 0, 1, 1);
    oMenuObjectButton& foreign = scr_menu_create_button(other, 0.5, 0.5, "X", "x");
    menu->selected = &foreign;
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);
    EXPECT_EQ(scr_menu_get_selected(other), nullptr);
}

} // namespace
} // namespace vornisk
