// The board canvas: creation and loss, the full redraw of the visible cells, the incremental
// pass over the animation queues.
#include "render/board_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"
#include "render/cell_renderer.hpp"

namespace vornisk {

namespace {
int canvas_of(const oGridControl& g)
{
    return static_cast<CanvasId>(g.surf);
}

int internal_size(double v)
{
    return static_cast<int>(std::lround(v));
}

// The column (or row) of a world coordinate, kept in int range whatever the view.
int cell_of(double v)
{
    return static_cast<int>(std::lround(std::clamp((v - 100) / 160, -1e9, 1e9)));
}

// The cells of `range` whose drawing must keep its column-by-column order; empty when no cell
// of the range needs it.
//
// A cell at rest keeps all it draws inside its own 160-unit square (the incremental pass
// relies on that too), and a moved one within about 141 units of its centre. The cells drawn
// in another order by a row walk than by a column walk are a cell and one up and to the right
// of it, 226 units apart at the nearest: where one of the two is at rest, nothing overlaps
// unless the other is moved and touches it, and the order cannot show. The end waves move and
// grow cells: the win wave anywhere, the loss wave within its reach of the press. That
// reach, widened by one cell so that its rim and everything outside it are at rest, keeps
// the column walk.
CellRange column_walked_cells(const oGridControl& g, const CellRange& range)
{
    CellRange none{range.firstX, range.firstX, range.firstY, range.firstY};
    if (!g.finalActive) {
        return none;
    }
    if (!g.finalLost) {
        return range;
    }
    // A press at no finite place moves no cell.
    if (!std::isfinite(g.finalPressX) || !std::isfinite(g.finalPressY)) {
        return none;
    }
    const auto reach = [](double press, int first, int end, int& lo, int& hi) {
        // Cell c's centre lies at 100 + 160 c.
        const double from = std::clamp(std::floor((press - lossWaveReach - 100) / 160) - 1, -1e9, 1e9);
        const double to = std::clamp(std::ceil((press + lossWaveReach - 100) / 160) + 2, -1e9, 1e9);
        lo = std::clamp(static_cast<int>(from), first, end);
        hi = std::clamp(static_cast<int>(to), lo, end);
    };
    CellRange box;
    reach(g.finalPressX, range.firstX, range.endX, box.firstX, box.endX);
    reach(g.finalPressY, range.firstY, range.endY, box.firstY, box.endY);
    return box.cells() > 0 ? box : none;
}

// Layer by layer: every base, then every number, then everything above. The stacking differs
// from a cell-by-cell drawing only where one cell's mine or flag reaches over a neighbour (in
// the end waves), and there it lies on top, as it should. Within a layer the cells go row by
// row, the grids' order, except where column_walked_cells() keeps the columns.
int full_redraw(oGridControl& g, const CellView& view, const oCamera& camera)
{
    Draw& draw = *platform().draw;
    draw.fill_rect(0, 0, global.internalWidth, global.internalHeight, global.backColor, 1);
    draw.set_text_align(HAlign::center, VAlign::middle);
    const CellRange range = scr_visible_cells(g, camera.x, camera.y, camera.width, camera.height);
    // The bases go straight to the drawer as they come; the numbers and what lies above wait
    // for every base.
    PictureRun& bases = draw.picture_run(Sprite::sSquare, view.frame, static_cast<std::size_t>(std::max(range.cells(), 0)));
    HeldLayers& layers = scr_cell_layers_start(view);
    const CellRange box = column_walked_cells(g, range);
    for (int y = range.firstY; y < range.endY; ++y) {
        if (y < box.firstY || y >= box.endY) {
            scr_cell_layers_row(g, view, y, range.firstX, range.endX, bases, layers);
        } else {
            scr_cell_layers_row(g, view, y, range.firstX, box.firstX, bases, layers);
            scr_cell_layers_row(g, view, y, box.endX, range.endX, bases, layers);
        }
    }
    for (int x = box.firstX; x < box.endX; ++x) {
        scr_cell_layers_column(g, view, x, box.firstY, box.endY, bases, layers);
    }
    bases.end();
    layers.end();
    return std::max(range.cells(), 0);
}

// Entries outside the board (left by a change of size) are skipped, never read.
template <class List>
int draw_queue(const oGridControl& g, const CellView& view, const List& list, std::size_t count)
{
    int drawn = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CellEntry e = list[i];
        if (inside_grid(g, e.x, e.y)) {
            scr_draw_cell(g, view, e.x, e.y, 1);
            ++drawn;
        }
    }
    return drawn;
}

int incremental_pass(oGridControl& g, const CellView& view)
{
    const std::size_t removes = g.removeEaseList.size();
    const std::size_t flags = g.flagEaseList.size();
    const std::size_t updates = g.updateCellList.size();
    const std::size_t previews = g.previewEaseList.size();
    if (removes + flags + updates + previews == 0) {
        return 0;
    }
    platform().draw->set_text_align(HAlign::center, VAlign::middle);
    int drawn = draw_queue(g, view, g.removeEaseList, removes);
    drawn += draw_queue(g, view, g.flagEaseList, flags);
    // Last to first; each final state is drawn once and leaves the list.
    for (std::size_t i = updates; i-- > 0;) {
        const CellEntry e = g.updateCellList[i];
        if (inside_grid(g, e.x, e.y)) {
            scr_draw_cell(g, view, e.x, e.y, 1);
            ++drawn;
        }
    }
    g.updateCellList.clear();
    drawn += draw_queue(g, view, g.previewEaseList, previews);
    return drawn;
}
} // namespace

