// Keyboard focus: reading order, arrow and Tab moves, presses, slider steps, the ring's showing
// and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.hpp"
#include "look/themes.hpp"
#include "menu/menu_draw.hpp"
#include "menu/menu_focus.hpp"
#include "menu_game.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

using Kind = DrawCall::Kind;

// One of each kind, a disabled and a locked button, and two buttons side by side at the bottom:
//     play                 (0.5, 0.2)
//     label    toggle      (0.25 / 0.6, 0.4)
//     off (disabled)       (0.5, 0.5)
//     locked               (0.5, 0.55)
//     slider               (0.5, 0.65)
//     left       right     (0.3 / 0.7, 0.85)
class MenuFocus : public test::MenuGame {
protected:
    // Creation order differs from screen order on purpose: left and right are made before the
    // toggle and the slider that stand above them, so an order taken from creation would fail the
    // reading-order test.
    void SetUp() override
    {
        MenuGame::SetUp();
        // While the ring is hidden, the first Tab or arrow only shows it and moves nothing. Tests
        // that need a key to act at once go through focus(), which sets this flag to 1.
        global.menuFocusShown = 0;
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.3, 0.08);
        play = &scr_menu_create_button(*menu, 0.5, 0.2, "PLAY", "play", 1);
        off = &scr_menu_create_button(*menu, 0.5, 0.5, "OFF", "off");
        off->enabled = 0;
        locked = &scr_menu_create_button(*menu, 0.5, 0.55, "LOCKED", "locked");
        locked->locked = 1;
        left = &scr_menu_create_button(*menu, 0.3, 0.85, "LEFT", "left");
        right = &scr_menu_create_button(*menu, 0.7, 0.85, "RIGHT", "right");
        scr_menu_create_label(*menu, 0.25, 0.4, "Label");
        toggle = &scr_menu_create_toggle(*menu, 0.6, 0.4, "sound", 0);
        // Settings reach only items created after the call: the buttons and the toggle keep 0.3 by
        // 0.08, while the slider gets 0.8 by 0.09.
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.8, 0.09);
        slider = &scr_menu_create_slider(*menu, 0.5, 0.65, std::vector<std::string>{"A", "B", "C"}, "A", "Default");
        frames(1);
    }

    // The cast to a reference throws std::bad_cast when the platform's input is not the null one,
    // so a wrong setup stops the test here.
    NullInput& keys() { return dynamic_cast<NullInput&>(*platform().input); }
    // The key goes down and up before the next frame, which runs.
    void key(int code, int modifiers = 0)
    {
        keys().tap_key(code, modifiers);
        frames(1);
    }
    // Focuses `item` with the ring shown, as after earlier keys.
    void focus(oMenuObjectHittable* item)
    {
        // Without this the next key would be spent on showing the ring, and a test that expects a
        // move or a press from one key would fail.
        global.menuFocusShown = 1;
        menu->focused = item;
    }

    oMenuObjectButton* play = nullptr;
    oMenuObjectButton* off = nullptr;
    oMenuObjectButton* locked = nullptr;
    oMenuObjectButton* left = nullptr;
    oMenuObjectButton* right = nullptr;
    oMenuObjectToggle* toggle = nullptr;
    oMenuObjectSlider* slider = nullptr;
};

TEST_F(MenuFocus, ReadingOrderHoldsWhatAPointerCanUseRowByRow)
{
    using Items = std::vector<oMenuObjectHittable*>;
    // The label, the disabled button and the locked one are left out. left and right share y 0.85,
    // so x orders them: 0.3 comes before 0.7.
    EXPECT_EQ(scr_menu_focus_order(*menu), (Items{play, toggle, slider, left, right}));

    // A button the menu does not draw (its owner does) is still a pointer's; a disabled
    // slider is not.
    play->visible = 0;
    slider->enabled = 0;
    EXPECT_EQ(scr_menu_focus_order(*menu), (Items{play, toggle, left, right}));
}

