// The board's overlay: canvas copy, timer, mines counter with slide-in and bounce, gear with
// its press animation, and the controls-switch button with its flip.
#include "render/board_overlay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/easing.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "core/overlay_scale.hpp"
#include "core/runtime.hpp"
#include "input/board_buttons.hpp"
#include "minefield/grid_control.hpp"
#include "render/board_help.hpp"
#include "platform/platform.hpp"
#include "render/time_format.hpp"

namespace vornisk {

namespace {
// Draws the board's overlay once a frame and can also list its pieces for layout checks. Both
// paths take the timer's and counter's positions from the same place functions, so a change there
// moves the drawn piece and the listed one together. The draw also advances the counter's slide
// and bounce in the controller, while the list only reads them. The gear's and the switch button's
// places are read from the controller's fields, so they must be set before either path uses them.
Draw& draw()
{
    return *platform().draw;
}

// Where the timer stands: bottom left beside the controls switch, else bottom right.
struct TimerPlace {
    HAlign align;
    double x, y, scale;
};
TimerPlace timer_place()
{
    const double k = scr_overlay_scale();
    const bool left = global.showSwitchButton != 0;
    // The alignment changes with the side, so a longer time grows inward from its 20-unit margin:
    // with k = 1 and a GUI width of 1280 the text ends at 1260.
    return {left ? HAlign::left : HAlign::right, left ? 20 * k : global.guiWidth - 20 * k,
            global.guiHeight - 30 * k, k / 1.5};
}

// The mines counter's icon and count as they stand this frame (slide-in and bounce included).
struct MinesPlace {
    double iconX, iconY, iconScale;
    double countX, countY, countXScale, countYScale;
};
MinesPlace mines_place(const oGridControl& g)
{
    const double k = scr_overlay_scale();
    const double x0 = ease_quadOut(0, 70 * k, g.minesX, 1);
    const double b = ease_quadOut_peek(1, 1.3, g.minesGuiBounce, 0.5, 1);
    // The counter keeps to the left edge, so it moves to the top when the switch button brings the
    // timer to the bottom left.
    const double y1 = global.showSwitchButton ? 30 * k : global.guiHeight - 30 * k;
    // With k = 1 and no bounce, the icon slides from x = -40 to 30 and the count from -15 to 55 as
    // minesX goes from 0 to 1. The bounce divides the count's width by b and multiplies its height
    // by b, so it stretches upward without gaining area.
    return {x0 - 40 * k, y1, k / 1.5, x0 + (-20 + 5 * b) * k, y1, k / 1.5 / b, b * k / 1.5};
}

// The count as drawn; a count that rounds to zero from below is still a plain 0.
std::string_view mines_count_text(const oGridControl& g, std::array<char, 32>& buffer)
{
    // The clamp keeps the text to 16 digits and a sign, well within the 32-byte buffer.
    const double rounded = std::round(std::clamp(g.minesLeft, -1e15, 1e15)) + 0.0;
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.0f", rounded == 0 ? 0.0 : rounded);
    // The view points into the caller's buffer, which must outlive it. A failed snprintf gives a
    // negative length, clamped here to an empty text.
    return {buffer.data(), static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(buffer.size()) - 1))};
}

void draw_timer(const oGridControl& g)
{
    if (!global.showTimer) {
        return;
    }
    const TimerPlace t = timer_place();
    // Alignment is state kept by the Draw, and the hint message may have just left it centred, so
    // each text sets its own.
    draw().set_text_align(t.align, VAlign::middle);
    const std::string text = scr_get_formatted_time(g.gameplayTime);
    draw().text(Font::fLightMenu, t.x, t.y, text, t.scale, t.scale, 0, global.textColor, 1);
}

bool mines_counter_shown(const oGridControl& g)
{
    switch (global.showMines) {
    case showMinesAlways: return true;
    case showMinesFive: return g.minesLeft <= 5;
    default: return false;
    }
}

