// The menu floor, over render, persist, input, minefield, look, platform, art and core.
// The menu toolkit's records: oMenuControl with its five item lists, the factories that
// build them, the menu stack, and the queries a screen reads after the input step.
//
// Items are records owned by their menu rather than runtime objects: the menu runs each
// item's per-frame update from its own step, right after its input step (when it handles
// that itself), so input, updates and drawing all see the same records.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/color.hpp"
#include "core/runtime.hpp"
#include "input/pointer_tracker.hpp"
#include "platform/draw.hpp"

namespace vornisk {

using enum Font;

inline constexpr Color menuPressColorFilled = colorWhite;
inline constexpr Color menuPressColor = color_hex(0x808080);

class oMenuControl;

struct oMenuObject {
    virtual ~oMenuObject() = default;
    virtual const char* kind() const = 0;

    // The menu that owns the item (set by the factories); drawing reads its opacity and clock.
    oMenuControl* menu = nullptr;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double alpha = 1;
    int enabled = 1;
    int locked = 0;
};

// Buttons, sliders and toggles take input inside this rectangle (menu fractions, edges in).
struct oMenuObjectHittable : oMenuObject {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    bool contains(double px, double py) const { return px >= x0 && px <= x1 && py >= y0 && py <= y1; }
};

struct oMenuObjectButton : oMenuObjectHittable {
    const char* kind() const override { return "oMenuObjectButton"; }
    void step();

    std::string text;
    std::string tag;
    int filled = 0;
    Font font = fMenuDefault;
    HAlign halign = HAlign::center;
    VAlign valign = VAlign::middle;
    int visible = 1;
    int pressed = 0;
    double pressedX = 0;
    double pressedY = 0;
    double pressedTime = 0;
    int pressedFinger = -1;
    double clickedFade = 0;
};

struct oMenuObjectLabel : oMenuObject {
    const char* kind() const override { return "oMenuObjectLabel"; }

    std::string text;
    Font font = fMenuDefault;
    HAlign halign = HAlign::center;
    VAlign valign = VAlign::middle;
};

struct oMenuObjectSprite : oMenuObject {
    const char* kind() const override { return "oMenuObjectSprite"; }

    Sprite sprite = Sprite::sSquare;
    // A colour index 1..9 (scr_get_color); 0 for none, which scr_get_color draws white.
    int color = 0;
};

// A slider's value: an entry text, a number, or none (no entries, or not yet positioned).
using SliderValue = std::variant<std::monostate, std::string, int>;

struct oMenuObjectSlider : oMenuObjectHittable {
    const char* kind() const override { return "oMenuObjectSlider"; }
    void step();

    int usesData = 0;
    std::vector<std::string> data;
    int boundLower = 0;
    int boundHigher = 0;
    SliderValue selected;
    int selectedIndex = 0;
    double positionX = 0;
    double speedX = 0;
    // Entries the strip is still drawn away from its rest after a key moved it, easing to 0:
    // a key changes the value at once and the strip glides after it.
    double keyOffset = 0;
    int pressed = 0;
    int pressedFinger = -1;
    double pressedLastX = 0;
    std::array<double, 5> lastSpeedsX{};
    double entrySeperation = 0.2;
    std::string standardSeperation;
    double linesMod = 2.2;
    Font font = fMenuDefault;
    HAlign halign = HAlign::center;
    VAlign valign = VAlign::middle;
    CanvasId surf = noCanvas;
    // Asks for the strip to be drawn again although nothing it is drawn from changed (its
    // entries or its value were set anew, its canvas was lost).
    int updatedDraw = 1;
    // What the strip in `surf` was last drawn from: it is drawn again only when one differs.
    struct Strip {
        int width = 0;
        int height = 0;
        // The strip's shift from rest, in entries, and the entry it is centred on.
        double shift = 0;
        int index = 0;
        Color color{};
        bool operator==(const Strip&) const = default;
    };
    Strip drawnStrip{};
};

struct oMenuObjectToggle : oMenuObjectHittable {
    const char* kind() const override { return "oMenuObjectToggle"; }
    void step();

    std::string tag;
    int checked = 0;
    double checkedTimer = 0;
    int pressed = 0;
    double pressedTime = 99999999999;
    int pressedFinger = -1;
    double clickedFade = 0;
};

class oMenuControl : public Object {
public:
    const char* kind() const override { return "oMenuControl"; }
    void on_create() override;
    void step() override;
    void on_destroy() override;
    void clean_up() override;
    void dump(nlohmann::json& fields) const override;
    // Draws every item (menu_draw.cpp).
    void draw_gui() override;

    // Each item's own per-frame update, once per frame (run by step()).
    void update_items();

