// The cell renderer: one board cell in every state and animation, drawn into the board canvas.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "core/color.hpp"
#include "platform/draw.hpp"

namespace vornisk {

class oGridControl;
class oCamera;

// What every cell of one pass shares: the view, the level of detail and the theme colours,
// taken once per pass rather than once per cell.
struct CellView {
    // Canvas pixels per world unit.
    double p = 1;
    double cameraX = 0;
    double cameraY = 0;
    // Scale of a picture or number frame at the current level of detail.
    double spriteScale = 1;
    int frame = 0;
    Color backColor;
    Color clearedColor;
    Color solidColor;
    Color textColor;
    Color flagColor;
    Color mineColor;
    // The win wave's share of the time, the same for every cell of a pass: worked out at the
    // first cell and again only when the time changes.
    struct WinWaveTime {
        double t = -1;
        double term = 0;
        // Half distances from the press beyond which a cell has not begun its flip, and
        // within which it has ended it (negative: none yet).
        double notBegun = 0;
        double ended = -1;
    };
    mutable WinWaveTime winWave;
};

// The view of the camera as the globals stand now.
CellView scr_cell_view(const oCamera& camera);

// Where and how a cell stands this frame: its centre on the canvas, its picture scale, and
// the end waves' turn of the square (winRot) and of its number or flag (specialRot, drawn
// doubled), and the shrink of number and flag (specialScale).
struct CellPose {
    double px = 0;
    double py = 0;
    double scale = 1;
    double winRot = 0;
    double specialScale = 1;
    double specialRot = 0;
};

CellPose scr_cell_pose(const oGridControl& g, const CellView& view, int x, int y);

// The loss wave's ring: its intensity 0..1 at `halfDistance` (half world units from the
// press) at `t` seconds, negative away from the ring.
double scr_loss_wave_intensity(double halfDistance, double t);
// The win wave: a cell's progress 0..1 through its flip at `t` seconds and `distance`
// world units from the press.
double scr_win_wave_progress(double distance, double t);

// How far from the press the loss wave moves cells, in world units: a cell whose centre lies
// at least this far keeps its resting pose.
inline constexpr double lossWaveReach = 1800;

// A cell's drawing comes in three layers: the base (the square or the cover), the number, and
// what lies above (a leaving cover, mines, flags). A full redraw draws every cell's base as it
// goes, into a run of squares, and holds the two other layers until every base is drawn:
// pictures and lettering come from different textures, and drawn cell by cell they would
// alternate.

// The layers a pass of cells is drawn with: the numbers' font, colour and opacity, over a run
// of frame view.frame of sSquare for the bases.
HeldLayers& scr_cell_layers_start(const CellView& view);

// Cells firstY to endY - 1 of column x, as they stand this frame: their bases drawn into
// `bases`, the rest given to the layers. Text alignment must be centred both ways.
void scr_cell_layers_column(const oGridControl& g, const CellView& view, int x, int firstY, int endY,
                            PictureRun& bases, HeldLayers& layers);
// The same for cells firstX to endX - 1 of row y. The grids are stored row by row, so this is
// the quick walk; a full redraw takes it wherever the order of the cells cannot show.
void scr_cell_layers_row(const oGridControl& g, const CellView& view, int y, int firstX, int endX,
                         PictureRun& bases, HeldLayers& layers);

// Draws cell (x, y) into the current target. mask 1 first erases the cell's area with the
// background (the incremental pass); mask 0 draws onto a cleared canvas. Text alignment must
// be centred both ways.
void scr_draw_cell(const oGridControl& g, const CellView& view, int x, int y, int mask);

} // namespace vornisk
