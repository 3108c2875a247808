// A small signed-distance toolkit for the art: shapes as distance functions, coverage with
// one pixel of smooth edge, alpha masks, and the box filter that makes the smaller frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/art.hpp"

namespace vornisk::art {

struct Vec {
    double x = 0;
    double y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }

inline constexpr double pi = 3.14159265358979323846;

// Turns p about c by `degrees`, counterclockwise on screen (y grows downward).
Vec rotate_about(Vec p, Vec c, double degrees);

// Signed distances: negative inside, in the units of p.
inline double sd_circle(Vec p, Vec c, double r) { return length(p - c) - r; }
// A box of half size (hx, hy) centred on c, its corners rounded by r (r <= min(hx, hy)).
double sd_round_box(Vec p, Vec c, double hx, double hy, double r);
// Distance to the segment ab (a stroke of half width w is sd_segment - w).
double sd_segment(Vec p, Vec a, Vec b);
// A triangle; vertices in any order.
double sd_triangle(Vec p, Vec a, Vec b, Vec c);

inline double op_union(double a, double b) { return std::min(a, b); }
inline double op_subtract(double a, double b) { return std::max(a, -b); }
inline double op_intersect(double a, double b) { return std::max(a, b); }
// A union whose seam is filleted over about k units.
double op_smooth_union(double a, double b, double k);

// Coverage of a pixel whose centre lies at signed distance d (in pixels): one pixel of
// linear ramp centred on the edge.
inline double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Cubic ease between 0 and 1 for soft gradients (shadows, fades).
inline double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// One picture frame's opacity, 0 to 1, row by row from the top.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f) {}
    float& at(int x, int y) { return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    float at(int x, int y) const
    {
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Fills a mask from a signed distance in pixels, sampled at pixel centres (x + 0.5, y + 0.5).
// The distance must not change faster than the distance to the shape does (true of every
// shape above and of unions, cuts and blends of them): whole 8 x 8 tiles far from the edge
// are then filled from one sample at their centre.
template <class Distance>
Mask rasterize(int width, int height, Distance&& distance)
{
    Mask mask(width, height);
    constexpr int tile = 8;
    // The centre sample decides a tile when the edge cannot come within a pixel of it.
    const double reach = tile * 0.7072 + 0.5;
    for (int ty = 0; ty < height; ty += tile) {
        const int ey = std::min(ty + tile, height);
        for (int tx = 0; tx < width; tx += tile) {
            const int ex = std::min(tx + tile, width);
            const double d = distance(Vec{(tx + ex) * 0.5, (ty + ey) * 0.5});
            if (d > reach || d < -reach) {
                const float value = d > 0 ? 0.0f : 1.0f;
                for (int y = ty; y < ey; ++y) {
                    std::fill_n(&mask.at(tx, y), ex - tx, value);
                }
                continue;
            }
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    mask.at(x, y) = static_cast<float>(coverage(distance(Vec{x + 0.5, y + 0.5})));
                }
            }
        }
    }
    return mask;
}

// A straight stroke from a to b with round ends, `half` units to each side.
struct Stroke {
    Vec a;
    Vec b;
    double half;
};

// The union of many strokes, faster than a distance over all of them: each tile measures
// only the strokes that can be nearest somewhere inside it.
Mask rasterize_strokes(int width, int height, const std::vector<Stroke>& strokes);

// Fills a mask with an opacity computed at each pixel centre (for soft shading).
template <class Opacity>
Mask shade(int width, int height, Opacity&& opacity)
{
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            mask.at(x, y) = static_cast<float>(std::clamp(opacity(Vec{x + 0.5, y + 0.5}), 0.0, 1.0));
        }
    }
    return mask;
}

// Fills a mask with an opacity that depends on a distance alone (soft shadows): profile(d)
// must be constant below `lo` and above `hi`. The distance must be as tame as for rasterize;
// whole tiles beyond the soft band are filled from their centre.
template <class Distance, class Profile>
Mask shade_by_distance(int width, int height, Distance&& distance, double lo, double hi, Profile&& profile)
{
    Mask mask(width, height);
    constexpr int tile = 8;
    const double reach = tile * 0.7072;
    const float inside = static_cast<float>(std::clamp(profile(lo), 0.0, 1.0));
    const float outside = static_cast<float>(std::clamp(profile(hi), 0.0, 1.0));
    for (int ty = 0; ty < height; ty += tile) {
        const int ey = std::min(ty + tile, height);
        for (int tx = 0; tx < width; tx += tile) {
            const int ex = std::min(tx + tile, width);
            const double d = distance(Vec{(tx + ex) * 0.5, (ty + ey) * 0.5});
            if (d - reach >= hi || d + reach <= lo) {
                for (int y = ty; y < ey; ++y) {
                    std::fill_n(&mask.at(tx, y), ex - tx, d > hi ? outside : inside);
                }
                continue;
            }
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    mask.at(x, y) = static_cast<float>(std::clamp(profile(distance(Vec{x + 0.5, y + 0.5})), 0.0, 1.0));
                }
            }
        }
    }
    return mask;
}

// A mask whose opacity changes only across (along x): every row the same.
template <class Opacity>
Mask shade_columns(int width, int height, Opacity&& opacity)
{
    Mask mask(width, height);
    for (int x = 0; x < width; ++x) {
        mask.at(x, 0) = static_cast<float>(std::clamp(opacity(x + 0.5), 0.0, 1.0));
    }
    for (int y = 1; y < height; ++y) {
        std::copy_n(&mask.at(0, 0), width, &mask.at(0, y));
    }
    return mask;
}

// White pixels with the mask's opacity.
Image to_image(const Mask& mask);
// The image at half the size: each pixel the average of a 2 x 2 block, colours weighted by
// their opacity (so straight alpha stays right).
Image box_half(const Image& image);
// Source-over of two white-or-grey images of one size, b drawn over a.
Image composite_over(const Image& a, const Image& b);

} // namespace vornisk::art
