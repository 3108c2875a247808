// The keyboard's cell cursor on the board's overlay.
#include "render/board_cursor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
// The cell's face: the 148 units of its square out of the cell's 160.
constexpr double faceHalf = 74;
// A band of 8 % of the face, never thinner than 2 pixels nor thicker than 8 (before the
// display's scale); the halo half as wide, at least 2 pixels.
constexpr double bandShare = 0.08;
constexpr double thinnestBand = 2;
constexpr double thickestBand = 8;
// Far zoomed out the ring keeps this side (pixels before the display's scale), round the cell.
constexpr double smallestRing = 14;

int brightness(Color c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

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
    if (!g.enabled || g.keyCursorAlpha <= 0 || camera.width <= 0 || camera.height <= 0 ||
        !inside_grid(g, g.keyCursorX, g.keyCursorY)) {
        return std::nullopt;
    }
    // World units to GUI units: the canvas covers the window one pixel a GUI unit.
    const double px = global.guiWidth / camera.width;
    const double py = global.guiHeight / camera.height;
    const double scale = std::max(1.0, global.dpiScale);
    const double cx = (cell_world_middle(g.keyCursorDrawX) - camera.x) * px;
    const double cy = (cell_world_middle(g.keyCursorDrawY) - camera.y) * py;
    const double half = std::max(faceHalf * px, smallestRing * scale / 2);
    CursorRing ring;
    // On whole pixels, so that thin bands stay crisp.
    ring.band = std::round(std::clamp(2 * half * bandShare, thinnestBand * scale, thickestBand * scale));
    ring.halo = std::max(thinnestBand, std::round(ring.band / 2));
    ring.left = std::round(cx - half);
    ring.right = std::round(cx + half);
    ring.top = std::round(cy - half);
    ring.bottom = std::round(cy + half);
    // The colour that stands out from the face of the cell beneath.
    const Color face = g.clearedGrid.get(g.keyCursorX, g.keyCursorY) != 0 ? global.clearedColor : global.solidColor;
    const bool textStandsOut = std::abs(brightness(global.textColor) - brightness(face)) >=
                               std::abs(brightness(global.backColor) - brightness(face));
    ring.ringColor = textStandsOut ? global.textColor : global.backColor;
    ring.haloColor = textStandsOut ? global.backColor : global.textColor;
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
    frame(d, ring->left - ring->halo, ring->top - ring->halo, ring->right + ring->halo, ring->bottom + ring->halo,
          ring->halo, ring->haloColor, ring->alpha);
    frame(d, ring->left, ring->top, ring->right, ring->bottom, ring->band, ring->ringColor, ring->alpha);
}

} // namespace vornisk
