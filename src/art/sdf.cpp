// The distance functions, the conversion of masks to images and the box filter.
#include "art/sdf.hpp"

namespace vornisk::art {

// Takes the offset of p from c, turns it and adds c back, so the distance to c is kept. With 90
// degrees a point 10 above c lands 10 to its left; a negative angle, as the timer icon passes for
// its button and hand, swings a point above c to the right.
Vec rotate_about(Vec p, Vec c, double degrees)
{
    // Counterclockwise on a screen whose y grows downward is clockwise in the maths frame.
    const double a = -degrees * pi / 180;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const Vec d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// hx and hy are the outer half sizes, corners included, so r must not exceed the smaller one. The
// box is shrunk by r, measured, and grown back by the final subtraction, which rounds the corners.
// With half sizes 54 and r 16 the centre gives -38 - 16 = -54, the depth to the nearest side.
double sd_round_box(Vec p, Vec c, double hx, double hy, double r)
{
    const double qx = std::abs(p.x - c.x) - (hx - r);
    const double qy = std::abs(p.y - c.y) - (hy - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double sd_segment(Vec p, Vec a, Vec b)
{
    const Vec pa = p - a;
    const Vec ba = b - a;
    const double len2 = dot(ba, ba);
    // The clamp makes points beyond an end measure to that end, which is what gives strokes their
    // round caps. When a equals b, h stays 0 and the result is the distance to that point, with no
    // division by zero.
    const double h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0, 1.0) : 0.0;
    return length(pa - ba * h);
}

// The segment distances carry no sign, so the side tests supply it. Either winding of a, b and c
// works, because all three signs may agree as positive or as negative.
double sd_triangle(Vec p, Vec a, Vec b, Vec c)
{
    const double d = std::min({sd_segment(p, a, b), sd_segment(p, b, c), sd_segment(p, c, a)});
    // Inside when p lies on the same side of all three edges.
    auto side = [](Vec p0, Vec p1, Vec q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
    const double s1 = side(a, b, p);
    const double s2 = side(b, c, p);
    const double s3 = side(c, a, p);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

// Where a and b differ by k or more, h clamps to 0 or 1 and the result is the plain minimum.
// Closer together the last term lowers the distance, at most by k / 4 where a equals b: with k = 5
// that adds a fillet 1.25 deep. k must be positive.
double op_smooth_union(double a, double b, double k)
{
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1 - h);
}

Mask rasterize_strokes(int width, int height, const std::vector<Stroke>& strokes)
{
    Mask mask(width, height);
    constexpr int tile = 8;
    // Half the diagonal of a tile, rounded slightly up, so no point of a tile is farther than this
    // from its centre. Tiles cut short at the right or bottom border are smaller, so the bound
    // holds for them too.
    const double reach = tile * 0.7072;
    std::vector<double> atCentre(strokes.size());
    std::vector<const Stroke*> near;
    for (int ty = 0; ty < height; ty += tile) {
        const int ey = std::min(ty + tile, height);
        for (int tx = 0; tx < width; tx += tile) {
            const int ex = std::min(tx + tile, width);
            const Vec c{(tx + ex) * 0.5, (ty + ey) * 0.5};
            double nearest = 1e9;
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                atCentre[i] = sd_segment(c, strokes[i].a, strokes[i].b) - strokes[i].half;
                nearest = std::min(nearest, atCentre[i]);
            }
            // The whole tile is more than half a pixel to one side of the outline, so one value
            // fills it. With no strokes nearest stays at 1e9 and the mask comes out empty.
            if (nearest > reach + 0.5 || nearest < -reach - 0.5) {
                const float value = nearest > 0 ? 0.0f : 1.0f;
                for (int y = ty; y < ey; ++y) {
                    std::fill_n(&mask.at(tx, y), ex - tx, value);
                }
                continue;
            }
            // Within the tile a distance moves by at most `reach` from its centre value.
            near.clear();
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                // The nearest stroke can get farther by reach while another gets closer by reach,
                // hence twice the reach. A stroke beyond that cannot be the minimum anywhere in
                // the tile, so leaving it out changes no pixel.
                if (atCentre[i] <= nearest + 2 * reach) {
                    near.push_back(&strokes[i]);
                }
            }
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    const Vec p{x + 0.5, y + 0.5};
                    double d = 1e9;
                    for (const Stroke* s : near) {
                        d = std::min(d, sd_segment(p, s->a, s->b) - s->half);
                    }
                    mask.at(x, y) = static_cast<float>(coverage(d));
                }
            }
        }
    }
    return mask;
}

