// The keyboard's cell cursor on the board's overlay.
#include "render/board_cursor.hpp"

#include <algorithm>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// A band of 5 % of the cell, never thinner than 2 pixels (legible however far the view is
// zoomed out) nor thicker than 6 (a cell zoomed far in keeps its face clear).
constexpr double bandShare = 0.05;
constexpr double thinnestBand = 2;
constexpr double thickestBand = 6;

void frame(Draw& d, double left, double top, double right, double bottom, double band, Color color, double alpha)
{
    d.fill_rect(left, top, right - left, band, color, alpha);
    d.fill_rect(left, bottom - band, right - left, band, color, alpha);
    d.fill_rect(left, top + band, band, bottom - top - 2 * band, color, alpha);
    d.fill_rect(right - band, top + band, band, bottom - top - 2 * band, color, alpha);
}
} // namespace

std::optional<CursorRing> scr_board_cursor_ring(const oGridControl& g, const oCamera& camera)
{
    if (!g.enabled || g.keyCursorAlpha <= 0 || camera.width <= 0 || camera.height <= 0) {
        return std::nullopt;
    }
    // World units to GUI units: the canvas covers the window one pixel a GUI unit.
    const double px = global.guiWidth / camera.width;
    const double py = global.guiHeight / camera.height;
    const double cell = 160 * px;
    CursorRing ring;
    ring.band = std::clamp(cell * bandShare * global.dpiScale, thinnestBand, thickestBand * std::max(1.0, global.dpiScale));
    ring.innerBand = std::max(1.0, ring.band / 2);
    // Round the cell's whole square, the background band on the line between the cells.
    const double left = (20 + 160 * g.keyCursorDrawX - camera.x) * px;
    const double top = (20 + 160 * g.keyCursorDrawY - camera.y) * py;
    ring.left = left - ring.band;
    ring.top = top - ring.band;
    ring.right = left + cell + ring.band;
    ring.bottom = top + 160 * py + ring.band;
    ring.alpha = std::clamp(g.keyCursorAlpha, 0.0, 1.0);
    return ring;
}

void scr_board_cursor_draw(const oGridControl& g)
{
    const oCamera* camera = runtime().find<oCamera>();
    if (camera == nullptr) {
        return;
    }
    const auto ring = scr_board_cursor_ring(g, *camera);
    if (!ring) {
        return;
    }
    Draw& d = *platform().draw;
    frame(d, ring->left, ring->top, ring->right, ring->bottom, ring->band, global.textColor, ring->alpha);
    frame(d, ring->left + ring->band, ring->top + ring->band, ring->right - ring->band, ring->bottom - ring->band,
          ring->innerBand, global.backColor, ring->alpha);
}

} // namespace vornisk