void draw_mines_counter(oGridControl& g)
{
    const bool shown = mines_counter_shown(g);
    // A counter no longer wanted is still drawn until its slide has run back to 0.
    if (!shown && g.minesX <= 0) {
        return;
    }
    // With deltaTimeGameS at 0.016 a step is 0.048, so a full slide takes 21 frames.
    g.minesX = std::clamp(value_shift(g.minesX, shown ? 1 : 0, 3 * global.deltaTimeGameS), 0.0, 1.0);
    const MinesPlace m = mines_place(g);
    draw().set_text_align(HAlign::left, VAlign::middle);
    draw().picture(Sprite::sMine, 1, m.iconX, m.iconY, m.iconScale, m.iconScale, 0, global.textColor, 1);
    std::array<char, 32> count{};
    draw().text(Font::fLightMenu, m.countX, m.countY, mines_count_text(g, count), m.countXScale, m.countYScale, 0,
                global.textColor, 1);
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
    // The width shrinks to nothing at tf = 0.5 and grows back, so the disc's colour and the icon
    // change while the button is edge-on.
    const double flip = ease_quadOut_peek(1, 0, tf, 0.5, 1);
    const double sc = e * g.switchButtonScale;
    const Color disc = tf < 0.5 ? global.backColor : global.solidColor;
    const double x = g.switchButtonX;
    const double y = g.switchButtonY;
    // At rest this is 0.5; a press that brings e to 0.9 deepens it to 0.8. Halfway through a flip
    // e is 1.2 and the sum is -0.6, hence the test below.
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

std::vector<OverlayPiece> scr_board_overlay_pieces(const oGridControl& g)
{
    std::vector<OverlayPiece> pieces;
    if (!g.enabled) {
        return pieces;
    }
    if (global.showTimer) {
        const TimerPlace t = timer_place();
        // Sprite::count and Font::count fill the slot a piece does not use, which tells texts from
        // pictures.
        pieces.push_back({"timer", Sprite::count, 0, Font::fLightMenu, scr_get_formatted_time(g.gameplayTime), t.align,
                          t.x, t.y, t.scale, t.scale});
    }
    // Tests the slide, not the setting, so a counter on its way out is still listed.
    if (g.minesX > 0) {
        const MinesPlace m = mines_place(g);
        std::array<char, 32> count{};
        pieces.push_back({"mines icon", Sprite::sMine, 1, Font::count, "", HAlign::center, m.iconX, m.iconY,
                          m.iconScale, m.iconScale});
        pieces.push_back({"mines count", Sprite::count, 0, Font::fLightMenu, std::string(mines_count_text(g, count)),
                          HAlign::left, m.countX, m.countY, m.countXScale, m.countYScale});
    }
    if (!scr_settings_titlebar_exists()) {
        pieces.push_back({"gear", Sprite::sBackGearAnimation, 0, Font::count, "", HAlign::center, g.gearX, g.gearY,
                          g.gearScale, g.gearScale});
    }
    if (global.showSwitchButton) {
        // The disc at rest; the flip and the press only ever make it smaller or 20 % larger.
        pieces.push_back({"controls switch", Sprite::sCircle, 0, Font::count, "", HAlign::center, g.switchButtonX,
                          g.switchButtonY, g.switchButtonScale, g.switchButtonScale});
    }
    return pieces;
}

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
    const double k = scr_overlay_scale();
    g.gearX = global.guiWidth - 40 * k;
    g.gearY = 40 * k;
    g.gearScale = s * k / 2;
    // The turn follows the size: a press at s = 0.85 gives -45, a full settingsButtonFade alone
    // gives s = 1.1 and +30.
    g.gearRot = (s - 1) * 300;
    g.gearColor = color_blend(global.textColor, global.backColor, 0.6);
}

void scr_board_overlay_draw(oGridControl& g)
{
    // Must stay ahead of the enabled check, since the gear's place is needed without a board too.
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
        // Left on copy, the pieces that follow would replace the board beneath them instead of
        // blending over it.
        d.set_blend(Blend::normal);
    }
    scr_board_help_draw(g);
    draw_timer(g);
    draw_mines_counter(g);
    // Lowered after the counter is drawn, so a fresh bounce shows its first value; it runs down
    // even while the counter is hidden.
    g.minesGuiBounce = std::clamp(g.minesGuiBounce - 6 * global.deltaTimeGameS, 0.0, 1.0);
    if (!scr_settings_titlebar_exists()) {
        d.picture(Sprite::sBackGearAnimation, 0, g.gearX, g.gearY, g.gearScale, g.gearScale, g.gearRot, g.gearColor,
                  1);
    }
    scr_switch_button_place(g);
    draw_switch_button(g);
}

} // namespace vornisk