TEST_F(MenuFocus, TheFirstKeyOnlyShowsTheRingThenTabCyclesBothWays)
{
    key(keyTab);
    EXPECT_EQ(global.menuFocusShown, 1);
    EXPECT_EQ(menu->focused, play) << "a hidden ring shows where it is before it moves";

    // The list starts after play, because the first Tab left the focus there, and it ends with
    // play, so the fifth step also covers the wrap from right back to the first item.
    const std::vector<oMenuObjectHittable*> forward{toggle, slider, left, right, play};
    for (oMenuObjectHittable* expected : forward) {
        key(keyTab);
        EXPECT_EQ(menu->focused, expected);
    }
    key(keyTab, keyModShift);
    EXPECT_EQ(menu->focused, right) << "Shift+Tab wraps back to the last";
    key(keyTab, keyModShift);
    EXPECT_EQ(menu->focused, left);
}

TEST_F(MenuFocus, ArrowsMoveToTheNearestItemThatWay)
{
    struct Case {
        const char* name;
        oMenuObjectHittable* from;
        int key;
        oMenuObjectHittable* to;
    };
    // From y 0.4 the way down passes off at 0.5 and locked at 0.55 and reaches the slider at 0.65.
    // From x 0.5 both bottom buttons lie 0.2 across, and left, the earlier in reading order, is
    // expected whether the move comes down from the slider or wraps up from play.
    const Case cases[] = {
        {"down to the toggle below, off centre", play, keyDown, toggle},
        {"down over the disabled and locked ones", toggle, keyDown, slider},
        {"down from the slider: the nearer across of two", slider, keyDown, left},
        {"right along the row", left, keyRight, right},
        {"left along the row", right, keyLeft, left},
        {"left with nothing in the row stays", left, keyLeft, left},
        {"right with nothing in the row stays", toggle, keyRight, toggle},
        {"up from the top wraps to the bottom row", play, keyUp, left},
        {"down from the bottom wraps to the top", right, keyDown, play},
        {"up from the right of the bottom row", right, keyUp, slider},
    };
    // Each case sets its own starting item, so a failed move does not carry into the next one.
    for (const Case& c : cases) {
        focus(c.from);
        key(c.key);
        EXPECT_EQ(menu->focused, c.to) << c.name << ": at " << menu_item_rect(*menu, *menu->focused).cx << ", "
                                       << menu_item_rect(*menu, *menu->focused).cy;
    }
}

TEST_F(MenuFocus, TheBoardsCursorKeysMoveTooAndOnlyPlainChordsCount)
{
    struct Case {
        int key;
        int modifiers;
        KeyEdge edge;
        MenuKey expected;
    };
    // Moves answer to key repeats as well as to the first press, so a held arrow keeps travelling.
    // Return counts on neither a repeat nor a release, so holding it does not press again. Ctrl
    // turns even an arrow or Tab into none.
    const Case cases[] = {
        {'s', 0, KeyEdge::down, MenuKey::down},       {'k', 0, KeyEdge::repeat, MenuKey::up},
        {keyLeft, 0, KeyEdge::repeat, MenuKey::left}, {'d', 0, KeyEdge::down, MenuKey::right},
        {keySpace, 0, KeyEdge::down, MenuKey::press}, {keyReturn, 0, KeyEdge::repeat, MenuKey::none},
        {keyReturn, 0, KeyEdge::up, MenuKey::none},   {keyTab, keyModCtrl, KeyEdge::down, MenuKey::none},
        {keyDown, keyModCtrl, KeyEdge::down, MenuKey::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scr_menu_key_of(KeyEvent{c.key, c.modifiers, c.edge, false}), c.expected)
            << key_chord_name({c.key, c.modifiers}) << " edge " << static_cast<int>(c.edge);
    }
}