    HAlign aHalign = HAlign::center;
    VAlign aValign = VAlign::middle;
    Font aFont = fMenuDefault;
    double aWidth = 0.6;
    double aHeight = 0.1;
    Color pressColorFilled = menuPressColorFilled;
    Color pressColor = menuPressColor;
    // The button or toggle chosen in this frame; read it through scr_menu_get_selected.
    oMenuObjectHittable* selected = nullptr;
    int active = 1;
    double alpha = 1;
    oMenuObjectSlider* updatedSlider = nullptr;
    int cleanedUp = 0;
    double menuTime = 0;
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
    std::vector<std::unique_ptr<oMenuObjectButton>> buttons;
    std::vector<std::unique_ptr<oMenuObjectLabel>> labels;
    std::vector<std::unique_ptr<oMenuObjectSprite>> sprites;
    std::vector<std::unique_ptr<oMenuObjectSlider>> sliders;
    std::vector<std::unique_ptr<oMenuObjectToggle>> toggles;
    Ref<oInput> inputController;
    int handlesStep = 1;

    // Keyboard focus (menu_focus.cpp). `focused` is the item the focus ring marks (none until
    // the first menu key); `focusDefault` the item it starts on (none: the first in reading
    // order). The ring eases from `focusFrom` over the first moments after a move and fades
    // with `focusAlpha`. While `takesKeys` is 0 the menu leaves the keys alone.
    oMenuObjectHittable* focused = nullptr;
    oMenuObjectHittable* focusDefault = nullptr;
    oMenuObjectHittable* focusFrom = nullptr;
    double focusMoveTime = 1;
    double focusAlpha = 0;
    int takesKeys = 1;
    // The mouse's last position seen by this menu: moving it hides the ring.
    double focusPointerX = 0;
    double focusPointerY = 0;
    int focusPointerSeen = 0;
    // The ring is drawn into this canvas: its inner corners are erased from the outer ones.
    CanvasId focusSurf = noCanvas;

    // Whether the item is one of this menu's (and so still exists).
    bool owns(const oMenuObject* item) const;
};

// Factories. Positions and sizes are fractions: the menu's of the overlay, an item's of its menu.
oMenuControl& scr_menu_create(double x, double y, double width, double height, const oMenuControl* before = nullptr);
void scr_menu_set_button_settings(oMenuControl& menu, HAlign halign, VAlign valign, Font font, double width,
                                  double height);
oMenuObjectButton& scr_menu_create_button(oMenuControl& menu, double x, double y, std::string text, std::string tag,
                                          int filled = 0);
oMenuObjectLabel& scr_menu_create_label(oMenuControl& menu, double x, double y, std::string text);
oMenuObjectSprite& scr_menu_create_sprite(oMenuControl& menu, double x, double y, double width, double height,
                                          Sprite sprite, int color = 0);
// A slider over entry texts (usesData 1).
oMenuObjectSlider& scr_menu_create_slider(oMenuControl& menu, double x, double y, std::vector<std::string> data,
                                          const std::string& value, std::string sample);
// A slider over the integers bounds[0] to bounds[1] (usesData 0).
oMenuObjectSlider& scr_menu_create_slider(oMenuControl& menu, double x, double y, std::array<int, 2> bounds,
                                          int value, std::string sample);
oMenuObjectToggle& scr_menu_create_toggle(oMenuControl& menu, double x, double y, std::string tag, int checked);

// Puts the slider at rest on value. A text for an integer slider, or a number for a text
// slider, matches no entry (selectedIndex -1).
void scr_menu_slider_set_position(oMenuObjectSlider& slider, const SliderValue& value);
// The entry at index k, wrapped around the entries; none when the slider has no entries.
SliderValue scr_menu_slider_entry(const oMenuObjectSlider& slider, int k);

oMenuObjectHittable* scr_menu_get_selected(const oMenuControl& menu);
oMenuObjectSlider* scr_menu_get_updated_slider(const oMenuControl& menu);
// The tag of the chosen button or toggle, "" when nothing was chosen.
std::string scr_menu_selected_tag(const oMenuControl& menu);

void scr_calculate_button_area(oMenuObjectHittable& item);

template <class Item>
void scr_list_instance_destroy(std::vector<std::unique_ptr<Item>>& list)
{
    list.clear();
    list.shrink_to_fit();
}

// Destroys every item once (buttons, labels, sprites, sliders, toggles); later calls do nothing.
void scr_menu_clean_up(oMenuControl& menu);

// Menu stack: front first.
void scr_menu_stack_pushtoend(const oMenuControl& menu);
// Moves the menu's entry to the front, so that it takes the input again.
void scr_menu_stack_bringtofront(const oMenuControl& menu);
// Drops entries whose menu no longer exists from the front.
void scr_menu_stack_prune_front();

// The menu stack front first, each live menu with its items (menu_dump.cpp).
nlohmann::json scr_menu_stack_dump();

// The input step (menu_input.cpp).
void scr_menu_step(oMenuControl& menu);

} // namespace vornisk
