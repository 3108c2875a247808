// The board's overlay: canvas copy, timer, mines counter with slide-in and bounce, gear with
// its press animation, and the controls-switch button with its flip.
#include "render/board_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/easing.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "core/runtime.hpp"
#include "input/board_buttons.hpp"
#include "minefield/grid_control.hpp"
#include "render/time_format.hpp"

namespace vornisk {

namespace {
Draw& draw()
{
    return *platform().draw;
}

void draw_timer(const oGridControl& g, double y0)
{
    if (!global.showTimer) {
        return;
    }
    const double dpi = global.dpiScale;
    const bool left = global.showSwitchButton != 0;
    draw().set_text_align(left ? HAlign::left : HAlign::right, VAlign::middle);
    const double x = left ? 20 * dpi : global.guiWidth - 20 * dpi;
    const std::string text = scr_get_formatted_time(g.gameplayTime);
    draw().text(Font::fLightMenu, x, y0, text, dpi / 1.5, dpi / 1.5, 0, global.textColor, 1);
}

bool mines_counter_shown(const oGridControl& g)
{
    switch (global.showMines) {
    case showMinesAlways: return true;
    case showMinesFive: return g.minesLeft <= 5;
    default: return false;
    }
}

void draw_mines_counter(oGridControl& g, double y0)
{
    const bool shown = mines_counter_shown(g);
    if (!shown && g.minesX <= 0) {
        return;
    }
    const double dpi = global.dpiScale;
    g.minesX = std::clamp(value_shift(g.minesX, shown ? 1 : 0, 3 * global.deltaTimeGameS), 0.0, 1.0);
    draw().set_text_align(HAlign::left, VAlign::middle);
    const double x0 = ease_quadOut(0, 70 * dpi, g.minesX, 1);
    const double b = ease_quadOut_peek(1, 1.3, g.minesGuiBounce, 0.5, 1);
    const double y1 = global.showSwitchButton ? 30 * dpi : y0;
    draw().picture(Sprite::sMine, 1, x0 - 40 * dpi, y1, dpi / 1.5, dpi / 1.5, 0, global.textColor, 1);

    char count[32];
    // A count that rounds to zero from below is still a plain 0.
    const double rounded = std::round(std::clamp(g.minesLeft, -1e15, 1e15)) + 0.0;
    std::snprintf(count, sizeof count, "%.0f", rounded == 0 ? 0.0 : rounded);
    draw().text(Font::fLightMenu, x0 + (-20 + 5 * b) * dpi, y1, std::string_view(count), dpi / 1.5 / b,
                b * dpi / 1.5, 0, global.textColor, 1);
}

void draw_switch_button(const oGridControl& g)
{
    if (!global.showSwitchButton) {
        return;
    }
    const double tf = g.switchButtonFlipTime;
    double e = ease_quadOut_peek(1, 0.9, std::clamp(g.switchButtonTime, 0.0, 1.0), 0.7, 1);
    const double side = ease_quadOut_peek(0, 1, tf, 0.5, 1);
    e += 0.2 * side;
    const double flip = ease_quadOut_peek(1, 0, tf, 0.5, 1);
    const double sc = e * g.switchButtonScale;
    const Color disc = tf < 0.5 ? global.backColor : global.solidColor;
    const double x = g.switchButtonX;
    const double y = g.switchButtonY;
    const double shadow = flip * 0.5 + (1 - e) * 3;
    if (shadow > 0) {
        draw().picture(Sprite::sCircleShadow, 0, x, y, sc * flip, sc, 0, colorWhite, shadow);
    }
    draw().picture(Sprite::sCircle, 0, x, y, sc * flip, sc, 0, disc, 1);
    if (tf > 0.5) {
        draw().picture(Sprite::sBigFlag, 0, x, y, sc * flip, sc, 0, global.flagColor, 1);
    } else {
        draw().picture(Sprite::sSquare, 0, x, y, sc * flip, sc, 0, global.clearedColor, 1);
        draw().picture(Sprite::sSquareSlightRot, 0, x, y, sc * flip, sc, 0, global.solidColor, 1);
    }
}
} // namespace

bool scr_settings_titlebar_exists()
{
    return runtime().find_kind("oMenuSettingsTitlebar") != nullptr;
}

void scr_gear_place(oGridControl& g)
{
    double s = 1;
    if (g.settingsButtonTime > 0) {
        s *= ease_quadInOut_peek(1, 0.85, g.settingsButtonTime, 0.9, 1);
    }
    if (g.settingsButtonFade > 0) {
        s *= 1 + 0.1 * g.settingsButtonFade;
    }
    const double dpi = global.dpiScale;
    g.gearX = global.guiWidth - 40 * dpi;
    g.gearY = 40 * dpi;
    g.gearScale = s * dpi / 2;
    g.gearRot = (s - 1) * 300;
    g.gearColor = color_blend(global.textColor, global.backColor, 0.6);
}

void scr_board_overlay_draw(oGridControl& g)
{
    scr_gear_place(g);
    if (!g.enabled) {
        return;
    }
    Draw& d = draw();
    const CanvasId canvas = static_cast<CanvasId>(g.surf);
    if (g.surf != -1 && d.canvas_exists(canvas)) {
        // The canvas replaces what lies beneath, background included.
        d.set_blend(Blend::copy);
        d.canvas_draw(canvas, 0, 0, 1, 1, 1);
        d.set_blend(Blend::normal);
    }
    const double y0 = global.guiHeight - 30 * global.dpiScale;
    draw_timer(g, y0);
    draw_mines_counter(g, y0);
    g.minesGuiBounce = std::clamp(g.minesGuiBounce - 6 * global.deltaTimeGameS, 0.0, 1.0);
    if (!scr_settings_titlebar_exists()) {
        d.picture(Sprite::sBackGearAnimation, 0, g.gearX, g.gearY, g.gearScale, g.gearScale, g.gearRot, g.gearColor,
                  1);
    }
    scr_switch_button_place(g);
    draw_switch_button(g);
}

} // namespace vornisk
