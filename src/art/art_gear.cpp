// The settings gear and its turn into the back arrow, frame by frame. First the teeth sink
// into the body while the body thins to a ring; then the ring splits on the right, its arc
// folds into the arrow's head and the shaft stretches out of the split to the head's point.
#include "art/art_pieces.hpp"
#include "art/sdf.hpp"

#include <array>
#include <vector>

namespace vornisk::art {

namespace {

constexpr Vec centre{64, 64};
constexpr int lastFrame = 13;

// The gear at rest.
constexpr double gearBody = 40;
constexpr double gearHole = 16;
constexpr double toothBase = 34;
constexpr double toothTip = 57;
constexpr double toothHalfWidth = 9.5;
constexpr double toothRound = 4;

// The ring the gear becomes, and the arrow: strokes of one width.
constexpr double strokeHalf = 6;
constexpr double ringRadius = 27;
// The arrow's point, the ends of its two barbs and of its shaft.
constexpr Vec arrowTip{27, 64};
constexpr double barbLength = 40;
constexpr Vec shaftEnd{101, 64};

// The share of the morph spent retracting the teeth. The frames follow one ease over the
// whole morph, so the motion is fastest mid-way and never stalls between the two phases.
constexpr double retractShare = 0.36;

// Half linear, half smooth: faster mid-way, yet the first and last frames still move.
double ease_in_out(double t)
{
    return 0.5 * t + 0.5 * smoothstep(0, 1, t);
}

// A trapezoid with half widths w1 at y = -h and w2 at y = +h, centred on the origin.
double sd_trapezoid(Vec p, double w1, double w2, double h)
{
    const Vec k1{w2, h};
    const Vec k2{w2 - w1, 2 * h};
    p.x = std::abs(p.x);
    const Vec ca{p.x - std::min(p.x, p.y < 0 ? w1 : w2), std::abs(p.y) - h};
    const Vec cb = p - k1 + k2 * std::clamp(dot(k1 - p, k2) / dot(k2, k2), 0.0, 1.0);
    const double s = (cb.x < 0 && ca.y < 0) ? -1 : 1;
    return s * std::sqrt(std::min(dot(ca, ca), dot(cb, cb)));
}

// One tooth, upright in its own frame (axis along +y from the centre), narrowing a little
// toward its rounded tip at tipRadius. Retracting slides it into the body whole.
double tooth_distance(Vec local, double tipRadius)
{
    const double height = toothTip - toothBase;
    const double mid = tipRadius - height / 2;
    const double r = toothRound;
    return sd_trapezoid(local - Vec{0, mid}, toothHalfWidth - r, toothHalfWidth * 0.78 - r, height / 2 - r) - r;
}

// The gear turned by `turn` degrees, with its teeth pushed out by `teeth` (0 to 1).
struct Gear {
    double teeth;
    double outer;
    double inner;
    // Unit directions of the eight teeth, turned.
    std::array<Vec, 8> toothAxes{};

    Gear(double teethOut, double outerRadius, double innerRadius, double turn)
        : teeth(teethOut), outer(outerRadius), inner(innerRadius)
    {
        for (std::size_t k = 0; k < toothAxes.size(); ++k) {
            // Teeth at 22.5 degrees off the axes, so the gear sits on two teeth; turning is
            // counterclockwise on screen, where y grows downward.
            const double a = (22.5 + 45.0 * static_cast<double>(k) - turn) * pi / 180;
            toothAxes[k] = {std::cos(a), std::sin(a)};
        }
    }

