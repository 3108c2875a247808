// oMenuControl and its items: factories, per-frame item updates, queries, clean-up, the stack.
#include "menu/menu_control.hpp"

#include <algorithm>

#include "core/collections.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "menu/menu_draw.hpp"
#include "menu/menu_focus.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// ---- the menu ----------------------------------------------------------------------------

void oMenuControl::on_create()
{
    // Looked up once, at creation, so the pointer tracker should exist before the menu is made.
    inputController = runtime().find<oInput>();
}

void oMenuControl::step()
{
    // With handlesStep at 0 the menu's own step is skipped, yet its items still refresh their hit
    // areas and run their fades.
    if (handlesStep != 0) {
        scr_menu_step(*this);
    }
    update_items();
}

void oMenuControl::update_items()
{
    for (auto& button : buttons) {
        button->step();
    }
    for (auto& slider : sliders) {
        slider->step();
    }
    for (auto& toggle : toggles) {
        toggle->step();
    }
    // Runs last, when buttons, sliders and toggles already have this frame's hit areas.
    scr_menu_focus_update(*this);
}

void oMenuControl::on_destroy()
{
    // clean_up releases the items as well; the cleanedUp flag turns whichever call comes second
    // into a no-op.
    scr_menu_clean_up(*this);
}

void oMenuControl::clean_up()
{
    scr_menu_clean_up(*this);
    // A gone menu leaves the stack at once: an entry left behind a live front menu would
    // never be pruned, and every settings screen closed over the main menu would add one.
    list_delete_value(global.menuStack, id());
}

// Compares addresses only and reads nothing through `item`, so it can be asked about a pointer
// whose item has already been destroyed.
bool oMenuControl::owns(const oMenuObject* item) const
{
    if (item == nullptr) {
        return false;
    }
    const auto in = [item](const auto& list) {
        return std::any_of(list.begin(), list.end(), [item](const auto& owned) { return owned.get() == item; });
    };
    return in(buttons) || in(labels) || in(sprites) || in(sliders) || in(toggles);
}

// ---- item updates ------------------------------------------------------------------------

void scr_calculate_button_area(oMenuObjectHittable& item)
{
    // x and y are the item's centre: x = 100 with a width of 40 spans 80 to 120.
    item.x0 = item.x - item.width / 2;
    item.y0 = item.y - item.height / 2;
    item.x1 = item.x + item.width / 2;
    item.y1 = item.y + item.height / 2;
}

// clickedFade has no lower bound on purpose: drawing treats a negative fade as "no highlight".
void oMenuObjectButton::step()
{
    // Recomputed in every step, so an item moved or resized after its creation is hit in the right
    // place from its next step on.
    scr_calculate_button_area(*this);
    clickedFade -= global.deltaTimeGameS;
}

void oMenuObjectSlider::step()
{
    scr_calculate_button_area(*this);
    // A key's glide: most of the way within a tenth of a second, and exactly at rest after.
    const double dt = global.deltaTimeGameS;
    // While the slider is pressed the offset is dropped at once, so a glide cannot add to a drag.
    keyOffset = pressed != 0 ? 0 : value_shift(lerp_time(keyOffset, 0, 0.001, 5 * dt), 0, dt / 10);
}

void oMenuObjectToggle::step()
{
    scr_calculate_button_area(*this);
    // A fade of 1 runs out in a third of a second, where a button's takes a full second.
    clickedFade -= 3 * global.deltaTimeGameS;
    checkedTimer = value_shift(checkedTimer, checked != 0 ? 1.0 : 0.0, 3 * global.deltaTimeGameS);
}

// ---- factories ---------------------------------------------------------------------------

oMenuControl& scr_menu_create(double x, double y, double width, double height, const oMenuControl* before)
{
    oMenuControl& menu = runtime().create<oMenuControl>(0);
    menu.x = x;
    menu.y = y;
    menu.width = width;
    menu.height = height;
    auto& stack = global.menuStack;
    // Without `before` the index is -1, which the insertion below raises to 0, the front of the
    // stack.
    const int at = before != nullptr ? array_find_index(stack, before->id()) : -1;
    // The new menu goes directly ahead of `before`: with the stack 7, 9 and `before` being 9, the
    // index is 1 and the result is 7, new, 9.
    stack.insert(stack.begin() + std::max(at, 0), menu.id());
    return menu;
}

