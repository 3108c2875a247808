// The board's pictures: the cell mask, the rounded square, the mine and the flag with its
// two halves, plus the big flag of the controls-switch button.
#include "art/art_pieces.hpp"
#include "art/sdf.hpp"

namespace vornisk::art {

namespace {

constexpr Vec cellCentre{80, 80};

// sSquare: a rounded square of 148 units with corners of 22, leaving a thin line of the
// background between neighbouring cells.
constexpr double squareHalf = squareHalfSide;
constexpr double squareRadius = squareCornerRadius;

// Spikes of the mine, in their own frame: from a root circle on the body to a round tip.
// The tip reaches 62 units from the centre.
constexpr double mineBody = 44;
constexpr double spikeRoot = 36;
constexpr double spikeRootRadius = 12;
constexpr double spikeTip = 57;
constexpr double spikeTipRadius = 5;

// A capsule whose radius changes from r1 at (0, 0) to r2 at (0, h), for p already turned
// into the capsule's frame.
double sd_uneven_capsule(Vec p, double r1, double r2, double h)
{
    p.x = std::abs(p.x);
    const double b = (r1 - r2) / h;
    const double a = std::sqrt(1 - b * b);
    const double k = dot(p, Vec{-b, a});
    if (k < 0) {
        return length(p) - r1;
    }
    if (k > a * h) {
        return length(p - Vec{0, h}) - r2;
    }
    return dot(p, Vec{a, b}) - r1;
}

double mine_distance(Vec p)
{
    const Vec d = p - cellCentre;
    const double body = length(d) - mineBody;
    // Only the spike nearest in angle can be the nearest spike: they are all alike.
    const double step = pi / 4;
    const double angle = std::atan2(d.y, d.x);
    const double nearest = std::round(angle / step) * step;
    // Into the spike's frame: its axis along +y.
    const double cs = std::cos(nearest);
    const double sn = std::sin(nearest);
    const Vec local{-d.x * sn + d.y * cs, d.x * cs + d.y * sn - spikeRoot};
    const double spike = sd_uneven_capsule(local, spikeRootRadius, spikeTipRadius, spikeTip - spikeRoot);
    return op_smooth_union(body, spike, 3);
}

// The flag in units measured from the foot of the pole (y up is negative). The pole's
// straight sides, its foot and the top of the stand lie on whole units so that, at every
// level of detail, the pole and the stand drawn over each other give exactly the whole flag:
// where both are partly covered, one varies only across and the other only along.
//
// The flag is sized to stay inside its cell at every pose that a cell's own redraw shows,
// since that redraw erases the cell's square alone: grown to its overshoot (1.31 of its
// height, 30 units below the cell's centre) and leaning 30 degrees over after a loss (its
// foot 15 below the centre), the picture's whole box stays within the 160 units.
constexpr double poleHalf = 4;
constexpr double poleTop = -72;
constexpr double poleFoot = -2;
// The pennant: a triangle with softened corners, pointing right from the pole's top.
constexpr Vec clothTop{0, -73};
constexpr Vec clothFoot{0, -43};
constexpr Vec clothTip{43, -58};
constexpr double clothRadius = 4;
constexpr Vec standCentre{0, -2};
constexpr double standHalfWidth = 22;
constexpr double standHalfHeight = 6;
static_assert(flagBoxLeft == -standHalfWidth && flagBoxRight == clothTip.x + clothRadius &&
                  flagBoxTop == clothTop.y - clothRadius && flagBoxBottom == standCentre.y + standHalfHeight,
              "the flag's box in art_pieces.hpp must follow its shapes");

double pole_distance(Vec q)
{
    const double pole = sd_segment(q, Vec{0, poleTop}, Vec{0, poleFoot}) - poleHalf;
    const double cloth = sd_triangle(q, clothTop, clothFoot, clothTip) - clothRadius;
    return op_union(pole, cloth);
}

double stand_distance(Vec q)
{
    return sd_round_box(q, standCentre, standHalfWidth, standHalfHeight, standHalfHeight);
}

// One half of the flag in the flag's box, its origin at the foot of the pole.
Image draw_flag_half(double (*distance)(Vec))
{
    const SpriteInfo& info = sprite_info(Sprite::sFlag);
    const Vec foot{info.originX, info.originY};
    return to_image(rasterize(info.width, info.height, [foot, distance](Vec p) { return distance(p - foot); }));
}

} // namespace

double flag_distance(Vec q)
{
    return op_union(pole_distance(q), stand_distance(q));
}

Image draw_cell_mask()
{
    // Covers the whole cell, so erasing leaves no sliver and reaches no neighbour.
    return to_image(rasterize(160, 160, [](Vec) { return -1e9; }));
}

Image draw_square()
{
    return to_image(rasterize(160, 160, [](Vec p) { return sd_round_box(p, cellCentre, squareHalf, squareHalf, squareRadius); }));
}

Image draw_square_slight_rot()
{
    const SpriteInfo& info = sprite_info(Sprite::sSquareSlightRot);
    const Vec c{info.originX, info.originY};
    return to_image(rasterize(info.width, info.height, [c](Vec p) {
        return sd_round_box(rotate_about(p, c, -12), c, squareHalf, squareHalf, squareRadius);
    }));
}

Image draw_mine()
{
    Mask mask = rasterize(160, 160, mine_distance);
    // A small round highlight up and to the left, as a thinner patch of the mine's colour.
    const Vec highlight = cellCentre + Vec{-17, -17};
    for (int y = 50; y < 80; ++y) {
        for (int x = 50; x < 80; ++x) {
            const double d = sd_circle(Vec{x + 0.5, y + 0.5}, highlight, 8.5);
            mask.at(x, y) *= static_cast<float>(1 - 0.45 * coverage(d));
        }
    }
    return to_image(mask);
}

Image draw_flag_pole()
{
    return draw_flag_half(pole_distance);
}

Image draw_flag_stand()
{
    return draw_flag_half(stand_distance);
}

Image draw_flag()
{
    // Exactly the two halves drawn as the cell renderer draws them: pole, then stand over it.
    return composite_over(draw_flag_pole(), draw_flag_stand());
}

Image draw_big_flag()
{
    const SpriteInfo& info = sprite_info(Sprite::sBigFlag);
    const Vec c{info.originX, info.originY};
    // The flag's bounding box (in foot units) centred on the picture, larger than on the
    // board, leaving room inside the button's disc.
    const double scale = 1.6;
    return to_image(rasterize(info.width, info.height, [=](Vec p) {
        const Vec q = (p - c) * (1 / scale) + flagBoxCentre;
        return flag_distance(q) * scale;
    }));
}

} // namespace vornisk::art
