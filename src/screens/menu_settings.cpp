// oMenuSettings: opening, the per-frame step, the chosen item's action, background and dump.
#include "screens/menu_settings.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/collections.hpp"
#include "core/easing.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "look/themes.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "screens/game_actions.hpp"
#include "screens/scenes.hpp"
#include "screens/screen_entry.hpp"
#include "screens/settings_titlebar.hpp"

namespace vornisk {

namespace {

// A screen still closing that can simply open again: one of the same layout whose game was
// not abandoned. It turns round from the fadeIn it has reached, so nothing vanishes or jumps.
oMenuSettings* closing_screen_to_reopen(int fromMainMenu)
{
    for (Object* object : runtime().live_objects()) {
        auto* old = dynamic_cast<oMenuSettings*>(object);
        if (old != nullptr && old->fadeOut != 0 && old->inMenu == fromMainMenu && !old->abandoned() &&
            old->menu.get() != nullptr) {
            return old;
        }
    }
    return nullptr;
}

oMenuSettings& create_screen(int fromMainMenu)
{
    Runtime& rt = runtime();
    if (oMenuSettings* old = closing_screen_to_reopen(fromMainMenu)) {
        old->reopen();
        return *old;
    }
    // Any other screen still sliding out is replaced rather than left to draw under the new one.
    for (Object* object : rt.live_objects()) {
        if (auto* old = dynamic_cast<oMenuSettings*>(object); old != nullptr && old->fadeOut != 0) {
            rt.destroy(*old);
        }
    }
    if (!rt.layer_exists(settingsLayer)) {
        rt.layer_create(settingsLayer, menuSettingsDepth);
    }
    return rt.create_in_layer<oMenuSettings>(settingsLayer, fromMainMenu);
}

std::size_t at(int slot)
{
    return static_cast<std::size_t>(slot);
}

} // namespace

oMenuSettings& scr_settings_create_in_game(oGridControl& g)
{
    oMenuSettings& s = create_screen(0);
    s.inGame = 1;
    s.gridPreLock = scr_game_open_settings(g);
    return s;
}

oMenuSettings& scr_settings_create_from_main_menu()
{
    return create_screen(1);
}

// ---- creation and destruction -------------------------------------------------------------

void oMenuSettings::on_create()
{
    oMenuControl& m = scr_menu_create(0, 0, 1, 1);
    m.set_depth(depth() - 1);
    m.alpha = 0;
    m.handlesStep = 0;
    menu = &m;

    auto& bar = runtime().create<oMenuSettingsTitlebar>(depth() - 2);
    bar.screen = this;
    bar.x = inMenu != 0 ? 0 : 1;
    titlebar = &bar;

    scr_settings_layout(*this, runtime().find<oGridControl>());
    bar.exitButton = exitButton;
    alpha = 0;
    fadeIn = 0;
    fadeOut = 0;
    if (inMenu != 0) {
        bar.alpha = 0;
        bar.inMenu = 1;
    }
    bar.follow_gear();
}

void oMenuSettings::reopen()
{
    fadeOut = 0;
    if (oMenuControl* m = menu.get()) {
        m->active = 1;
        scr_menu_stack_bringtofront(*m);
    }
}

void oMenuSettings::on_destroy()
{
    if (oMenuControl* m = menu.get()) {
        runtime().destroy(*m);
    }
    if (oMenuSettingsTitlebar* bar = titlebar.get()) {
        runtime().destroy(*bar);
    }
}

// ---- step ---------------------------------------------------------------------------------

void oMenuSettings::step()
{
    oMenuControl* m = menu.get();
    if (m == nullptr) {
        runtime().destroy(*this);
        return;
    }
    const double dt = global.deltaTimeGameS;
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;

    // A column 0.6 of the overlay's height wide, or the whole width on a narrow overlay.
    const double ratio = gh > 0 ? gw / gh : 1;
    m->width = ratio > 0.6 ? 0.6 / ratio : 1;
    m->height = 1;

    if (iconFlag != nullptr && gw > 0 && gh > 0) {
        // Square in GUI units whatever the column's shape; the flag is mirrored. A column
        // narrower than a phone's has less room beside the icons than their labels need, so
        // they shrink with it.
        const double q = gh / (m->width * gw);
        const double fit = std::min(1.0, m->width * gw / (iconFullSizeColumn * gh));
        const auto square = [q, fit](oMenuObjectSprite& icon, double size, double mirror) {
            icon.height = size * fit;
            icon.width = mirror * icon.height * q;
        };
        square(*iconFlag, iconFlagSize, -1);
        square(*iconSquare, iconSquareSize, 1);
        square(*iconTimer, iconTimerSize, 1);
        if (iconRecord != nullptr) {
            square(*iconRecord, iconTimerSize, 1);
        }
    }

    if (fadeOut != 0) {
        fadeIn -= 2 * dt;
        if (fadeIn < 0) {
            runtime().destroy(*this);
            return;
        }
    } else if (fadeIn < 1) {
        fadeIn = std::min(fadeIn + 2 * dt, 1.0);
    }
    if (inMenu != 0) {
        alpha = fadeIn;
    }

    scroll(*m, dt);

    m->alpha = alpha;
    m->x = 0.5 - m->width / 2;
    m->y = 0.5 - m->height / 2 - menuOffsetY;
    oMenuSettingsTitlebar* bar = titlebar.get();
    if (inMenu == 0) {
        m->alpha = 1;
        alpha = 1;
        const double slide = ease_quadOut(1, 0, fadeIn, 1);
        m->x += slide;
        if (bar != nullptr) {
            bar->x = slide;
        }
    } else if (bar != nullptr) {
        bar->x = 0;
        bar->alpha = alpha;
    }

    // A closing screen takes no input: being moved to the end of the stack is not enough
    // when it is the only menu there.
    if (fadeOut != 0) {
        m->active = 0;
    }
    scr_menu_step(*m);

    if (fadeOut == 0 && global.onPhone != 0 && platform().input->key_pressed(keyBack)) {
        platform().input->consume_key(keyBack);
        m->selected = exitButton;
    }
}

void oMenuSettings::scroll(oMenuControl& m, double dt)
{
    oInput* input = m.inputController.get();
    if (input == nullptr) {
        return;
    }
    const double gh = global.guiHeight;
    if (fadeOut == 0) {
        const double threshold = global.onPhone != 0 ? global.dpi / 7 : 20;
        for (int slot = 0; slot < pointerSlots; ++slot) {
            const std::size_t i = at(slot);
            if (input->touchPressed[i] != 0 && input->touchCompleted[i] == 0 && input->touchAction[i] == actionNone &&
                std::abs(input->touchYGui[i] - input->touchPressYGui[i]) > threshold / 2 &&
                input->touchPressTime[i] > 0.05) {
                input->touchAction[i] = actionMenuScroll;
                input->touchCompleted[i] = 1;
                lastPanY = input->touchPressYGui[i];
                scrolling[i] = 1;
            }
        }
    }
    for (int slot = 0; slot < pointerSlots; ++slot) {
        const std::size_t i = at(slot);
        // Only the drags this screen claimed: the game-end card drags with the same code.
        if (scrolling[i] == 0) {
            continue;
        }
        if (input->touchAction[i] != actionMenuScroll) {
            scrolling[i] = 0;
            continue;
        }
        panSpeedY = lastPanY - input->touchYGui[i];
        for (std::size_t k = panDiffsY.size() - 1; k > 0; --k) {
            panDiffsY[k] = panDiffsY[k - 1];
        }
        panDiffsY[0] = panSpeedY;
        lastPanY = input->touchYGui[i];
        if (input->touchReleased[i] != 0) {
            // The fling: the fastest of the last few moves, averaged with all five.
            for (std::size_t k = 1; k <= 3; ++k) {
                if (std::abs(panSpeedY) < std::abs(panDiffsY[k])) {
                    panSpeedY = panDiffsY[k];
                }
            }
            panSpeedY = (panSpeedY + array_average(panDiffsY)) / 2;
            scrolling[i] = 0;
        }
    }
    if (gh > 0) {
        menuOffsetY += panSpeedY / gh;
    }
    panSpeedY = lerp_time(panSpeedY, 0, 0.2, dt * 2.5);
    menuOffsetY = std::max(0.0, std::min(menuOffsetY, menuHeight - m.height));
}

// ---- end step: the chosen item ------------------------------------------------------------

namespace {

// The setting a toggle writes, by its tag.
bool apply_toggle(const std::string& tag, int checked)
{
    struct Target {
        const char* tag;
        int* setting;
    };
    const Target targets[] = {
        {"vibrate", &global.vibrate},           {"tween", &global.tweenEnabled},
        {"instant", &global.clearAnimation},    {"timer", &global.showTimer},
        {"timermenu", &global.showTimerMenu},   {"switchcontrols", &global.switchedControls},
        {"switchbutton", &global.showSwitchButton}, {"noguess", &global.noGuess},
    };
    if (tag == "audio") {
        global.audioVolume = checked;
        return true;
    }
    for (const Target& target : targets) {
        if (tag == target.tag) {
            *target.setting = checked;
            return true;
        }
    }
    return false;
}

} // namespace

void oMenuSettings::end_step()
{
    oMenuControl* m = menu.get();
    // A closing screen acts no more: its fade-out is all that is left of it.
    if (m == nullptr || fadeOut != 0) {
        return;
    }
    oGridControl* g = runtime().find<oGridControl>();
    bool save = false;

    const std::string tag = scr_menu_selected_tag(*m);
    if (const auto* toggle = dynamic_cast<const oMenuObjectToggle*>(scr_menu_get_selected(*m))) {
        save = apply_toggle(tag, toggle->checked);
    } else if (tag == "back" || tag == "hint") {
        scr_menu_stack_pushtoend(*m);
        fadeOut = 1;
        if (g != nullptr) {
            scr_game_back_from_settings(*g, inGame != 0, gridPreLock);
            // "Hint": the board answers in its next step, as the panel slides away.
            g->hintRequested = tag == "hint" ? 1 : g->hintRequested;
        }
    } else if (tag == "menu") {
        // Abandoning the game: the board is swept away, the saved game deleted.
        if (g != nullptr) {
            scr_game_to_main_menu(*g, true);
        }
        scr_open_main_menu_after_game();
        scr_menu_stack_pushtoend(*m);
        fadeOut = 1;
        abandoned_ = true;
    }

    if (fadeOut == 0) {
        oMenuObjectSlider* slider = scr_menu_get_updated_slider(*m);
        const auto* entry = slider != nullptr ? std::get_if<std::string>(&slider->selected) : nullptr;
        if (entry != nullptr && slider == themeSlider) {
            const auto found = global.themes.find(*entry);
            if (found != global.themes.end()) {
                scr_fade_theme(found->second);
                global.currentTheme = found->second.name;
                save = true;
            }
        } else if (entry != nullptr && slider == minesSlider) {
            global.showMines = *entry == tMinesAlways  ? showMinesAlways
                               : *entry == tMinesNever ? showMinesNever
                                                       : showMinesFive;
            save = true;
        }
    }
    if (save) {
        scr_save_settings();
    }
}

// ---- drawing ------------------------------------------------------------------------------

void oMenuSettings::draw_gui()
{
    Draw& draw = *platform().draw;
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;
    const double xx = inMenu != 0 ? 0 : ease_quadOut(gw, 0, fadeIn, 1);
    if (inMenu == 0 && xx > 0) {
        // The shadow the panel casts along its left edge while it slides. The picture is an
        // alpha ramp like every picture, so the tint is the shadow's colour.
        draw.picture(Sprite::sDropshadow, 0, xx, gh / 2, global.dpiScale, gh / 256, 180, shadowColor, 1);
    }
    draw.fill_rect(xx, 0, gw, gh, global.backColor, alpha);
}

// ---- dump ---------------------------------------------------------------------------------

void oMenuSettings::dump(nlohmann::json& f) const
{
    f["menu"] = menu.id;
    f["inGame"] = inGame;
    f["gridPreLock"] = gridPreLock;
    f["inMenu"] = inMenu;
    f["menuOffsetY"] = menuOffsetY;
    f["lastPanY"] = lastPanY;
    f["panSpeedY"] = panSpeedY;
    f["panDiffsY"] = panDiffsY;
    f["menuHeight"] = menuHeight;
    f["titlebar"] = titlebar.id;
    f["alpha"] = alpha;
    f["fadeIn"] = fadeIn;
    f["fadeOut"] = fadeOut;
}

} // namespace vornisk