TEST_F(MenuFocus, EnterPressesAButtonAsAPointerDoesAndSpaceFlipsAToggle)
{
    focus(play);
    key(keyReturn);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "play");
    EXPECT_EQ(play->pressedTime, menu->menuTime) << "the ripple starts at the key";
    // A pointer press stores its offset from the button's centre as a share of the button's size.
    // A key has no position, so 0 puts the ripple in the middle.
    EXPECT_EQ(play->pressedX, 0);
    EXPECT_GT(play->clickedFade, 0.9);

    focus(toggle);
    key(keySpace);
    EXPECT_EQ(toggle->checked, 1);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "sound");
    key(keySpace);
    EXPECT_EQ(toggle->checked, 0);

    // A key the menu used is gone for whatever reads the keys after it.
    focus(play);
    keys().tap_key(keyReturn);
    frames(1);
    EXPECT_FALSE(platform().input->key_pressed(keyReturn));
}

TEST_F(MenuFocus, LeftAndRightStepAFocusedSliderOneEntryAndItGlidesToRest)
{
    focus(slider);
    key(keyRight);
    EXPECT_EQ(slider->selectedIndex, 1);
    EXPECT_EQ(std::get<std::string>(slider->selected), "B");
    EXPECT_EQ(scr_menu_get_updated_slider(*menu), slider);
    // The value and the picture are kept apart: positionX jumps straight to minus the selected
    // index, and keyOffset holds the remaining distance, which shrinks to exactly 0 within the 30
    // frames below.
    EXPECT_EQ(slider->positionX, -1) << "the value is at rest at once";
    EXPECT_GT(slider->keyOffset, 0) << "the strip is still drawn near the entry it left";
    frames(30);
    EXPECT_EQ(slider->keyOffset, 0);
    EXPECT_EQ(menu->focused, slider) << "the focus stays";

    // From B the first Left reaches A, and the second passes the start of the list and lands on C.
    key(keyLeft);
    key(keyLeft);
    EXPECT_EQ(std::get<std::string>(slider->selected), "C") << "wraps round from the first";

    // A fling under way ends where the strip stands, one entry on.
    frames(30);
    slider->speedX = 0.05;
    frames(1);
    // Read after the frame that moved the strip, so the step is measured from the entry the fling
    // has reached and not from the one it started at.
    const int shown = slider->selectedIndex;
    key(keyRight);
    EXPECT_EQ(slider->speedX, 0);
    EXPECT_EQ(slider->selectedIndex, shown + 1);
}

