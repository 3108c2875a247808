// The settings gear and the controls-switch button on the board's overlay.
#include "input/board_buttons.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "core/overlay_scale.hpp"
#include "input/pointer_tracker.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
// Each button is held by at most one pointer slot, kept in a finger field of the board where -1
// means none. A press stores the slot, the release acts if that slot is still over its button, and
// the timers, not the release, put the field back to -1. The switch's hit test reads the centre
// and scale stored by the placing function, so that has to run before the switch can be hit.
SettingsOpener settingsOpener = nullptr;

// Radius of the switch's picture in its own units; the drawing scales it by switchButtonScale.
constexpr double switchPictureRadius = 256;

bool holds_no_button(const oGridControl& g)
{
    return g.settingsButtonFinger == -1 && g.switchButtonFinger == -1;
}
} // namespace

bool scr_settings_button_hit(double gx, double gy)
{
    const double size = 65 * scr_overlay_scale();
    return gx >= global.guiWidth - size && gx <= global.guiWidth && gy >= 0 && gy <= size;
}

bool scr_switch_button_hit(const oGridControl& g, double gx, double gy)
{
    // The scale brings the radius to 256 / 3.5, about 73 units at overlay scale 1. With the centre
    // 50 units in, the circle reaches past both screen edges, so the corner itself hits too.
    return global.showSwitchButton &&
           std::hypot(gx - g.switchButtonX, gy - g.switchButtonY) < switchPictureRadius * g.switchButtonScale;
}

void scr_switch_button_place(oGridControl& g)
{
    g.switchButtonX = global.guiWidth - 50 * scr_overlay_scale();
    g.switchButtonY = global.guiHeight - 50 * scr_overlay_scale();
    g.switchButtonScale = scr_overlay_scale() / 3.5;
}

void scr_board_button_press(oGridControl& g, const oInput& input, int slot)
{
    const auto i = static_cast<std::size_t>(slot);
    if (input.touchPressed[i] == 0 || input.touchAction[i] != actionNone || input.touchCompleted[i] != 0 ||
        !holds_no_button(g)) {
        return;
    }
    // The press position, tested again every frame until a button is pressed.
    const double gx = input.touchPressXGui[i];
    const double gy = input.touchPressYGui[i];
    // The gear is tested first, so it wins wherever the two areas overlap on a small overlay.
    if (scr_settings_button_hit(gx, gy)) {
        g.settingsButtonFinger = slot;
        g.settingsButtonTime = 1;
        g.settingsButtonFade = 0;
    } else if (scr_switch_button_hit(g, gx, gy)) {
        g.switchButtonFinger = slot;
        g.switchButtonTime = 0;
    }
}

void scr_board_buttons_open_settings_with(SettingsOpener open)
{
    settingsOpener = open;
}

// True also when the pointer slid off before letting go: nothing happens then, but the caller must
// still not treat the release as a tap on the cell beneath.
bool scr_board_button_release(oGridControl& g, const oInput& input, int slot)
{
    const auto i = static_cast<std::size_t>(slot);
    const double gx = input.touchReleaseXGui[i];
    const double gy = input.touchReleaseYGui[i];
    if (slot == g.settingsButtonFinger) {
        if (scr_settings_button_hit(gx, gy)) {
            if (settingsOpener != nullptr) {
                settingsOpener(g);
            }
        }
        return true;
    }
    if (slot == g.switchButtonFinger) {
        if (scr_switch_button_hit(g, gx, gy)) {
            // Goes to the file with the next save of the settings, not now.
            global.switchedControls = global.switchedControls ? 0 : 1;
        }
        return true;
    }
    return false;
}

void scr_board_button_timers(oGridControl& g)
{
    const double dt = global.deltaTimeGameS;
    const oInput* input = g.inputController.get();
    // Without an input object no release can arrive, so a held button is let go at once.
    const auto lets_go = [input](int slot, bool ofCompleted) {
        if (input == nullptr) {
            return true;
        }
        const auto i = static_cast<std::size_t>(slot);
        return input->touchPressed[i] == 0 || input->touchAction[i] != actionNone ||
               (ofCompleted && input->touchCompleted[i] != 0);
    };

    if (g.settingsButtonFinger >= 0) {
        g.settingsButtonFade = std::clamp(g.settingsButtonFade + 3 * dt, 0.0, 1.0);
        if (lets_go(g.settingsButtonFinger, true)) {
            g.settingsButtonFinger = -1;
        }
    } else {
        g.settingsButtonFade -= 3 * dt;
    }

    if (g.switchButtonFinger >= 0) {
        // The pulse stops at 0.7 after about 0.29 s of holding. Once let go it runs on from where
        // it stood, from 0.7 past 1 in about 0.08 s, and then rests at -1.
        g.switchButtonTime = std::clamp(g.switchButtonTime + 2.4 * dt, 0.0, 0.7);
        // A long press on the switch spends the pointer but keeps the switch pressed.
        if (lets_go(g.switchButtonFinger, false)) {
            g.switchButtonFinger = -1;
        }
    } else if (g.switchButtonTime != -1) {
        g.switchButtonTime += 4 * dt;
        if (g.switchButtonTime > 1) {
            g.switchButtonTime = -1;
        }
    }

    // Moves towards the current controls setting, 0 or 1, so a full flip takes a third of a
    // second.
    g.switchButtonFlipTime = value_shift(g.switchButtonFlipTime, global.switchedControls, 3 * dt);
    g.settingsButtonTime -= dt;
    // Placed anew on each call, so the hit circle follows changes of the GUI size or overlay
    // scale.
    scr_switch_button_place(g);
}

} // namespace vornisk
