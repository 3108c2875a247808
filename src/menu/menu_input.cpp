// The menu input step: presses and choices of buttons and toggles, slider drags, flings and snaps.
#include <cmath>
#include <cstddef>

#include "core/collections.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "menu/menu_control.hpp"
#include "menu/menu_focus.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {

// A slider at rest stands on an entry; this close to one (in entries) it is put on it.
constexpr double snapReach = 0.01;

struct Point {
    double x;
    double y;
};

Point menu_relative(const oMenuControl& menu, double gx, double gy)
{
    return {gx / (global.guiWidth * menu.width) - menu.x / menu.width,
            gy / (global.guiHeight * menu.height) - menu.y / menu.height};
}

std::size_t at(int slot)
{
    return static_cast<std::size_t>(slot);
}

struct Step {
    oMenuControl& menu;
    oInput& input;
    int down = -1;
    int released = -1;
    // The tracker is gone: nothing is down, and a held slider lets go.
    bool noTracker = false;

    Point press_point(int slot) const
    {
        return menu_relative(menu, input.touchPressXGui[at(slot)], input.touchPressYGui[at(slot)]);
    }
    Point current_point(int slot) const
    {
        return menu_relative(menu, input.touchXGui[at(slot)], input.touchYGui[at(slot)]);
    }

    void buttons();
    void slider(oMenuObjectSlider& slider);
    void toggles();
};

void Step::buttons()
{
    if (down >= 0 && input.touchCompleted[at(down)] == 0) {
        const Point p = press_point(down);
        for (auto& button : menu.buttons) {
            if (button->enabled != 0 && button->locked == 0 && button->contains(p.x, p.y)) {
                button->pressed = 1;
                button->pressedX = (p.x - button->x) / button->width;
                button->pressedY = (p.y - button->y) / button->height;
                button->pressedTime = menu.menuTime - input.touchPressTime[at(down)];
                button->pressedFinger = down;
                button->clickedFade = 1;
                // Not before the loop ends: every button under the press is pressed.
                input.touchCompleted[at(down)] = 1;
            }
        }
    }
    if (released >= 0) {
        const Point r = current_point(released);
        for (auto& button : menu.buttons) {
            if (button->pressedFinger != released) {
                continue;
            }
            if (button->contains(r.x, r.y) && button->enabled != 0 && button->locked == 0) {
                menu.selected = button.get();
            }
            button->clickedFade = 1;
            button->pressed = 0;
            button->pressedFinger = -1;
        }
    }
}

void Step::slider(oMenuObjectSlider& slider)
{
    const double dt = global.deltaTimeGameS;
    if (slider.enabled != 0) {
        // A canvas lost by the renderer keeps its id: ask whether it still exists.
        if (!platform().draw->canvas_exists(slider.surf)) {
            slider.updatedDraw = 1;
        }
        const double target = -slider.selectedIndex;
        bool pulled = false;
        if (slider.positionX != std::floor(slider.positionX) && slider.pressed == 0 && std::abs(slider.speedX) < dt / 5) {
            const double d = std::abs(slider.positionX + slider.speedX - target);
            slider.speedX += slider.positionX < target ? d * 0.2 * dt : -d * 0.2 * dt;
            pulled = true;
            slider.updatedDraw = 1;
        }
        if (slider.speedX != 0) {
            slider.updatedDraw = 1;
            slider.positionX += slider.speedX;
            slider.speedX = lerp_time(slider.speedX, 0, 0.2, dt * 1.2);
            slider.speedX = value_shift(slider.speedX, 0, dt / 1000);
            // Within a hair of its entry the pull is less than the speed the line above
            // zeroes: the strip would stand there for ever, off its entry and redrawn each
            // frame. It is put on the entry instead.
            if (pulled && slider.speedX == 0 && std::abs(slider.positionX - target) < snapReach) {
                slider.positionX = target;
            }
            const int oldIndex = slider.selectedIndex;
            // Halfway positions round away from zero.
            slider.selectedIndex = -static_cast<int>(std::lround(slider.positionX));
            if (slider.selectedIndex != oldIndex) {
                slider.selected = scr_menu_slider_entry(slider, slider.selectedIndex);
                menu.updatedSlider = &slider;
            }
        }
    }
    if (slider.pressed != 0) {
        slider.updatedDraw = 1;
        // The slider's own release, read even while the menu is not at the front.
        if (noTracker || input.touchReleased[at(slider.pressedFinger)] != 0 || slider.enabled == 0 || slider.locked != 0) {
            slider.pressed = 0;
            slider.pressedFinger = -1;
            slider.speedX = array_average(slider.lastSpeedsX);
        } else {
            const double px = current_point(slider.pressedFinger).x;
            for (std::size_t i = slider.lastSpeedsX.size() - 1; i > 0; --i) {
                slider.lastSpeedsX[i] = slider.lastSpeedsX[i - 1];
            }
            // A strip never rendered yet (or of no width) has no spacing to scale by.
            slider.speedX = slider.entrySeperation > 0 ? (px - slider.pressedLastX) / slider.entrySeperation : 0;
            slider.lastSpeedsX[0] = slider.speedX;
            slider.pressedLastX = px;
        }
    } else if (down >= 0 && input.touchCompleted[at(down)] == 0 && input.touchAction[at(down)] == actionNone
               && slider.enabled != 0 && slider.locked == 0) {
        const Point p = press_point(down);
        if (slider.contains(p.x, p.y)) {
            slider.pressed = 1;
            slider.pressedFinger = down;
            slider.pressedLastX = p.x;
            input.touchAction[at(down)] = actionSliderDrag;
        }
    }
}

