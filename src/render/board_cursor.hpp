// The keyboard's cell cursor on the board's overlay: a ring round its cell in two of the
// theme's colours, the text colour outside and the background inside, so that one of the two
// stands out on every cell of every theme.
#pragma once

#include <optional>

namespace vornisk {

class oCamera;
class oGridControl;

// The ring as this frame draws it, in GUI units: the outer edge of the text-coloured band,
// the band's width and that of the background band within it.
struct CursorRing {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double band = 0;
    double innerBand = 0;
    double alpha = 0;
};
// Nothing while the ring is hidden (faded out) or the board is not shown.
std::optional<CursorRing> scr_board_cursor_ring(const oGridControl& g, const oCamera& camera);

// Draws the ring over the board canvas, below the timer, counter and buttons.
void scr_board_cursor_draw(const oGridControl& g);

} // namespace vornisk