    double distance(Vec p) const
    {
        const Vec d = p - centre;
        const double radius = length(d);
        const double body = radius - outer;
        // The tooth whose axis is nearest in angle (all teeth alike, so it is the nearest).
        Vec axis = toothAxes[0];
        double best = dot(d, axis);
        for (std::size_t k = 1; k < toothAxes.size(); ++k) {
            const double along = dot(d, toothAxes[k]);
            if (along > best) {
                best = along;
                axis = toothAxes[k];
            }
        }
        const Vec local{-d.x * axis.y + d.y * axis.x, best};
        // Fully retracted, the tip (corners included) stays inside the body's edge; the
        // fillet melts the last of it into the rim.
        const double tipRadius = outer - 3 + (toothTip - gearBody + 3) * teeth;
        const double shape = op_smooth_union(body, tooth_distance(local, tipRadius), 5);
        return op_subtract(shape, radius - inner);
    }
};

// The open ring and the arrow as strokes along a polyline: the bow (the ring's remaining
// arc, becoming the two barbs) and the shaft.
struct Strokes {
    static constexpr int bowPoints = 33;
    std::array<Vec, bowPoints> bow{};
    Vec shaftFrom;
    Vec shaftTo;
    // The shaft thickens as it comes out of the gap; 0 while there is none.
    double shaftHalf = 0;
};

Strokes open_ring(double t)
{
    Strokes s;
    // The gap opens first, so that the shaft is seen coming out of it; then the arc bends.
    const double open = ease_in_out(std::clamp(t / 0.45, 0.0, 1.0));
    const double fold = ease_in_out(std::clamp((t - 0.1) / 0.9, 0.0, 1.0));
    // Half of the arc left: from the closed ring (pi) to the barbs' span.
    const double halfArc = pi - pi * 0.5 * open;
    const Vec up{std::cos(pi / 4), -std::sin(pi / 4)};
    const Vec down{std::cos(pi / 4), std::sin(pi / 4)};
    for (int i = 0; i < Strokes::bowPoints; ++i) {
        // u runs from -1 (lower end) through 0 (the leftmost point) to 1 (upper end).
        const double u = -1 + 2.0 * i / (Strokes::bowPoints - 1);
        const double phi = u * halfArc;
        const Vec onRing = centre + Vec{-ringRadius * std::cos(phi), -ringRadius * std::sin(phi)};
        const Vec onArrow = arrowTip + (u >= 0 ? up : down) * (std::abs(u) * barbLength);
        s.bow[static_cast<std::size_t>(i)] = lerp(onRing, onArrow, fold);
    }
    // The shaft is born where the ring splits, on its right, and stretches from there to
    // the point and to its own end.
    const Vec ringRight = centre + Vec{ringRadius, 0};
    s.shaftFrom = lerp(ringRight, arrowTip, fold);
    s.shaftTo = lerp(ringRight, shaftEnd, fold);
    s.shaftHalf = strokeHalf * smoothstep(0.08, 0.4, t);
    if (s.shaftHalf < 0.75) {
        s.shaftHalf = 0;
    }
    return s;
}

std::vector<Stroke> stroke_list(const Strokes& s)
{
    std::vector<Stroke> list;
    for (std::size_t i = 0; i + 1 < s.bow.size(); ++i) {
        list.push_back({s.bow[i], s.bow[i + 1], strokeHalf});
    }
    if (s.shaftHalf > 0) {
        list.push_back({s.shaftFrom, s.shaftTo, s.shaftHalf});
    }
    return list;
}

} // namespace

Image draw_back_gear(int frame)
{
    const SpriteInfo& info = sprite_info(Sprite::sBackGearAnimation);
    const double t = ease_in_out(std::clamp(frame, 0, lastFrame) / static_cast<double>(lastFrame));
    if (t <= retractShare) {
        // Teeth sink, the body thins to the ring, and the gear turns half a tooth.
        const double a = t / retractShare;
        const double teeth = 1 - a;
        const double outer = gearBody + (ringRadius + strokeHalf - gearBody) * a;
        const double inner = gearHole + (ringRadius - strokeHalf - gearHole) * a;
        const double turn = 22.5 * a;
        const Gear gear(teeth, outer, inner, turn);
        return to_image(rasterize(info.width, info.height, [&gear](Vec p) { return gear.distance(p); }));
    }
    const Strokes strokes = open_ring((t - retractShare) / (1 - retractShare));
    return to_image(rasterize_strokes(info.width, info.height, stroke_list(strokes)));
}

} // namespace vornisk::art