// These defaults are copied into an item when it is created, so a change here reaches only the
// items added afterwards.
void scr_menu_set_button_settings(oMenuControl& menu, HAlign halign, VAlign valign, Font font, double width,
                                  double height)
{
    menu.aHalign = halign;
    menu.aValign = valign;
    menu.aFont = font;
    menu.aWidth = width;
    menu.aHeight = height;
}

namespace {

// Each item is held by its own unique_ptr, so the returned reference stays valid when the vector
// grows. The item keeps a plain pointer back to its menu, which therefore must not move or go away
// before it.
template <class Item>
Item& add_item(oMenuControl& menu, std::vector<std::unique_ptr<Item>>& list, double x, double y)
{
    auto& item = *list.emplace_back(std::make_unique<Item>());
    item.menu = &menu;
    item.x = x;
    item.y = y;
    return item;
}

template <class Item>
void take_defaults(const oMenuControl& menu, Item& item)
{
    item.width = menu.aWidth;
    item.height = menu.aHeight;
    item.font = menu.aFont;
    item.valign = menu.aValign;
    item.halign = menu.aHalign;
}

} // namespace

oMenuObjectButton& scr_menu_create_button(oMenuControl& menu, double x, double y, std::string text, std::string tag,
                                          int filled)
{
    auto& button = add_item(menu, menu.buttons, x, y);
    button.text = std::move(text);
    button.tag = std::move(tag);
    button.filled = filled;
    take_defaults(menu, button);
    // Computed here already, so that the button has a valid hit area before its first step.
    scr_calculate_button_area(button);
    return button;
}

oMenuObjectLabel& scr_menu_create_label(oMenuControl& menu, double x, double y, std::string text)
{
    auto& label = add_item(menu, menu.labels, x, y);
    label.text = std::move(text);
    take_defaults(menu, label);
    return label;
}

oMenuObjectSprite& scr_menu_create_sprite(oMenuControl& menu, double x, double y, double width, double height,
                                          Sprite sprite, int color)
{
    auto& item = add_item(menu, menu.sprites, x, y);
    item.width = width;
    item.height = height;
    item.sprite = sprite;
    item.color = color;
    return item;
}

namespace {

oMenuObjectSlider& add_slider(oMenuControl& menu, double x, double y, std::string sample)
{
    auto& slider = add_item(menu, menu.sliders, x, y);
    slider.width = 1;
    slider.height = 1;
    slider.pressedLastX = x;
    slider.standardSeperation = std::move(sample);
    take_defaults(menu, slider);
    return slider;
}

} // namespace

oMenuObjectSlider& scr_menu_create_slider(oMenuControl& menu, double x, double y, std::vector<std::string> data,
                                          const std::string& value, std::string sample)
{
    auto& slider = add_slider(menu, x, y, std::move(sample));
    slider.usesData = 1;
    slider.data = std::move(data);
    // Needs usesData and data in place, since the position is found by searching the entries for
    // the value.
    scr_menu_slider_set_position(slider, value);
    scr_calculate_button_area(slider);
    return slider;
}

oMenuObjectSlider& scr_menu_create_slider(oMenuControl& menu, double x, double y, std::array<int, 2> bounds,
                                          int value, std::string sample)
{
    auto& slider = add_slider(menu, x, y, std::move(sample));
    slider.usesData = 0;
    slider.boundLower = bounds[0];
    slider.boundHigher = bounds[1];
    // The bounds must be set before this call, because the index is counted from boundLower.
    scr_menu_slider_set_position(slider, value);
    scr_calculate_button_area(slider);
    return slider;
}

oMenuObjectToggle& scr_menu_create_toggle(oMenuControl& menu, double x, double y, std::string tag, int checked)
{
    auto& toggle = add_item(menu, menu.toggles, x, y);
    toggle.tag = std::move(tag);
    toggle.checked = checked;
    // Starts at the resting value, so a toggle created as checked does not animate when it
    // appears.
    toggle.checkedTimer = checked;
    toggle.width = menu.aWidth;
    toggle.height = menu.aHeight;
    scr_calculate_button_area(toggle);
    return toggle;
}

// ---- sliders -----------------------------------------------------------------------------

