// Menu buttons and a press that another consumer has already used.
#include <gtest/gtest.h>

#include "menu_game.hpp"

namespace vornisk {
namespace {

using test::MenuGame;

class UsedPress : public MenuGame {};

TEST_F(UsedPress, AButtonTakesNoPressThatWasUsedBeforeItCouldTakeIt)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenuDefault, 0.2, 0.1);
    oMenuObjectButton& play = scr_menu_create_button(*menu, 0.5, 0.5, "PLAY", "play");
    play.locked = 1;
    frames(1);
    down(0.5, 0.5);
    frames(2);
    ASSERT_EQ(play.pressed, 0);
    // Used meanwhile, as a long press on the board spends it; then the button unlocks.
    input().touchCompleted[0] = 1;
    play.locked = 0;
    frames(2);
    EXPECT_EQ(play.pressed, 0);
    up(0.5, 0.5);
    frames(1);
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);

    // The same unlocking with a fresh press: the button takes it.
    play.locked = 1;
    down(0.5, 0.5);
    frames(2);
    play.locked = 0;
    frames(1);
    EXPECT_EQ(play.pressed, 1);
}

} // namespace
} // namespace vornisk
