// The menu input step: button and toggle presses and choices, the stack's front, slider drags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menu_game.hpp"

namespace vornisk {
namespace {

using test::MenuGame;

// Fixture with one button of 0.2 by 0.1 in the middle of the menu. It covers x 0.4 to 0.6 and y
// 0.45 to 0.55, and the points in the tests are chosen against these edges.
class MenuButtons : public MenuGame {
protected:
    void SetUp() override
    {
        MenuGame::SetUp();
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenuDefault, 0.2, 0.1);
        play = &scr_menu_create_button(*menu, 0.5, 0.5, "PLAY", "play");
        frames(1);
    }
    oMenuObjectButton* play = nullptr;
};

// One press and release, with both points given as shares of the screen. An empty chosen means
// that no item may be selected.
struct TapCase {
    const char* name;
    double downX, downY, upX, upY;
    const char* chosen;
    int pressedFromTheStart; // the press lands on the button
};

class ButtonTaps : public MenuButtons, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTaps, ChoosesOnlyWhenThePressBeganAndEndedInside)
{
    const TapCase& c = GetParam();
    down(c.downX, c.downY);
    frames(1);
    EXPECT_EQ(play->pressed, c.pressedFromTheStart);
    // A button marks the touch slot as used when it takes the press, and leaves it at 0 when the
    // press lands elsewhere.
    EXPECT_EQ(input().touchCompleted[0], c.pressedFromTheStart);
    frames(2);
    up(c.upX, c.upY);
    frames(1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), c.chosen);
    EXPECT_EQ(play->pressed, 0);
    EXPECT_EQ(play->pressedFinger, -1);
    if (c.pressedFromTheStart != 0) {
        // Set to 1 at the release, then lowered once by the same frame's update.
        EXPECT_NEAR(play->clickedFade, 0.98, 1e-9);
    }
    // The answer lives for one frame only.
    frames(1);
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);
}

// inside moves between two points that are both within the button. The other two cases each have
// one end at x 0.8, beyond the edge at 0.6, and so choose nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTaps,
                         ::testing::Values(TapCase{"inside", 0.45, 0.52, 0.55, 0.48, "play", 1},
                                           TapCase{"upOutside", 0.5, 0.5, 0.8, 0.5, "", 1},
                                           TapCase{"slidOnto", 0.8, 0.5, 0.5, 0.5, "", 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MenuButtons, PressRecordsWhereAndWhenItLanded)
{
    down(0.45, 0.525);
    frames(3);
    // The offset is a share of the button's size: (0.45 - 0.5) / 0.2 = -0.25 across and (0.525 -
    // 0.5) / 0.1 = 0.25 down.
    EXPECT_NEAR(play->pressedX, -0.25, 1e-9);
    EXPECT_NEAR(play->pressedY, 0.25, 1e-9);
    // The menu time at which the pointer went down, whatever frame the press was seen in.
    EXPECT_NEAR(menu->menuTime - play->pressedTime, input().touchPressTime[0], 1e-9);
}

TEST_F(MenuButtons, OverlappingButtonsAreBothPressedAndTheLaterOneIsChosen)
{
    // The new button covers x 0.45 to 0.65, so the press at 0.55 is inside both. Both take it and
    // both are released; the one created later ends up as the selection.
    oMenuObjectButton& over = scr_menu_create_button(*menu, 0.55, 0.5, "OVER", "over");
    frames(1);
    down(0.55, 0.5);
    frames(1);
    EXPECT_EQ(play->pressed, 1);
    EXPECT_EQ(over.pressed, 1);
    up(0.55, 0.5);
    frames(1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "over");
}

TEST_F(MenuButtons, LockedOrDisabledButtonsRefuse)
{
    play->locked = 1;
    tap(0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);
    // A refused press is not marked as used, so it stays free for something else.
    EXPECT_EQ(input().touchCompleted[0], 0);

    // Locked between press and release: pressed, then released without a choice.
    play->locked = 0;
    down(0.5, 0.5);
    frames(2);
    // The lock is looked at again on release. The button must still let go of the finger, or it
    // would stay pressed with nothing holding it.
    play->locked = 1;
    up(0.5, 0.5);
    frames(1);
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);
    EXPECT_EQ(play->pressed, 0);
}

