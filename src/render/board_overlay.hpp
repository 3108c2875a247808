// The board's overlay in screen space: the copied canvas, timer, mines counter, gear and
// controls-switch button.
#pragma once

#include <string>
#include <vector>

#include "platform/draw.hpp"

namespace vornisk {

class oGridControl;

// One piece the overlay draws and where: a picture (sprite set) or a text (font set), placed
// by its origin or, for a text, by its alignment around (x, y), vertically centred.
struct OverlayPiece {
    const char* name;
    Sprite sprite;
    int frame;
    Font font;
    std::string text;
    HAlign halign;
    double x, y, xScale, yScale;
};
// The pieces of this frame's overlay, placed as the overlay draw places them (for layout
// checks and the dump).
std::vector<OverlayPiece> scr_board_overlay_pieces(const oGridControl& g);

// The gear's placement, scale, angle and colour for this frame; also without a board, since
// the settings title bar takes them over.
void scr_gear_place(oGridControl& g);

// The overlay draw of the grid controller, every frame.
void scr_board_overlay_draw(oGridControl& g);

// True while the settings screen's title bar exists; it draws the gear itself then.
bool scr_settings_titlebar_exists();

} // namespace vornisk
