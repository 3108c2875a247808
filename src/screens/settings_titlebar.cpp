// oMenuSettingsTitlebar: the back button, the gear turning into the back arrow, the bar.
#include "screens/settings_titlebar.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/overlay_scale.hpp"
#include "menu/menu_draw.hpp"
#include "menu/menu_focus.hpp"
#include "minefield/grid_control.hpp"
#include "screens/menu_settings.hpp"

namespace vornisk {

namespace {
constexpr int backArrowFrame = 13;
// Height of the bar and of the back button, in GUI units before the density scale.
constexpr double barHeight = 75;
} // namespace

int oMenuSettingsTitlebar::gear_frame() const
{
    if (inMenu != 0) {
        return backArrowFrame;
    }
    const oMenuSettings* s = screen.get();
    const double fadeIn = s != nullptr ? s->fadeIn : 0;
    return std::clamp(static_cast<int>(std::floor(backArrowFrame * fadeIn)), 0, backArrowFrame);
}

void oMenuSettingsTitlebar::follow_gear()
{
    const oMenuSettings* s = screen.get();
    const double fadeIn = s != nullptr ? s->fadeIn : 0;
    if (const oGridControl* g = runtime().find<oGridControl>()) {
        gearX = g->gearX;
        gearY = g->gearY;
        gearScale = g->gearScale;
        gearRot = g->gearRot;
        gearColor = g->gearColor;
    }
    // The gear stays where the board draws it until the panel's edge reaches it, then rides
    // just inside that edge.
    const double offX = x * global.guiWidth;
    gearX = std::max(0.0, std::min(offX + 40 * scr_overlay_scale(), gearX));
    gearRot = gearRot + (0 - gearRot) * fadeIn;
    gearColor = color_blend(gearColor, global.textColor, fadeIn);
}

void oMenuSettingsTitlebar::step()
{
    const oMenuSettings* s = screen.get();
    const oMenuControl* m = s != nullptr ? s->menu.get() : nullptr;
    if (m == nullptr) {
        return;
    }
    const double dt = global.deltaTimeGameS;
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;

    // The bar shows once the column is scrolled away from its top.
    alphaTimer = std::clamp(alphaTimer + (m->y < 0 ? 5 * dt : -5 * dt), 0.0, 1.0);

    follow_gear();

    if (exitButton != nullptr && m->owns(exitButton) && gh > 0 && gw > 0 && m->width > 0) {
        // In the menu's fractions: the top-left corner of the overlay however far the column
        // is scrolled, 1.1 times as wide as tall.
        exitButton->height = barHeight * scr_overlay_scale() / gh;
        exitButton->width = gh * exitButton->height / (m->width * gw) * 1.1;
        exitButton->y = -m->y + exitButton->height / 2;
        exitButton->x = (x - m->x) / m->width + exitButton->width / 2;
        scr_calculate_button_area(*exitButton);
    }
}

void oMenuSettingsTitlebar::draw_gui()
{
    Draw& draw = *platform().draw;
    const double gw = global.guiWidth;
    const double offX = x * gw;
    const double k = scr_overlay_scale();
    const double barBottom = barHeight * k;
    if (alphaTimer > 0) {
        const double a = alphaTimer * alpha;
        draw.picture(Sprite::sDropshadow, 0, offX + gw / 2, barBottom, k, gw / 256, 270, shadowColor, a * 0.5);
        draw.fill_rect(offX, 0, gw - offX, barBottom, color_blend(global.backColor, global.textColor, 0.2), a);
    }
    // Blank: only its press highlight shows, on behalf of the settings menu.
    oMenuSettings* s = screen.get();
    oMenuControl* m = s != nullptr ? s->menu.get() : nullptr;
    if (m != nullptr && m->owns(exitButton)) {
        const MenuItemRect r = menu_item_rect(*m, *exitButton);
        scr_menu_draw_button(*exitButton, r.cx, r.cy, r.w, r.h);
    }
    draw.picture(Sprite::sBackGearAnimation, gear_frame(), gearX, gearY, gearScale, gearScale, gearRot, gearColor,
                 alpha);
    // Over the bar, which would hide it if the menu drew it.
    if (m != nullptr && m->focused == exitButton) {
        scr_menu_draw_focus(*m);
    }
}

void oMenuSettingsTitlebar::dump(nlohmann::json& f) const
{
    f["screen"] = screen.id;
    f["x"] = x;
    f["alphaTimer"] = alphaTimer;
    f["alpha"] = alpha;
    f["inMenu"] = inMenu;
    f["gearFrame"] = gear_frame();
    f["gearX"] = gearX;
    f["gearY"] = gearY;
    f["gearScale"] = gearScale;
    f["gearRot"] = gearRot;
    f["gearColor"] = color_to_text(gearColor);
    const oMenuSettings* s = screen.get();
    const oMenuControl* m = s != nullptr ? s->menu.get() : nullptr;
    if (m != nullptr && m->owns(exitButton)) {
        f["exitButton"] = {{"x", exitButton->x}, {"y", exitButton->y}, {"width", exitButton->width},
                           {"height", exitButton->height}, {"pressed", exitButton->pressed}};
    }
}

} // namespace vornisk