void scr_menu_slider_set_position(oMenuObjectSlider& slider, const SliderValue& value)
{
    slider.selected = value;
    if (slider.usesData != 0) {
        const auto* text = std::get_if<std::string>(&value);
        // A text that is not among the entries, or a value of the wrong type, selects index -1.
        slider.selectedIndex = text != nullptr ? array_find_index(slider.data, *text) : -1;
    } else {
        const auto* number = std::get_if<int>(&value);
        // With bounds 5 to 20 the value 8 gives index 3. The range is not checked: 30 would give
        // 25.
        slider.selectedIndex = number != nullptr ? *number - slider.boundLower : -1;
    }
    // The strip moves against the index, so index 3 lies at -3. Clearing keyOffset ends a glide
    // that belonged to the old position.
    slider.positionX = -slider.selectedIndex;
    slider.keyOffset = 0;
    slider.updatedDraw = 1;
}

SliderValue scr_menu_slider_entry(const oMenuObjectSlider& slider, int k)
{
    // No entries (empty data, or bounds the wrong way round) leaves nothing to wrap onto.
    if (slider.usesData != 0) {
        const int n = static_cast<int>(slider.data.size());
        if (n == 0) {
            return std::monostate{};
        }
        // Wraps in both directions: among four entries, k = -1 gives entry 3 and k = 4 gives entry
        // 0.
        return slider.data[static_cast<std::size_t>(mod_negative(k, n))];
    }
    // Both bounds are included: 5 to 20 makes 16 entries, so k = 16 wraps to 5 and k = -1 to 20.
    const int n = slider.boundHigher - slider.boundLower + 1;
    if (n <= 0) {
        return std::monostate{};
    }
    return mod_negative(k, n) + slider.boundLower;
}

// ---- queries -----------------------------------------------------------------------------

oMenuObjectHittable* scr_menu_get_selected(const oMenuControl& menu)
{
    // The stored pointer is handed out only while one of the menu's lists still holds the item, so
    // callers get null and not a dangling pointer.
    return menu.owns(menu.selected) ? menu.selected : nullptr;
}

oMenuObjectSlider* scr_menu_get_updated_slider(const oMenuControl& menu)
{
    return menu.owns(menu.updatedSlider) ? menu.updatedSlider : nullptr;
}

std::string scr_menu_selected_tag(const oMenuControl& menu)
{
    // With nothing selected the casts below yield null and the tag is empty; a selected slider
    // ends there too.
    const oMenuObjectHittable* chosen = scr_menu_get_selected(menu);
    if (const auto* button = dynamic_cast<const oMenuObjectButton*>(chosen)) {
        return button->tag;
    }
    if (const auto* toggle = dynamic_cast<const oMenuObjectToggle*>(chosen)) {
        return toggle->tag;
    }
    return "";
}

// ---- clean-up and the stack --------------------------------------------------------------

void scr_menu_clean_up(oMenuControl& menu)
{
    if (menu.cleanedUp != 0) {
        return;
    }
    menu.cleanedUp = 1;
    // These point at items of the lists below, so they are dropped before the items are destroyed.
    menu.selected = nullptr;
    menu.updatedSlider = nullptr;
    menu.focused = nullptr;
    menu.focusDefault = nullptr;
    menu.focusFrom = nullptr;
    platform().draw->canvas_free(menu.focusSurf);
    // Forgets the freed canvas, so that its handle is not used again.
    menu.focusSurf = noCanvas;
    scr_list_instance_destroy(menu.buttons);
    scr_list_instance_destroy(menu.labels);
    scr_list_instance_destroy(menu.sprites);
    // The canvases are freed while the sliders still exist, since their handles are reached
    // through them.
    for (auto& slider : menu.sliders) {
        scr_menu_slider_free_canvas(*slider);
    }
    scr_list_instance_destroy(menu.sliders);
    scr_list_instance_destroy(menu.toggles);
}

void scr_menu_stack_pushtoend(const oMenuControl& menu)
{
    // Taken out before it is appended, so the menu does not stand in the stack twice.
    list_delete_value(global.menuStack, menu.id());
    global.menuStack.push_back(menu.id());
}

void scr_menu_stack_bringtofront(const oMenuControl& menu)
{
    scr_menu_stack_pushtoend(menu);
    auto& stack = global.menuStack;
    // Moves the last entry to the front and keeps the order of the rest: a, b, c, new becomes new,
    // a, b, c. The push above guarantees that the stack is not empty, which the + 1 needs.
    std::rotate(stack.rbegin(), stack.rbegin() + 1, stack.rend());
}

void scr_menu_stack_prune_front()
{
    auto& stack = global.menuStack;
    // Stops at the first live menu, so a dead id behind it stays until it reaches the front
    // itself.
    while (!stack.empty() && runtime().get<oMenuControl>(stack.front()) == nullptr) {
        stack.erase(stack.begin());
    }
}

} // namespace vornisk