TEST_F(MenuFocus, TheRingShowsAfterAKeyAndHidesWhenThePointerMovesOrPresses)
{
    // Records a single draw of the menu and looks for the ring's canvas being put on the screen.
    // Older calls are cleared first, since a ring drawn in an earlier recording would otherwise
    // count.
    const auto ring_drawn = [this] {
        NullDraw& d = dynamic_cast<NullDraw&>(*platform().draw);
        d.calls.clear();
        d.recording = true;
        menu->draw_gui();
        d.recording = false;
        for (const DrawCall& call : d.calls) {
            if (call.kind == Kind::canvasDraw && call.canvas == menu->focusSurf) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(ring_drawn());
    // This key finds the ring hidden, so it shows it and leaves the focus on play, as the check
    // after the pointer moves confirms.
    key(keyDown);
    frames(10);
    EXPECT_EQ(menu->focusAlpha, 1);
    EXPECT_TRUE(ring_drawn());

    // The pointer moves without being pressed; movement alone has to hide the ring.
    scenario.set_pointer(0, false, 300, 200);
    frames(10);
    EXPECT_EQ(global.menuFocusShown, 0);
    EXPECT_EQ(menu->focusAlpha, 0);
    EXPECT_FALSE(ring_drawn());
    EXPECT_EQ(menu->focused, play) << "the focus is kept for the next key";

    key(keyDown);
    frames(1);
    EXPECT_EQ(global.menuFocusShown, 1);
    down(0.01, 0.01);
    frames(1);
    EXPECT_EQ(global.menuFocusShown, 0) << "a press where the mouse already was";
}

TEST_F(MenuFocus, OnlyTheFrontMenuTakesKeysAndShowsItsRing)
{
    focus(play);
    // A new menu goes to the front of the stack, so from here on the first menu is behind it,
    // although its play button still has the focus.
    oMenuControl& front = scr_menu_create(0, 0, 1, 1);
    oMenuObjectButton& other = scr_menu_create_button(front, 0.5, 0.5, "OTHER", "other");
    frames(1);
    key(keyReturn);
    EXPECT_EQ(scr_menu_selected_tag(*menu), "");
    EXPECT_EQ(scr_menu_selected_tag(front), "other");
    // Nothing focused this button by hand. The ring's flag is shared by all menus and was already
    // 1, so Return went straight to the front menu's first usable item.
    EXPECT_EQ(front.focused, &other);
    frames(10);
    EXPECT_EQ(menu->focusAlpha, 0);
    EXPECT_EQ(front.focusAlpha, 1);

    // A menu that holds its keys back leaves them to whatever reads them next.
    front.takesKeys = 0;
    keys().tap_key(keyReturn);
    frames(1);
    EXPECT_EQ(scr_menu_selected_tag(front), "");
    // The opposite of a used key, which reads as not pressed after the frame. It also shows that
    // the menu behind did not take the key in place of the front one.
    EXPECT_TRUE(platform().input->key_pressed(keyReturn));
}

TEST_F(MenuFocus, AnItemDisabledUnderTheFocusHandsItToTheNearest)
{
    focus(slider);
    slider->enabled = 0;
    // locked and off are closer to the slider, 0.1 and 0.15 above it, but cannot hold the focus.
    // The toggle, 0.25 above, is the one chosen.
    EXPECT_EQ(scr_menu_focus_current(*menu), toggle);
    // The default is where a menu starts; a default that cannot be used gives the first.
    menu->focused = nullptr;
    menu->focusDefault = right;
    EXPECT_EQ(scr_menu_focus_current(*menu), right);
    // The focus has to be emptied again, because the call above left right focused and the default
    // matters only when nothing is.
    menu->focused = nullptr;
    right->locked = 1;
    EXPECT_EQ(scr_menu_focus_current(*menu), play);
}

TEST_F(MenuFocus, TheRingIsAnOutlineAroundTheItemInTheTextColour)
{
    scr_themes_create();
    scr_theme_apply("Dark");
    focus(play);
    // Gives the ring time to fade in fully; the alpha of 1 checked at the end depends on it.
    frames(10);
    NullDraw& d = dynamic_cast<NullDraw&>(*platform().draw);
    d.calls.clear();
    d.recording = true;
    scr_menu_draw_focus(*menu);
    d.recording = false;

    const MenuItemRect r = menu_item_rect(*menu, *play);
    const DrawCall* shown = nullptr;
    int erased = 0;
    int drawn = 0;
    for (const DrawCall& call : d.calls) {
        if (call.kind == Kind::canvasDraw) {
            shown = &call;
        } else if (call.kind == Kind::picture) {
            // The pieces are put together on the ring's own canvas and not on the screen, so
            // erasing the corners' insides cannot cut into the menu behind.
            EXPECT_EQ(call.target, menu->focusSurf);
            (call.blend == Blend::erase ? erased : drawn) += 1;
            if (call.blend != Blend::erase) {
                EXPECT_EQ(call.color, global.textColor);
            }
        }
    }
    // Has to be an ASSERT: the checks below read through this pointer, and it stays null if the
    // canvas was not drawn.
    ASSERT_NE(shown, nullptr);
    // Four straight pieces and four corners, then the corners' insides erased.
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(erased, 4);
    // The rectangle is kept as centre and size, so its left edge is cx minus half of w. The canvas
    // must begin outside that edge, by less than 20.
    EXPECT_LT(shown->x, r.cx - r.w / 2);
    EXPECT_LT(shown->y, r.cy - r.h / 2);
    EXPECT_GT(shown->x, r.cx - r.w / 2 - 20) << "close around the item";
    EXPECT_EQ(shown->alpha, 1);
}

} // namespace
} // namespace vornisk
