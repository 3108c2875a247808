// Keyboard focus in a menu: which items a key can reach, in what order, what each menu key
// does to the focused item, and when the focus ring shows.
//
// The ring shows on every menu from the first menu key until the pointer moves or presses
// (global.menuFocusShown). A key that finds the ring hidden only shows it, on the item that
// had the focus (or the menu's default): a stray key never acts on an item nobody saw marked.
#pragma once

#include <vector>

#include "menu/menu_control.hpp"

namespace vornisk {

struct KeyEvent;

enum class MenuKey {
    none,
    up,
    down,
    left,
    right,
    // Tab and Shift+Tab: the next and previous item in reading order, wrapping.
    next,
    previous,
    // Enter or Space: presses the focused button, flips the focused toggle.
    press,
};

// What a pointer could use now: an enabled, unlocked button (also one the menu does not draw,
// which its owner draws), toggle or slider.
bool scr_menu_focusable(const oMenuObjectHittable& item);

// The focusable items in reading order: rows top to bottom (items whose centres lie within
// half the smaller one's height of the row's first share its row), each row left to right.
std::vector<oMenuObjectHittable*> scr_menu_focus_order(const oMenuControl& menu);

// The focused item made valid: the default (or the first in reading order) when there is
// none, the nearest focusable item when the focused one can no longer be used; none when
// the menu has nothing to focus.
oMenuObjectHittable* scr_menu_focus_current(oMenuControl& menu);

// Moves the focus to `item` (the ring glides there from where it was).
void scr_menu_focus_set(oMenuControl& menu, oMenuObjectHittable* item);

// Acts on one menu key as the menu's input step does; shows the ring. True when the key
// did something (so the caller consumes it).
bool scr_menu_focus_key(oMenuControl& menu, MenuKey key);

// The menu key a key event gives: arrows (and the board's cursor keys), Tab and Shift+Tab,
// Enter or Space (and the board's uncover keys; repeats of them press nothing).
MenuKey scr_menu_key_of(const KeyEvent& event);

// Part of the input step of the front menu: pointer motion or a press hides the ring; a
// menu key moves the focus or acts on the focused item.
void scr_menu_focus_step(oMenuControl& menu, const oInput& input);

// The ring's per-frame update: its glide and its fade (run with the items' updates).
void scr_menu_focus_update(oMenuControl& menu);

// The focus ring's rectangle in GUI units now (eased between the last two focused items),
// and its opacity; false when no ring is to be drawn.
struct FocusRing {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    double alpha = 0;
};
bool scr_menu_focus_ring(const oMenuControl& menu, FocusRing& ring);

// Draws the ring of the menu's focused item, if it shows (menu_draw.cpp). The menu draws it
// for its visible items; an owner that draws an invisible button itself draws its ring too.
void scr_menu_draw_focus(oMenuControl& menu);

} // namespace vornisk
