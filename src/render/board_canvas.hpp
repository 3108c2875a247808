// The render floor, over persist, input, minefield, look, platform, art and core.
// The board canvas: the board drawn offscreen, in full or for the queued cells only.
#pragma once

namespace vornisk {

class oGridControl;

// Cells first <= column < end and first <= row < end: the view plus one cell beyond each
// edge, clamped to the board.
struct CellRange {
    int firstX = 0;
    int endX = 0;
    int firstY = 0;
    int endY = 0;
    int cells() const { return (endX - firstX) * (endY - firstY); }
};

CellRange scr_visible_cells(const oGridControl& g, double cameraX, double cameraY, double cameraWidth,
                            double cameraHeight);

// The world draw of the grid controller: brings the canvas up to date while the board is
// enabled (creating it when missing or lost), and clears the full-redraw request. Counts the
// cells it drew and the draw calls it took into the controller's counters.
void scr_board_draw(oGridControl& g);

// The window changed: the canvas follows the internal size. A canvas that cannot be resized
// is let go and made anew at the next board draw.
void scr_board_canvas_resize(oGridControl& g);

void scr_board_canvas_free(oGridControl& g);

} // namespace vornisk
