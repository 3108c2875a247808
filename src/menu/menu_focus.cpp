// Keyboard focus: reading order, moves by arrow and Tab, presses, slider steps, the ring's state.
#include "menu/menu_focus.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/easing.hpp"
#include "core/globals.hpp"
#include "menu/menu_draw.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {

// Seconds the ring takes to glide from one item to the next, and to fade in or out.
constexpr double ringMoveSeconds = 0.12;
constexpr double ringFadeSpeed = 8;
// GUI units within which two candidates count as equally near: the first in reading order
// wins, whatever the rounding of their positions.
constexpr double tie = 0.5;

struct Placed {
    oMenuObjectHittable* item;
    MenuItemRect r;
};

std::vector<Placed> placed_items(const oMenuControl& menu)
{
    std::vector<Placed> out;
    const auto add = [&](const auto& list) {
        for (const auto& item : list) {
            if (scr_menu_focusable(*item)) {
                out.push_back({item.get(), menu_item_rect(menu, *item)});
            }
        }
    };
    add(menu.buttons);
    add(menu.toggles);
    add(menu.sliders);
    return out;
}

std::vector<Placed> reading_order(const oMenuControl& menu)
{
    std::vector<Placed> items = placed_items(menu);
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) { return a.r.cy < b.r.cy; });
    // Rows by the first item of each: a strict order even where centres differ a little.
    auto rowStart = items.begin();
    while (rowStart != items.end()) {
        auto rowEnd = rowStart + 1;
        while (rowEnd != items.end() && rowEnd->r.cy - rowStart->r.cy < std::min(rowStart->r.h, rowEnd->r.h) / 2) {
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, [](const Placed& a, const Placed& b) { return a.r.cx < b.r.cx; });
        rowStart = rowEnd;
    }
    return items;
}

const Placed* find(const std::vector<Placed>& items, const oMenuObjectHittable* item)
{
    const auto it = std::find_if(items.begin(), items.end(), [item](const Placed& p) { return p.item == item; });
    return it == items.end() ? nullptr : &*it;
}

// The nearest item in the direction (dx, dy), one of the four axes. Items that overlap the
// focused one across the move (its beam) come first, nearest along it; the rest by distance
// along plus twice across, so a move keeps to its row or column where it can. Left and
// right keep to items that share the row; up and down wrap round to the far end. `items` is
// in reading order.
oMenuObjectHittable* spatial_move(const std::vector<Placed>& items, const Placed& from, int dx, int dy)
{
    const Placed* best = nullptr;
    double bestScore = std::numeric_limits<double>::infinity();
    bool bestInBeam = false;
    for (const Placed& p : items) {
        if (p.item == from.item) {
            continue;
        }
        const double ax = p.r.cx - from.r.cx;
        const double ay = p.r.cy - from.r.cy;
        const double along = dx != 0 ? ax * dx : ay * dy;
        const double across = dx != 0 ? std::abs(ay) : std::abs(ax);
        const double reach = dx != 0 ? (from.r.h + p.r.h) / 2 : (from.r.w + p.r.w) / 2;
        const bool inBeam = across < reach;
        const double sameRow = (from.r.h + p.r.h) / 4;
        if (dx != 0 ? (along <= 0 || !inBeam) : along <= sameRow) {
            continue;
        }
        const double score = inBeam ? along : along + 2 * across;
        if ((inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore - tie)) {
            bestScore = score;
            bestInBeam = inBeam;
            best = &p;
        }
    }
    if (best == nullptr && dy != 0 && !items.empty()) {
        // Round to the far end: its row (down wraps to the top), the nearest item across.
        const Placed& end = dy > 0 ? items.front() : items.back();
        for (const Placed& p : items) {
            const double across = std::abs(p.r.cx - from.r.cx);
            if (p.item != from.item && std::abs(p.r.cy - end.r.cy) < std::min(p.r.h, end.r.h) / 2
                && across < bestScore - tie) {
                bestScore = across;
                best = &p;
            }
        }
    }
    return best != nullptr ? best->item : nullptr;
}

void press_button(oMenuControl& menu, oMenuObjectButton& button)
{
    // A pointer's press at the button's centre and its release at once: the same ripple and
    // the same choice.
    button.pressedX = 0;
    button.pressedY = 0;
    button.pressedTime = menu.menuTime;
    button.clickedFade = 1;
    menu.selected = &button;
}

void flip_toggle(oMenuControl& menu, oMenuObjectToggle& toggle)
{
    toggle.pressedTime = menu.menuTime;
    toggle.clickedFade = 1;
    toggle.checked = toggle.checked != 0 ? 0 : 1;
    menu.selected = &toggle;
}