void Step::toggles()
{
    // A press that became a scroll of the screen selects nothing: the toggle lets go of it.
    for (auto& toggle : menu.toggles) {
        if (toggle->pressedFinger >= 0 && input.touchAction[at(toggle->pressedFinger)] == actionMenuScroll) {
            toggle->pressed = 0;
            toggle->pressedFinger = -1;
        }
    }
    // Repeated every frame the slot is down, so a held press keeps clickedFade at 1.
    if (down >= 0 && input.touchAction[at(down)] != actionMenuScroll) {
        const Point p = press_point(down);
        for (auto& toggle : menu.toggles) {
            if (toggle->enabled != 0 && toggle->locked == 0 && toggle->contains(p.x, p.y)) {
                toggle->pressed = 1;
                toggle->pressedTime = menu.menuTime - input.touchPressTime[at(down)];
                toggle->pressedFinger = down;
                toggle->clickedFade = 1;
            }
        }
    }
    if (released >= 0) {
        const Point r = current_point(released);
        for (auto& toggle : menu.toggles) {
            if (toggle->pressedFinger != released) {
                continue;
            }
            if (toggle->contains(r.x, r.y) && toggle->enabled != 0 && toggle->locked == 0) {
                toggle->checked = toggle->checked != 0 ? 0 : 1;
                menu.selected = toggle.get();
            }
            toggle->clickedFade = 1;
            toggle->pressed = 0;
            toggle->pressedFinger = -1;
        }
    }
}

} // namespace

void scr_menu_step(oMenuControl& menu)
{
    menu.menuTime += global.deltaTimeGameS;
    menu.pressColorFilled = menuPressColorFilled;
    menu.pressColor = menuPressColor;
    menu.selected = nullptr;
    menu.updatedSlider = nullptr;

    scr_menu_stack_prune_front();
    static oInput noInput;
    oInput* tracked = menu.inputController.get();
    oInput* input = tracked != nullptr ? tracked : &noInput;

    Step step{menu, *input};
    step.noTracker = tracked == nullptr;
    const bool active = tracked != nullptr && menu.active != 0 && !global.menuStack.empty() && global.menuStack.front() == menu.id();
    if (active) {
        for (int slot = 0; slot < pointerSlots; ++slot) {
            if (input->touchPressed[at(slot)] != 0) {
                step.down = slot;
            }
            if (input->touchReleased[at(slot)] != 0) {
                step.released = slot;
            }
        }
    }
    step.buttons();
    for (auto& slider : menu.sliders) {
        step.slider(*slider);
    }
    step.toggles();
    // Keys after the pointers: a key's choice stands when a pointer chose nothing.
    if (active && menu.selected == nullptr) {
        scr_menu_focus_step(menu, *input);
    }
}

} // namespace vornisk