CellRange scr_visible_cells(const oGridControl& g, double cameraX, double cameraY, double cameraWidth,
                            double cameraHeight)
{
    CellRange r;
    if (g.gridWidth <= 0 || g.gridHeight <= 0) {
        return r;
    }
    // The cells under the view's edges, and one more beyond each of them: a neighbour's
    // corner turning in the win wave reaches into the view. The ends are exclusive, so the
    // far border cell is the edge's cell plus one, and the end one past that.
    r.firstX = std::clamp(cell_of(cameraX) - 1, 0, g.gridWidth - 1);
    r.endX = std::clamp(cell_of(cameraX + cameraWidth) + 2, 0, g.gridWidth);
    r.firstY = std::clamp(cell_of(cameraY) - 1, 0, g.gridHeight - 1);
    r.endY = std::clamp(cell_of(cameraY + cameraHeight) + 2, 0, g.gridHeight);
    // A view wholly past the far edge leaves nothing to draw rather than a negative range.
    r.endX = std::max(r.endX, r.firstX);
    r.endY = std::max(r.endY, r.firstY);
    return r;
}

void scr_board_draw(oGridControl& g)
{
    g.drawnCellsFull = 0;
    g.drawnCellsIncremental = 0;
    g.drawCalls = 0;
    // A request made while the board is hidden waits for the first frame it is shown.
    if (!g.enabled) {
        return;
    }
    Draw& draw = *platform().draw;
    const std::int64_t callsBefore = draw.draw_calls();
    if (g.surf == -1 || !draw.canvas_exists(canvas_of(g))) {
        draw.canvas_free(canvas_of(g));
        const CanvasId created = draw.canvas_create(internal_size(global.internalWidth),
                                                    internal_size(global.internalHeight));
        g.surf = created;
        if (created != noCanvas) {
            g.updateDrawing = 1;
            log("New surface");
        }
    }
    const bool queued = !g.removeEaseList.empty() || !g.flagEaseList.empty() || !g.updateCellList.empty() ||
                        !g.previewEaseList.empty();
    // An idle frame touches nothing: the canvas already shows the board.
    const oCamera* camera = g.updateDrawing || queued ? runtime().find<oCamera>() : nullptr;
    if (g.surf != -1 && camera != nullptr) {
        const CellView view = scr_cell_view(*camera);
        draw.set_target(canvas_of(g));
        if (g.updateDrawing) {
            g.drawnCellsFull = full_redraw(g, view, *camera);
        } else {
            g.drawnCellsIncremental = incremental_pass(g, view);
        }
        draw.set_target(noCanvas);
    }
    g.drawCalls = draw.draw_calls() - callsBefore;
    g.updateDrawing = 0;
}

void scr_board_canvas_resize(oGridControl& g)
{
    if (g.surf == -1) {
        return;
    }
    Draw& draw = *platform().draw;
    const int width = internal_size(global.internalWidth);
    const int height = internal_size(global.internalHeight);
    if (draw.canvas_width(canvas_of(g)) == width && draw.canvas_height(canvas_of(g)) == height) {
        return;
    }
    if (!draw.canvas_resize(canvas_of(g), width, height)) {
        scr_board_canvas_free(g);
    }
    g.updateDrawing = 1;
}

void scr_board_canvas_free(oGridControl& g)
{
    if (g.surf != -1) {
        platform().draw->canvas_free(canvas_of(g));
        g.surf = -1;
    }
}

} // namespace vornisk