TEST_F(MenuButtons, APressUsedByAnotherConsumerPressesNothing)
{
    down(0.5, 0.5);
    frames(1);
    up(0.5, 0.5);
    frames(1);
    // The new menu takes the front, so a second press at the same point goes to its button and not
    // to play.
    oMenuControl& other = scr_menu_create(0, 0, 1, 1);
    oMenuObjectButton& below = scr_menu_create_button(other, 0.5, 0.5, "B", "b");
    frames(1);
    // The first menu's press already marked the slot used.
    down(0.5, 0.5);
    frames(1);
    EXPECT_EQ(below.pressed, 1);
    EXPECT_EQ(play->pressed, 0);
}

TEST_F(MenuButtons, OnlyTheFrontMenuTakesInputAndAHeldPressCarriesOverToIt)
{
    oMenuControl& front = scr_menu_create(0, 0, 1, 1);
    frames(1);
    down(0.5, 0.5);
    frames(2);
    EXPECT_EQ(play->pressed, 0);
    // The front menu has no items, so the held press stays unused. That is what lets play take it
    // once its own menu is back in front.
    EXPECT_EQ(input().touchCompleted[0], 0);

    // Still held when the menu comes back to the front: pressed then.
    scr_menu_stack_pushtoend(front);
    frames(1);
    EXPECT_EQ(play->pressed, 1);
    up(0.5, 0.5);
    frames(1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "play");

    // active 0 keeps even the front menu out.
    menu->active = 0;
    // With this menu alone in the stack, being behind another one cannot be the reason for the
    // refusal; only active can.
    global.menuStack = {menu->id()};
    tap(0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(scr_menu_get_selected(*menu), nullptr);
}

TEST_F(MenuButtons, HandlesStepZeroLeavesTheInputStepToTheOwner)
{
    menu->handlesStep = 0;
    const double time = menu->menuTime;
    tap(0.5, 0.5, 0.5, 0.5);
    // Menu time advances in the input step, so with that step left to the owner it stands still,
    // and exact equality is right.
    EXPECT_EQ(menu->menuTime, time);
    EXPECT_EQ(play->pressed, 0);
    // The items still update themselves.
    play->clickedFade = 1;
    frames(1);
    EXPECT_NEAR(play->clickedFade, 0.98, 1e-9);
}

// Adds a toggle below the button. It inherits the button's 0.2 by 0.1 and covers y 0.75 to 0.85,
// clear of play.
class MenuToggles : public MenuButtons {
protected:
    void SetUp() override
    {
        MenuButtons::SetUp();
        toggle = &scr_menu_create_toggle(*menu, 0.5, 0.8, "vibrate", 0);
        frames(1);
    }
    oMenuObjectToggle* toggle = nullptr;
};

TEST_F(MenuToggles, FlipsOnAReleaseInsideAndKeepsItsFadeWhileHeld)
{
    down(0.5, 0.8);
    frames(30);
    EXPECT_EQ(toggle->pressed, 1);
    // Thirty updates at 0.02 would take off 0.6. The held press keeps the fade up, and it is only
    // three steps below 1.
    EXPECT_NEAR(toggle->clickedFade, 1 - 3 * 0.02, 1e-9);
    // Unlike a button, a toggle leaves the slot unused while held, so a scroll that starts later
    // can still claim the press.
    EXPECT_EQ(input().touchCompleted[0], 0);
    up(0.52, 0.81);
    frames(1);
    EXPECT_EQ(toggle->checked, 1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "vibrate");

    tap(0.5, 0.8, 0.9, 0.8);
    EXPECT_EQ(toggle->checked, 1);
    EXPECT_EQ(toggle->pressed, 0);
}

TEST_F(MenuToggles, APressClaimedByAScreenScrollFlipsNothing)
{
    down(0.5, 0.8);
    frames(1);
    ASSERT_EQ(toggle->pressed, 1);
    // Sets by hand what a scrolling screen would: its action on the slot and the used mark. The
    // toggle has to let go while the finger is still down, and the release inside it then flips
    // nothing.
    input().touchAction[0] = actionMenuScroll;
    input().touchCompleted[0] = 1;
    frames(2);
    EXPECT_EQ(toggle->pressed, 0);
    up(0.5, 0.8);
    frames(1);
    EXPECT_EQ(toggle->checked, 0);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "");
}

