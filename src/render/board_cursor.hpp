// The keyboard's cell cursor on the board's overlay: a ring on the edge of its cell's face,
// with a thin halo round it. Of the theme's text and background colours the ring takes the
// one farther from the cell's face, the halo the other, so that it stands out on every cell of
// every theme; far zoomed out it keeps a size that can be found.
#pragma once

#include <optional>

#include "core/color.hpp"

namespace vornisk {

class oCamera;
class oGridControl;

// The ring as this frame draws it, in GUI units: the outer edge of the ring's band (the halo
// lies outside it), the band's and the halo's widths, their colours and opacity.
struct CursorRing {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double band = 0;
    double halo = 0;
    Color ringColor;
    Color haloColor;
    double alpha = 0;
};
// Nothing while the ring is hidden (faded out) or the board is not shown.
std::optional<CursorRing> scr_board_cursor_ring(const oGridControl& g, const oCamera& camera);

// Draws the ring over the board canvas, below the timer, counter and buttons.
void scr_board_cursor_draw(const oGridControl& g);

} // namespace vornisk
