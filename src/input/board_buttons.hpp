// The two buttons on the board's overlay, the settings gear and the controls-switch button:
// hit tests, press and release, and their per-frame timers.
#pragma once

namespace vornisk {

class oGridControl;
class oInput;

// The gear's square in the top-right corner, edges included; GUI units.
bool scr_settings_button_hit(double gx, double gy);
// Within the controls-switch button's circle while it is shown; GUI units.
bool scr_switch_button_hit(const oGridControl& g, double gx, double gy);

// Centre and scale of the controls-switch button, 50 x dpiScale in from the bottom-right
// corner. The board overlay takes this over when it draws the button.
void scr_switch_button_place(oGridControl& g);

// A fresh, unclaimed press on a button while neither is held makes that slot hold it.
void scr_board_button_press(oGridControl& g, const oInput& input, int slot);
// The release of a slot that holds a button acts on the button alone: the gear opens the
// settings, the switch toggles the controls. True when the slot held a button.
bool scr_board_button_release(oGridControl& g, const oInput& input, int slot);

// The gear's release opens the settings screen over the game through this function, which
// the floor that owns the screens registers before any board takes input.
using SettingsOpener = void (*)(oGridControl& g);
void scr_board_buttons_open_settings_with(SettingsOpener open);

// Press pulses, hold glows and the switch's flip; a button lets go of a slot that is up or
// claimed (the gear also of a completed one). Runs every frame the board is enabled.
void scr_board_button_timers(oGridControl& g);

} // namespace vornisk
