// The headless dump of menus: the stack front first, each menu with its items in GUI units.
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "art/art.hpp"
#include "menu/menu_control.hpp"
#include "menu/menu_draw.hpp"

namespace vornisk {

namespace {

// Turns the menu stack into JSON without drawing. scr_menu_stack_dump walks global.menuStack from
// the front and looks up each id, and a live menu writes its own state into its entry through
// oMenuControl::dump. That in turn builds one object per item from the shared base of item_json
// plus the fields of the item's kind. Menus and items are only read, so a dump leaves their state
// as it was.
nlohmann::json slider_value_json(const SliderValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<int>(&value)) {
        return *number;
    }
    // A value holding neither text nor an int becomes JSON null.
    return nullptr;
}

nlohmann::json item_json(const oMenuControl& menu, const oMenuObject& item)
{
    // The rect comes as a centre and full size, so half the size goes to each side: centre (100,
    // 50) and size 40 by 20 give [80, 40, 120, 60].
    const MenuItemRect r = menu_item_rect(menu, item);
    nlohmann::json out = nlohmann::json::object();
    out["kind"] = item.kind();
    // [left, top, right, bottom] in GUI units.
    out["rect"] = {r.cx - r.w / 2, r.cy - r.h / 2, r.cx + r.w / 2, r.cy + r.h / 2};
    out["alpha"] = item.alpha;
    out["enabled"] = item.enabled;
    out["locked"] = item.locked;
    return out;
}

} // namespace

// Items are grouped by kind, not in the reading order that Tab follows.
void oMenuControl::dump(nlohmann::json& fields) const
{
    fields["x"] = x;
    fields["y"] = y;
    fields["width"] = width;
    fields["height"] = height;
    fields["active"] = active;
    fields["alpha"] = alpha;
    fields["menuTime"] = menuTime;
    fields["handlesStep"] = handlesStep;
    fields["selected"] = scr_menu_selected_tag(*this);
    fields["focusAlpha"] = focusAlpha;
    fields["takesKeys"] = takesKeys;
    const oMenuObjectSlider* updated = scr_menu_get_updated_slider(*this);
    // Set up front so the key is present even when no slider matches.
    fields["updatedSlider"] = nullptr;

    nlohmann::json items = nlohmann::json::array();
    // The focused item, by its place in `items`.
    fields["focused"] = nullptr;
    // Call this before the item is pushed: the array's size is then the place the item will take.
    // Labels and sprites count too, so after 3 buttons and 2 labels the first slider is 5. Only
    // addresses are compared; `focused` is not dereferenced.
    const auto note_focus = [&](const oMenuObject& item) {
        if (&item == focused) {
            fields["focused"] = items.size();
        }
    };
    for (const auto& button : buttons) {
        note_focus(*button);
        nlohmann::json item = item_json(*this, *button);
        item["tag"] = button->tag;
        item["text"] = button->text;
        item["filled"] = button->filled;
        item["visible"] = button->visible;
        item["pressed"] = button->pressed;
        item["pressedFinger"] = button->pressedFinger;
        item["clickedFade"] = button->clickedFade;
        items.push_back(std::move(item));
    }
    for (const auto& label : labels) {
        nlohmann::json item = item_json(*this, *label);
        item["text"] = label->text;
        items.push_back(std::move(item));
    }
    for (const auto& sprite : sprites) {
        nlohmann::json item = item_json(*this, *sprite);
        item["sprite"] = sprite_info(sprite->sprite).name;
        item["color"] = sprite->color;
        items.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        const oMenuObjectSlider& slider = *sliders[i];
        note_focus(slider);
        nlohmann::json item = item_json(*this, slider);
        item["pressed"] = slider.pressed;
        item["pressedFinger"] = slider.pressedFinger;
        item["positionX"] = slider.positionX;
        item["speedX"] = slider.speedX;
        item["selectedIndex"] = slider.selectedIndex;
        item["selected"] = slider_value_json(slider.selected);
        item["entrySeperation"] = slider.entrySeperation;
        items.push_back(std::move(item));
        if (&slider == updated) {
            // An index into `sliders`, unlike `focused`: with 2 buttons ahead of it, the first
            // slider is 0 here but 2 there.
            fields["updatedSlider"] = i;
        }
    }
    for (const auto& toggle : toggles) {
        note_focus(*toggle);
        nlohmann::json item = item_json(*this, *toggle);
        item["tag"] = toggle->tag;
        item["checked"] = toggle->checked;
        item["checkedTimer"] = toggle->checkedTimer;
        item["pressed"] = toggle->pressed;
        item["pressedFinger"] = toggle->pressedFinger;
        items.push_back(std::move(item));
    }
    // Moved out last, since note_focus reads the size of `items` until the final toggle.
    fields["items"] = std::move(items);
}

nlohmann::json scr_menu_stack_dump()
{
    // An explicit array, so an empty stack gives [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const ObjectId id : global.menuStack) {
        const oMenuControl* menu = runtime().get<oMenuControl>(id);
        nlohmann::json entry = nlohmann::json::object();
        entry["id"] = id;
        if (menu == nullptr) {
            // A dead entry not yet dropped from the front.
            entry["exists"] = false;
        } else {
            entry["exists"] = true;
            entry["depth"] = menu->depth();
            // Writes into the same object, so its keys must stay distinct from id, exists and
            // depth.
            menu->dump(entry);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace vornisk
