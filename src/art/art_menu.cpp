// Discs, boxes, lines, shadows and the card of the overlay and the menus.
#include "art/art_pieces.hpp"
#include "art/sdf.hpp"

namespace vornisk::art {

namespace {

Vec origin_of(Sprite sprite)
{
    const SpriteInfo& info = sprite_info(sprite);
    return {info.originX, info.originY};
}

// A horizontal pill centred on c: half length hx, half height hy, fully round ends.
double pill(Vec p, Vec c, double hx, double hy)
{
    return sd_round_box(p, c, hx, hy, hy);
}

} // namespace

Image draw_circle()
{
    const Vec c = origin_of(Sprite::sCircle);
    return to_image(rasterize(256, 256, [c](Vec p) { return sd_circle(p, c, 128); }));
}

Image draw_circle_shadow()
{
    const SpriteInfo& info = sprite_info(Sprite::sCircleShadow);
    const Vec c = origin_of(Sprite::sCircleShadow);
    // The disc blurred: opaque well inside, half at its rim, gone 30 units outside.
    return to_image(shade_by_distance(
        info.width, info.height, [c](Vec p) { return sd_circle(p, c, 128); }, -30, 30,
        [](double d) { return 1 - smoothstep(-30, 30, d); }));
}

Image draw_button_corner()
{
    // The quarter disc's centre is the picture's lower-left corner. The column and the row
    // that touch the box's straight pieces are covered to the border, so pieces meet
    // without a seam.
    Mask mask = rasterize(64, 64, [](Vec p) { return sd_circle(p, Vec{0, 64}, 64); });
    for (int i = 0; i < 64; ++i) {
        mask.at(0, i) = 1;
        mask.at(i, 63) = 1;
    }
    return to_image(mask);
}

Image draw_button_middle()
{
    return to_image(rasterize(256, 256, [](Vec) { return -1e9; }));
}

Image draw_small_box_straight()
{
    const SpriteInfo& info = sprite_info(Sprite::sSmallBoxStraight);
    return to_image(rasterize(info.width, info.height, [](Vec) { return -1e9; }));
}

Image draw_slider_mask()
{
    const SpriteInfo& info = sprite_info(Sprite::sSliderMask);
    const double w = info.width;
    // The strip is erased twice, once by the picture and once by its mirror image, so what
    // survives is (1 - a)^2 at both ends. Each end is designed for that square to be a
    // smooth fade: nothing left at the very ends, all of it a third of the way in.
    return to_image(shade_columns(info.width, info.height, [w](double x) {
        const double fromEnd = std::min(x, w - x) / w;
        const double kept = smoothstep(0.03, 0.34, fromEnd);
        return 1 - std::sqrt(kept);
    }));
}

Image draw_slider_line()
{
    const SpriteInfo& info = sprite_info(Sprite::sSliderLine);
    const Vec c = origin_of(Sprite::sSliderLine);
    const double w = info.width;
    // A thin rounded line that fades toward its ends, as the slider's entries do.
    Mask line = rasterize(info.width, info.height, [c](Vec p) { return pill(p, c, 250, 2.5); });
    for (int y = 0; y < line.height; ++y) {
        for (int x = 0; x < line.width; ++x) {
            const double fromEnd = std::min(x + 0.5, w - x - 0.5) / w;
            line.at(x, y) *= static_cast<float>(smoothstep(0.0, 0.3, fromEnd));
        }
    }
    return to_image(line);
}

// The toggle's track and knob are drawn at one scale, the knob's centre 0.32 of the track's
// drawn width from the middle: the track's rounded ends are centred there, so the knob sits
// on an end when the toggle is off or on.
constexpr double trackHalfHeight = 24;
constexpr double trackHalfLength = 3.5 * trackHalfHeight;
constexpr double knobRadius = 32;

Image draw_toggle_line()
{
    const SpriteInfo& info = sprite_info(Sprite::sToggleLine);
    const Vec c = origin_of(Sprite::sToggleLine);
    return to_image(rasterize(info.width, info.height, [c](Vec p) { return pill(p, c, trackHalfLength, trackHalfHeight); }));
}

Image draw_circle_small()
{
    const SpriteInfo& info = sprite_info(Sprite::sCircleSmall);
    const Vec c = origin_of(Sprite::sCircleSmall);
    // The knob, a little taller than the track, over a faint soft shadow that shows mostly
    // below it. The knob takes the background's colour, so the shadow is grey: tinted, it is
    // a darker shade of that colour, and outlines the knob on its own background.
    const Image knob = to_image(rasterize(info.width, info.height, [c](Vec p) { return sd_circle(p, c, knobRadius); }));
    Image shadow = to_image(shade(info.width, info.height, [c](Vec p) {
        const double d = sd_circle(p, c + Vec{0, 2.5}, knobRadius);
        return 0.3 * (1 - smoothstep(-2.5, 4.5, d));
    }));
    for (std::size_t i = 0; i < shadow.rgba.size(); i += 4) {
        shadow.rgba[i] = shadow.rgba[i + 1] = shadow.rgba[i + 2] = 64;
    }
    return composite_over(shadow, knob);
}

Image draw_divider()
{
    const SpriteInfo& info = sprite_info(Sprite::sDivider);
    const Vec c = origin_of(Sprite::sDivider);
    return to_image(rasterize(info.width, info.height, [c, &info](Vec p) {
        return pill(p, c, info.width / 2.0 - 2, info.height / 4.0);
    }));
}

Image draw_dropshadow()
{
    const SpriteInfo& info = sprite_info(Sprite::sDropshadow);
    const double reach = info.width;
    const double originX = info.originX;
    // Strongest at the origin edge, falling off softly (like a blur) over the width.
    return to_image(shade_columns(info.width, info.height, [reach, originX](double x) {
        const double u = std::abs(x - originX) / reach;
        const double fall = 1 - u;
        return 0.45 * fall * fall * fall;
    }));
}

Image draw_card()
{
    const SpriteInfo& info = sprite_info(Sprite::sCard);
    // The card's picture is stretched to the card's shape (its backdrop is about 1.52 times
    // as wide as tall), so it is drawn in the stretched card's units (x widened by the
    // stretch), where the corners are round; distances are turned back into pixels.
    const double stretch = 1.1272727272727252 * 1.6188197767145136 / 1.2;
    const double w = info.width * stretch;
    const double h = info.height;
    // Room around the card for its soft shadow, most of it below.
    const double top = 8;
    const double bottom = 18;
    const double side = 12;
    const Vec c{w / 2, (top + h - bottom) / 2};
    const double hx = w / 2 - side;
    const double hy = (h - top - bottom) / 2;
    const double radius = 0.06 * 2 * hx;
    auto card = [=](Vec p) { return sd_round_box(Vec{p.x * stretch, p.y}, c, hx, hy, radius) / stretch; };
    // Distances of the stretched units are turned into pixels (at most the stretch apart),
    // so that whole tiles can be filled; the profile is in the stretched units again.
    Image shadow = to_image(shade_by_distance(
        info.width, info.height,
        [=](Vec p) { return sd_round_box(Vec{p.x * stretch, p.y}, c + Vec{0, 6}, hx - 3, hy, radius) / stretch; },
        -8 / stretch, 12 / stretch, [=](double d) { return 0.16 * (1 - smoothstep(-8, 12, d * stretch)); }));
    for (std::size_t i = 0; i < shadow.rgba.size(); i += 4) {
        shadow.rgba[i] = shadow.rgba[i + 1] = shadow.rgba[i + 2] = 0;
    }
    return composite_over(shadow, to_image(rasterize(info.width, info.height, card)));
}

} // namespace vornisk::art
