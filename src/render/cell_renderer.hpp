// The cell renderer: one board cell in every state and animation, drawn into the board canvas.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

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

// The items of one layer, filled many times a frame: the vector only grows, and its first
// `count` items are this frame's. Room is made before a run of cells, so adding an item is a
// store.
template <class Item>
struct LayerItems {
    std::vector<Item> items;
    std::size_t count = 0;

    void make_room(std::size_t more)
    {
        if (items.size() < count + more) {
            items.resize(std::max(count + more, 2 * items.size()));
        }
    }
    // Writes `item` at the end; it stays only when `keep`, so a caller drops an item without
    // a branch.
    void put(const Item& item, bool keep = true)
    {
        assert(count < items.size() && "room was made for the item");
        items[count] = item;
        count += keep ? 1 : 0;
    }
    std::span<const Item> view() const { return {items.data(), count}; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
};

// A cell's drawing in its three layers: the base (the square or the cover), the number, and
// what lies above (a leaving cover, mines, flags). A full redraw draws every cell's base as it
// goes, into a run of squares, collects the two other layers and then draws each of them for
// all cells in turn: pictures and lettering come from different textures, and drawn cell by
// cell they would alternate.
struct CellLayers {
    // The most items one cell adds to each layer.
    static constexpr std::size_t numberItems = 1;
    static constexpr std::size_t upperItems = 3;

    LayerItems<TextItem> numbers;
    LayerItems<PictureItem> upper;

    void make_room(std::size_t cells)
    {
        numbers.make_room(cells * numberItems);
        upper.make_room(cells * upperItems);
    }
    void clear()
    {
        numbers.clear();
        upper.clear();
    }
};

// How far from the press the loss wave moves cells, in world units: a cell whose centre lies
// at least this far keeps its resting pose.
inline constexpr double lossWaveReach = 1800;

// Cells firstY to endY - 1 of column x, as they stand this frame: their bases drawn into
// `bases` (a run of frame view.frame of sSquare), the rest added to the layers.
void scr_cell_layers_column(const oGridControl& g, const CellView& view, int x, int firstY, int endY,
                            PictureRun& bases, CellLayers& layers);
// The same for cells firstX to endX - 1 of row y. The grids are stored row by row, so this is
// the quick walk; a full redraw takes it wherever the order of the cells cannot show.
void scr_cell_layers_row(const oGridControl& g, const CellView& view, int y, int firstX, int endX,
                         PictureRun& bases, CellLayers& layers);
// Draws the numbers, then everything above, into the current target (after the bases).
// Text alignment must be centred both ways.
void scr_draw_cell_layers(const CellView& view, const CellLayers& layers);

// Draws cell (x, y) into the current target. mask 1 first erases the cell's area with the
// background (the incremental pass); mask 0 draws onto a cleared canvas. Text alignment must
// be centred both ways.
void scr_draw_cell(const oGridControl& g, const CellView& view, int x, int y, int mask);

} // namespace vornisk