TEST_F(MenuToggles, AToggleChosenWithAButtonReplacesIt)
{
    toggle->y = 0.5;
    toggle->width = 0.1;
    // The hit rectangle is recomputed in the item's update, so the moved toggle needs a frame
    // before the tap can land on it.
    frames(1);
    tap(0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(play->pressed, 0);
    EXPECT_EQ(toggle->checked, 1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "vibrate");
}

// ---- sliders -------------------------------------------------------------------------------

const std::vector<std::string> themes{"Default", "Dark", "Ocean", "Forest"};

class MenuSliders : public MenuGame {
protected:
    void SetUp() override
    {
        MenuGame::SetUp();
        // As wide as the menu, so the strip follows the pointer one to one.
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenuDefault, 1, 0.2);
        slider = &scr_menu_create_slider(*menu, 0.5, 0.5, themes, "Default", "Default");
        frames(1);
    }

    // Runs a frame and notes whether it reported the slider as changed.
    void frame()
    {
        // The menu reports a changed slider per frame, so it is asked after each one. A test that
        // counts updates must use this and not frames(), which would skip reports.
        frames(1);
        if (scr_menu_get_updated_slider(*menu) == slider) {
            ++updates;
        }
    }

    oMenuObjectSlider* slider = nullptr;
    int updates = 0;
};

TEST_F(MenuSliders, ADragOfOneEntryLeftSelectsTheNextEntry)
{
    down(0.5, 0.5);
    frame();
    EXPECT_EQ(slider->pressed, 1);
    EXPECT_EQ(input().touchAction[0], actionSliderDrag);
    EXPECT_EQ(input().touchCompleted[0], 0);

    // Because the slider is as wide as the menu, moving the pointer by one entry's spacing moves
    // the strip by exactly one entry. Leftward movement makes positionX negative, and the selected
    // index is its opposite.
    down(0.5 - slider->entrySeperation, 0.5);
    frame();
    // One frame late: the speed of this update moves the strip in the next frame.
    EXPECT_EQ(slider->positionX, 0);
    frame();
    EXPECT_NEAR(slider->positionX, -1, 1e-9);
    EXPECT_EQ(slider->selectedIndex, 1);
    EXPECT_EQ(slider->selected, SliderValue{std::string("Dark")});
    EXPECT_EQ(updates, 1);
}

TEST_F(MenuSliders, MovingPastTheFirstEntryWrapsToTheLast)
{
    slider->speedX = 1;
    frame();
    EXPECT_NEAR(slider->positionX, 1, 1e-9);
    // The index itself is not wrapped: it stays at -1, and only the lookup of the value wraps,
    // giving the last of the four themes.
    EXPECT_EQ(slider->selectedIndex, -1);
    EXPECT_EQ(slider->selected, SliderValue{std::string("Forest")});
    EXPECT_EQ(updates, 1);
}

TEST_F(MenuSliders, AFlingCoastsAndTheSnapSettlesOnAWholeEntry)
{
    slider->speedX = -0.1;
    int frameCount = 0;
    double lowest = 0;
    while (frameCount < 600) {
        frame();
        lowest = std::min(lowest, slider->positionX);
        ++frameCount;
    }
    // A settled strip rests at minus the selected index, whichever entry the fling reached.
    const double target = -slider->selectedIndex;
    EXPECT_GE(slider->selectedIndex, 1);
    EXPECT_NEAR(slider->positionX, target, 0.01);
    // Whichever way it approaches, the snap overshoots the whole position by little.
    EXPECT_GT(lowest, target - 0.5);
    EXPECT_GE(updates, 1);
}

