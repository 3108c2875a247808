// Input edges that involve the drawing: claims between buttons and sliders, and a drag
// followed through the spacing that the strip's rendering measures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_draw.hpp"
#include "menu_game.hpp"

namespace vornisk {
namespace {

using test::MenuGame;

const std::vector<std::string> sizes{"Small", "Medium", "Large", "Huge"};

using MenuClaims = MenuGame;

TEST_F(MenuClaims, ASliderUnderAButtonDoesNotTakeAPressTheButtonUsed)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.6, 0.2);
    oMenuObjectSlider& slider = scr_menu_create_slider(*menu, 0.5, 0.5, sizes, "Small", "Medium");
    oMenuObjectButton& button = scr_menu_create_button(*menu, 0.5, 0.5, "", "over");
    frames(1);
    down(0.5, 0.5);
    frames(2);
    EXPECT_EQ(button.pressed, 1);
    EXPECT_EQ(slider.pressed, 0);
    EXPECT_EQ(input().touchAction[0], actionNone);
    up(0.5, 0.5);
    frames(1);

    // Without the button the same press takes hold of the slider.
    button.enabled = 0;
    down(0.5, 0.5);
    frames(2);
    EXPECT_EQ(slider.pressed, 1);
    EXPECT_EQ(input().touchAction[0], actionSliderDrag);
}

struct FollowCase {
    const char* name;
    double width; // the slider's width in its (full-screen) menu
};

class DragFollow : public MenuGame, public ::testing::WithParamInterface<FollowCase> {};

// The strip moves by the pointer's displacement times the slider's share of its menu.
TEST_P(DragFollow, TheStripFollowsThePointerScaledByTheSlidersWidth)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, GetParam().width, 0.1);
    oMenuObjectSlider& slider = scr_menu_create_slider(*menu, 0.5, 0.5, sizes, "Small", "Medium");
    frames(1);
    const double sepPixels = slider.entrySeperation * menu_item_rect(*menu, slider).w;
    down(0.5, 0.5);
    frames(1);
    const double step = 7; // pixels per frame, to the left
    for (int i = 1; i <= 10; ++i) {
        down(0.5 - step * i / global.guiWidth, 0.5);
        frames(1);
    }
    // One frame late: nine of the ten updates have moved the strip so far.
    EXPECT_NEAR(-slider.positionX * sepPixels, 9 * step * GetParam().width, 1e-6);
    frames(1);
    EXPECT_NEAR(-slider.positionX * sepPixels, 10 * step * GetParam().width, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragFollow,
                         ::testing::Values(FollowCase{"menuWide", 1}, FollowCase{"narrow", 0.5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vornisk