void step_slider(oMenuControl& menu, oMenuObjectSlider& slider, int by)
{
    // From rest: a fling or a snap under way ends where it is shown now.
    const double shown = slider.positionX + slider.keyOffset;
    slider.speedX = 0;
    slider.selectedIndex += by;
    slider.positionX = -slider.selectedIndex;
    slider.keyOffset = shown - slider.positionX;
    slider.selected = scr_menu_slider_entry(slider, slider.selectedIndex);
    slider.updatedDraw = 1;
    menu.updatedSlider = &slider;
}

} // namespace

bool scr_menu_focusable(const oMenuObjectHittable& item)
{
    return item.enabled != 0 && item.locked == 0;
}

std::vector<oMenuObjectHittable*> scr_menu_focus_order(const oMenuControl& menu)
{
    std::vector<oMenuObjectHittable*> out;
    for (const Placed& p : reading_order(menu)) {
        out.push_back(p.item);
    }
    return out;
}

oMenuObjectHittable* scr_menu_focus_current(oMenuControl& menu)
{
    if (menu.owns(menu.focused) && scr_menu_focusable(*menu.focused)) {
        return menu.focused;
    }
    const std::vector<Placed> items = reading_order(menu);
    oMenuObjectHittable* pick = nullptr;
    if (menu.owns(menu.focused)) {
        // It was disabled under the focus: the nearest one takes it.
        const MenuItemRect at = menu_item_rect(menu, *menu.focused);
        double nearest = std::numeric_limits<double>::infinity();
        for (const Placed& p : items) {
            const double d = std::hypot(p.r.cx - at.cx, p.r.cy - at.cy);
            if (d < nearest) {
                nearest = d;
                pick = p.item;
            }
        }
    } else if (menu.owns(menu.focusDefault) && scr_menu_focusable(*menu.focusDefault)) {
        pick = menu.focusDefault;
    } else if (!items.empty()) {
        pick = items.front().item;
    }
    menu.focused = pick;
    return pick;
}

void scr_menu_focus_set(oMenuControl& menu, oMenuObjectHittable* item)
{
    if (item == menu.focused) {
        return;
    }
    menu.focusFrom = menu.focused;
    menu.focusMoveTime = 0;
    menu.focused = item;
}

bool scr_menu_focus_key(oMenuControl& menu, MenuKey key)
{
    if (key == MenuKey::none) {
        return false;
    }
    const bool wasShown = global.menuFocusShown != 0;
    global.menuFocusShown = 1;
    oMenuObjectHittable* focused = scr_menu_focus_current(menu);
    if (focused == nullptr) {
        return false;
    }
    if (!wasShown) {
        return true;
    }
    auto* slider = dynamic_cast<oMenuObjectSlider*>(focused);
    if (slider != nullptr && (key == MenuKey::left || key == MenuKey::right)) {
        step_slider(menu, *slider, key == MenuKey::right ? 1 : -1);
        return true;
    }
    if (key == MenuKey::press) {
        if (auto* button = dynamic_cast<oMenuObjectButton*>(focused)) {
            press_button(menu, *button);
        } else if (auto* toggle = dynamic_cast<oMenuObjectToggle*>(focused)) {
            flip_toggle(menu, *toggle);
        }
        return true;
    }

    const std::vector<Placed> items = reading_order(menu);
    const Placed* from = find(items, focused);
    if (from == nullptr) {
        return false;
    }
    const auto index = static_cast<std::ptrdiff_t>(from - items.data());
    const auto count = static_cast<std::ptrdiff_t>(items.size());
    oMenuObjectHittable* to = nullptr;
    switch (key) {
    case MenuKey::next: to = items[static_cast<std::size_t>((index + 1) % count)].item; break;
    case MenuKey::previous: to = items[static_cast<std::size_t>((index + count - 1) % count)].item; break;
    case MenuKey::up: to = spatial_move(items, *from, 0, -1); break;
    case MenuKey::down: to = spatial_move(items, *from, 0, 1); break;
    case MenuKey::left: to = spatial_move(items, *from, -1, 0); break;
    case MenuKey::right: to = spatial_move(items, *from, 1, 0); break;
    default: break;
    }
    if (to != nullptr) {
        scr_menu_focus_set(menu, to);
    }
    // A move with nowhere to go is still the menu's key: nothing under the menu takes it.
    return true;
}

