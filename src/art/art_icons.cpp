// The menu icons: a flag, a rounded square, a stopwatch and a trophy, as solid glyphs on a
// 128 x 128 grid with strokes 10 units wide.
#include "art/art_pieces.hpp"
#include "art/sdf.hpp"

namespace vornisk::art {

namespace {

constexpr int grid = 128;
constexpr double strokeHalf = 5;

double stroke(Vec p, Vec a, Vec b)
{
    return sd_segment(p, a, b) - strokeHalf;
}

// Distance to a ring of radius r, a stroke wide.
double ring(Vec p, Vec c, double r)
{
    return std::abs(length(p - c) - r) - strokeHalf;
}

} // namespace

Image draw_icon_flag()
{
    // Drawn pointing left: the settings screen shows this icon mirrored, and so it points
    // right there, like the flags on the board.
    return to_image(rasterize(grid, grid, [](Vec p) {
        const double pole = stroke(p, Vec{88, 20}, Vec{88, 108});
        const double cloth = sd_triangle(p, Vec{88, 18}, Vec{88, 70}, Vec{28, 44}) - 4;
        const double foot = sd_round_box(p, Vec{88, 110}, 24, strokeHalf, strokeHalf);
        return op_union(op_union(pole, cloth), foot);
    }));
}

Image draw_icon_square()
{
    // A board cell: the board's square in miniature.
    return to_image(rasterize(grid, grid, [](Vec p) { return sd_round_box(p, Vec{64, 64}, 54, 54, 16); }));
}

Image draw_icon_timer()
{
    const Vec c{64, 72};
    return to_image(rasterize(grid, grid, [c](Vec p) {
        const double face = ring(p, c, 41);
        // The crown on top and its stem, and a small button at the upper right.
        const double crown = sd_round_box(p, Vec{64, 12}, 14, strokeHalf, strokeHalf);
        const double stem = stroke(p, Vec{64, 14}, Vec{64, 28});
        const Vec side = rotate_about(Vec{64, 72 - 48}, c, -45);
        const double button = stroke(p, rotate_about(Vec{64, 72 - 44}, c, -45), side);
        // The hand, from the centre toward one o'clock, and its hub.
        const double hand = stroke(p, c, rotate_about(Vec{64, 72 - 26}, c, -35));
        const double hub = sd_circle(p, c, 8);
        return std::min({face, crown, stem, button, hand, hub});
    }));
}

Image draw_icon_record()
{
    return to_image(rasterize(grid, grid, [](Vec p) {
        // The cup: straight sides under a flat rim, a round bottom.
        const double rim = sd_round_box(p, Vec{64, 29}, 34, 13, 3);
        const double bottom = op_intersect(sd_circle(p, Vec{64, 42}, 34), 42 - p.y);
        const double cup = op_union(rim, bottom);
        // Handles: the outer halves of two rings, reaching a little into the cup's sides.
        const double handles = op_union(op_intersect(ring(p, Vec{32, 40}, 13), p.x - 35),
                                        op_intersect(ring(p, Vec{96, 40}, 13), 93 - p.x));
        const double stem = sd_round_box(p, Vec{64, 88}, 7, 14, 2);
        const double base = sd_round_box(p, Vec{64, 108}, 28, 8, 4);
        return std::min({cup, handles, stem, base});
    }));
}

} // namespace vornisk::art