TEST_F(MenuSliders, TheSnapPullsTowardTheMiddleEntry)
{
    // Less than half an entry away from 0, so the strip must return to the first entry and not go
    // on to -1.
    slider->positionX = -0.4;
    double furthest = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        furthest = std::max(furthest, slider->positionX);
    }
    EXPECT_EQ(slider->selectedIndex, 0);
    EXPECT_NEAR(slider->positionX, 0, 0.01);
    EXPECT_LT(furthest, 0.03);
}

TEST_F(MenuSliders, AClickWithoutMovingStaysPutAfterFiveDragUpdates)
{
    down(0.5, 0.5);
    // One frame takes hold and the rest are drag updates without movement. They fill all five
    // remembered speeds with 0, so the release has nothing to fling with.
    frames(7);
    up(0.5, 0.5);
    frames(1);
    EXPECT_EQ(slider->pressed, 0);
    EXPECT_EQ(slider->speedX, 0);
    frames(5);
    EXPECT_EQ(slider->positionX, 0);
}

TEST_F(MenuSliders, AShortClickFlingsWithTheSpeedsOfTheDragBefore)
{
    // The speed at release is the mean of the last five. Two still drag updates replace two of
    // these with 0, leaving 3 * -0.5 / 5 = -0.3.
    slider->lastSpeedsX = {-0.5, -0.5, -0.5, -0.5, -0.5};
    down(0.5, 0.5);
    frames(3); // the take-hold frame and two drag updates
    up(0.5, 0.5);
    frames(1);
    EXPECT_NEAR(slider->speedX, -0.3, 1e-9);
}

TEST_F(MenuSliders, ASecondFingerElsewhereDoesNotMoveAHeldSlider)
{
    down(0.5, 0.5);
    frames(2);
    // The last argument is the finger's slot. This finger lands at y 0.9, below the slider's edge
    // at 0.6, and then sweeps sideways; a slider that followed any finger would move.
    down(0.2, 0.9, 1);
    frames(2);
    down(0.9, 0.9, 1);
    frames(3);
    EXPECT_EQ(slider->pressedFinger, 0);
    EXPECT_EQ(slider->positionX, 0);
}

TEST_F(MenuSliders, AHeldSliderOfAMenuPushedToTheEndFollowsAndIsFlung)
{
    down(0.5, 0.5);
    frames(2);
    oMenuControl& front = scr_menu_create(0, 0, 1, 1);
    scr_menu_stack_pushtoend(*menu);
    EXPECT_EQ(global.menuStack.front(), front.id());
    for (int i = 1; i <= 5; ++i) {
        down(0.5 - 0.02 * i, 0.5);
        frames(1);
    }
    EXPECT_LT(slider->positionX, 0);
    // The release is where the last step left the pointer, 0.5 - 5 * 0.02 = 0.4, so the fling
    // comes from the drag and not from a jump at the end.
    up(0.4, 0.5);
    frames(1);
    EXPECT_EQ(slider->pressed, 0);
    EXPECT_LT(slider->speedX, 0);
}

TEST_F(MenuSliders, LockingOrDisablingAHeldSliderLetsGo)
{
    for (int which = 0; which < 2; ++which) {
        down(0.5, 0.5);
        frames(2);
        ASSERT_EQ(slider->pressed, 1);
        (which == 0 ? slider->locked : slider->enabled) = which == 0 ? 1 : 0;
        frames(1);
        EXPECT_EQ(slider->pressed, 0);
        // The finger lifts before the slider is made usable again, so the second round begins with
        // a new press.
        up(0.5, 0.5);
        frames(1);
        slider->locked = 0;
        slider->enabled = 1;
        frames(1);
    }
}

TEST_F(MenuSliders, OnlyTheFirstSliderUnderThePressTakesHold)
{
    // Placed exactly over the first slider. Overlapping buttons share a press, but a slider claims
    // it for dragging, so the one created first keeps it.
    oMenuObjectSlider& second = scr_menu_create_slider(*menu, 0.5, 0.5, std::array<int, 2>{1, 9}, 3, "9");
    frames(1);
    down(0.5, 0.5);
    frames(1);
    EXPECT_EQ(slider->pressed, 1);
    EXPECT_EQ(second.pressed, 0);
}

} // namespace
} // namespace vornisk