namespace {

std::uint8_t to_byte(double v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
}

} // namespace

// Every pixel is white, even where alpha is 0; only alpha carries the shape. Callers that want
// another colour, such as the shadows, overwrite the three colour bytes afterwards.
Image to_image(const Mask& mask)
{
    Image image;
    image.width = mask.width;
    image.height = mask.height;
    image.rgba.assign(mask.alpha.size() * 4, 255);
    for (std::size_t i = 0; i < mask.alpha.size(); ++i) {
        image.rgba[i * 4 + 3] = to_byte(mask.alpha[i]);
    }
    return image;
}

// Odd sizes round down, dropping the last column or row, so the 2 x 2 reads stay inside the
// source.
Image box_half(const Image& image)
{
    Image half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.rgba.assign(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4, 255);
    const auto src = [&](int x, int y) {
        return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
    };
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const std::uint8_t* p[4] = {src(2 * x, 2 * y), src(2 * x + 1, 2 * y), src(2 * x, 2 * y + 1),
                                        src(2 * x + 1, 2 * y + 1)};
            int alphaSum = 0;
            int weighted[3] = {0, 0, 0};
            int plain[3] = {0, 0, 0};
            for (const std::uint8_t* q : p) {
                alphaSum += q[3];
                for (int c = 0; c < 3; ++c) {
                    // Weighting by alpha keeps the colour of invisible pixels out of the result.
                    // One opaque white pixel beside three transparent black ones gives 65025 / 255
                    // = 255, still white, at alpha 64; a plain average would turn it dark grey.
                    weighted[c] += q[c] * q[3];
                    plain[c] += q[c];
                }
            }
            std::uint8_t* out = &half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                // Fully transparent blocks keep their plain colour, so filtering never darkens.
                out[c] = static_cast<std::uint8_t>(alphaSum > 0 ? (weighted[c] + alphaSum / 2) / alphaSum : (plain[c] + 2) / 4);
            }
            out[3] = static_cast<std::uint8_t>((alphaSum + 2) / 4);
        }
    }
    return half;
}

// Lays b over a, with colours not premultiplied by alpha. Both images must have the same size,
// since one index walks both and the result takes its dimensions from a.
Image composite_over(const Image& a, const Image& b)
{
    Image out = a;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        if (b.rgba[i + 3] == 255) {
            std::copy_n(&b.rgba[i], 4, &out.rgba[i]);
            continue;
        }
        if (b.rgba[i + 3] == 0) {
            continue;
        }
        const double ab = b.rgba[i + 3] / 255.0;
        const double aa = a.rgba[i + 3] / 255.0;
        const double ao = ab + aa * (1 - ab);
        for (int c = 0; c < 3; ++c) {
            const double cb = b.rgba[i + static_cast<std::size_t>(c)];
            const double ca = a.rgba[i + static_cast<std::size_t>(c)];
            // Dividing by ao undoes the alpha weighting of the sum. White at alpha 128 over grey
            // 64 at alpha 77 gives ao of about 0.652 and a colour of 137.6 / 0.652, stored as 211,
            // with alpha 166.
            out.rgba[i + static_cast<std::size_t>(c)] =
                ao > 0 ? static_cast<std::uint8_t>(std::lround((cb * ab + ca * aa * (1 - ab)) / ao)) : 255;
        }
        out.rgba[i + 3] = to_byte(ao);
    }
    return out;
}

} // namespace vornisk::art
