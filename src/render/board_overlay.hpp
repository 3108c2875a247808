// The board's overlay in screen space: the copied canvas, timer, mines counter, gear and
// controls-switch button.
#pragma once

namespace vornisk {

class oGridControl;

// The gear's placement, scale, angle and colour for this frame; also without a board, since
// the settings title bar takes them over.
void scr_gear_place(oGridControl& g);

// The overlay draw of the grid controller, every frame.
void scr_board_overlay_draw(oGridControl& g);

// True while the settings screen's title bar exists; it draws the gear itself then.
bool scr_settings_titlebar_exists();

} // namespace vornisk