MenuKey scr_menu_key_of(const KeyEvent& event)
{
    if (event.edge == KeyEdge::up) {
        return MenuKey::none;
    }
    const KeyChord chord = event.chord();
    const KeyBindings& b = global.keyBindings;
    const auto is = [&](int key, KeyAction action) {
        return chord == KeyChord{key, 0} || b.binds(action, chord);
    };
    // A held key moves on at the system's rate; a held press presses once.
    if (event.edge == KeyEdge::down && (chord == KeyChord{keyReturn, 0} || chord == KeyChord{keySpace, 0}
                                        || b.binds(KeyAction::uncover, chord))) {
        return MenuKey::press;
    }
    if (chord == KeyChord{keyTab, 0}) {
        return MenuKey::next;
    }
    if (chord == KeyChord{keyTab, keyModShift}) {
        return MenuKey::previous;
    }
    // The board's cursor keys move the focus too (W/A/S/D, h/j/k/l, or the player's own).
    if (is(keyUp, KeyAction::cursorUp)) {
        return MenuKey::up;
    }
    if (is(keyDown, KeyAction::cursorDown)) {
        return MenuKey::down;
    }
    if (is(keyLeft, KeyAction::cursorLeft)) {
        return MenuKey::left;
    }
    if (is(keyRight, KeyAction::cursorRight)) {
        return MenuKey::right;
    }
    return MenuKey::none;
}

void scr_menu_focus_step(oMenuControl& menu, const oInput& input)
{
    // The mouse's position moves with or without a button; a touch or a click anywhere
    // counts too. The first look only notes where the mouse is.
    bool pointerUsed = menu.focusPointerSeen != 0
                       && (input.touchXGui[0] != menu.focusPointerX || input.touchYGui[0] != menu.focusPointerY);
    for (int slot = 0; slot < pointerSlots; ++slot) {
        pointerUsed = pointerUsed || input.touchPressed[static_cast<std::size_t>(slot)] != 0;
    }
    menu.focusPointerSeen = 1;
    menu.focusPointerX = input.touchXGui[0];
    menu.focusPointerY = input.touchYGui[0];
    if (pointerUsed) {
        global.menuFocusShown = 0;
    }
    if (menu.takesKeys == 0) {
        return;
    }
    Input& keys = *platform().input;
    // In the order they came (two presses of a key in one frame move twice), up to the first
    // choice: the screen acts on one a frame. Consumed after, since consuming takes every
    // press of the key in the frame.
    std::array<int, 16> used{};
    std::size_t usedCount = 0;
    for (const KeyEvent& event : keys.key_events()) {
        if (event.consumed || menu.selected != nullptr || usedCount == used.size()) {
            continue;
        }
        const MenuKey key = scr_menu_key_of(event);
        if (key != MenuKey::none && scr_menu_focus_key(menu, key)) {
            used[usedCount++] = event.key;
        }
    }
    for (std::size_t i = 0; i < usedCount; ++i) {
        keys.consume_key(used[i]);
    }
}

bool scr_menu_focus_ring(const oMenuControl& menu, FocusRing& ring)
{
    if (!(menu.focusAlpha > 0) || !menu.owns(menu.focused)) {
        return false;
    }
    const MenuItemRect to = menu_item_rect(menu, *menu.focused);
    MenuItemRect r = to;
    if (menu.owns(menu.focusFrom) && menu.focusMoveTime < ringMoveSeconds) {
        const MenuItemRect from = menu_item_rect(menu, *menu.focusFrom);
        const double t = ease_quadOut(0, 1, menu.focusMoveTime, ringMoveSeconds);
        r = {from.cx + (to.cx - from.cx) * t, from.cy + (to.cy - from.cy) * t, from.w + (to.w - from.w) * t,
             from.h + (to.h - from.h) * t};
    }
    ring = {r.cx - r.w / 2, r.cy - r.h / 2, r.cx + r.w / 2, r.cy + r.h / 2, menu.focusAlpha * menu.alpha};
    return ring.alpha > 0;
}

void scr_menu_focus_update(oMenuControl& menu)
{
    const double dt = global.deltaTimeGameS;
    menu.focusMoveTime += dt;
    // Only the menu that takes the keys marks an item.
    const bool front = !global.menuStack.empty() && global.menuStack.front() == menu.id();
    const bool takes = global.menuFocusShown != 0 && menu.active != 0 && menu.takesKeys != 0 && front;
    // A screen opened by a key shows its ring at once, on the item it starts on.
    if (takes && menu.focused == nullptr) {
        scr_menu_focus_current(menu);
    }
    const bool shows = takes && menu.owns(menu.focused);
    menu.focusAlpha = std::clamp(menu.focusAlpha + (shows ? ringFadeSpeed : -ringFadeSpeed) * dt, 0.0, 1.0);
}

} // namespace vornisk
