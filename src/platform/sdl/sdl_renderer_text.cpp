// The SDL renderer's text: measuring, laying out by the alignment, and one quad per glyph.
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_draw_args.hpp"

namespace vornisk {

// --- Text ---------------------------------------------------------------------------------

void SdlRenderer::set_text_align(HAlign horizontal, VAlign vertical)
{
    halign_ = horizontal;
    valign_ = vertical;
}

namespace {

int line_count(std::string_view text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The line starting at `start`; `start` moves past it and its line break.
std::string_view next_line(std::string_view text, std::size_t& start)
{
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

} // namespace

TextSize SdlRenderer::measure_text(Font font, std::string_view text)
{
    const FontMetrics* metrics = glyphs_.metrics(font);
    if (metrics == nullptr) {
        return {};
    }
    double widest = 0;
    const int lines = line_count(text);
    std::size_t start = 0;
    for (int i = 0; i < lines; ++i) {
        widest = std::max(widest, metrics->line_width(next_line(text, start)));
    }
    return TextSize{widest, lines * metrics->line_skip()};
}

// Where the first line of a text of `lines` lines starts, above its origin, by the vertical
// alignment; layout pixels.
double SdlRenderer::text_top(int lines, double lineSkip) const
{
    if (valign_ == VAlign::middle) {
        return -lines * lineSkip / 2;
    }
    if (valign_ == VAlign::bottom) {
        return -lines * lineSkip;
    }
    return 0;
}

// Where a line of `width` layout pixels starts, left of its origin, by the horizontal alignment.
double SdlRenderer::line_start(double width) const
{
    if (halign_ == HAlign::center) {
        return -width / 2;
    }
    return halign_ == HAlign::right ? -width : 0;
}

// The quad of one glyph whose pen stands at `pen` on the baseline `baseline` (layout pixels
// from the text's origin at x, y), scaled and turned.
void SdlRenderer::glyph_quad(const Glyph& glyph, const GlyphPlace& place, double pen, double baseline, double x,
                             double y, double xScale, double yScale, Quad& quad)
{
    GlyphCorners corners;
    glyph_corners(glyph, place, pen, baseline, x, y, xScale, yScale, corners);
    place_corners(corners, place, x, y, quad);
}

// The corners of that quad around the text's origin, scaled but not turned, and its texture
// rectangle. Unless the glyph is snapped to whole pixels they do not depend on (x, y).
void SdlRenderer::glyph_corners(const Glyph& glyph, const GlyphPlace& place, double pen, double baseline, double x,
                                double y, double xScale, double yScale, GlyphCorners& corners)
{
    const AtlasRegion& region = glyph.region;
    const double unit = place.unit;
    // The quad takes the region's transparent border along, so a scaled glyph keeps its
    // filtered edge.
    const double tu = (region.u1 - region.u0) / region.width;
    const double tv = (region.v1 - region.v0) / region.height;
    double l = pen + (glyph.offsetX - 1) * unit;
    double t = baseline + (glyph.offsetY - 1) * unit;
    if (place.snap) {
        l = std::round(x + l) - x;
        t = std::round(y + t) - y;
    }
    const double r = l + (region.width + 2) * unit;
    const double b = t + (region.height + 2) * unit;
    corners = GlyphCorners{{l * xScale, r * xScale, r * xScale, l * xScale},
                           {t * yScale, t * yScale, b * yScale, b * yScale},
                           static_cast<float>(region.u0 - tu),
                           static_cast<float>(region.v0 - tv),
                           static_cast<float>(region.u1 + tu),
                           static_cast<float>(region.v1 + tv)};
}

// The quad of those corners turned about the text's origin at (x, y).
void SdlRenderer::place_corners(const GlyphCorners& corners, const GlyphPlace& place, double x, double y, Quad& quad)
{
    const double c = place.c;
    const double s = place.s;
    quad.u0 = corners.u0;
    quad.v0 = corners.v0;
    quad.u1 = corners.u1;
    quad.v1 = corners.v1;
    for (int k = 0; k < 4; ++k) {
        quad.x[k] = static_cast<float>(x + corners.lx[k] * c + corners.ly[k] * s);
        quad.y[k] = static_cast<float>(y - corners.lx[k] * s + corners.ly[k] * c);
    }
}

// How the glyphs of a text drawn at this scale and angle are placed: face pixels to layout
// pixels, and whether they land on whole pixels. Text drawn at its own size, unturned, is
// snapped: its glyphs are then copied 1:1 and stay as sharp as they were rasterised.
SdlRenderer::GlyphPlace SdlRenderer::glyph_place(Font font, const GlyphFace& face, double xScale, double yScale,
                                                 double angle)
{
    const double size = font_info(font).size;
    GlyphPlace place;
    place.unit = size / face.pixelSize;
    place.snap = angle == 0 && xScale == 1 && yScale == 1 && face.pixelSize == size;
    if (angle != 0) {
        const double radians = angle * std::numbers::pi / 180;
        place.c = std::cos(radians);
        place.s = std::sin(radians);
    }
    return place;
}

// Layout runs in the font's pixels at scale 1, from the large layout face, so a text drawn
// at scale k is exactly k times as wide as measure_text says; the glyph pictures come from
// the face nearest the drawn size and are placed at those positions.
void SdlRenderer::text(Font font, double x, double y, std::string_view text, double xScale, double yScale,
                       double angle, Color color, double alpha)
{
    if (!targetLive_ || text.empty() || !usable(x) || !usable(y) || !usable(xScale) || !usable(yScale) ||
        !usable(angle)) {
        return;
    }
    const FontMetrics* metrics = glyphs_.metrics(font);
    GlyphFace* face = glyphs_.face(font, std::max(std::abs(xScale), std::abs(yScale)));
    if (metrics == nullptr || face == nullptr) {
        return;
    }
    const SDL_Color vertex = vertex_color(color, alpha);
    const GlyphPlace place = glyph_place(font, *face, xScale, yScale, angle);
    const int lines = line_count(text);
    const double lineSkip = metrics->line_skip();
    const double top = text_top(lines, lineSkip);
    std::size_t start = 0;
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        const std::string_view line = next_line(text, start);
        double pen = halign_ == HAlign::left ? 0 : line_start(metrics->line_width(line));
        const double baseline = top + lineIndex * lineSkip + metrics->ascent();
        char32_t previous = 0;
        for (std::size_t i = 0; i < line.size();) {
            const char32_t code = utf8_next(line, i);
            pen += metrics->kerning(previous, code);
            previous = code;
            const Glyph& glyph = glyphs_.glyph(*face, code);
            if (glyph.region.page >= 0) {
                Quad quad;
                glyph_quad(glyph, place, pen, baseline, x, y, xScale, yScale, quad);
                emit(glyphs_.texture(glyph.region.page), Source::straight, quad, vertex);
            }
            pen += metrics->advance(code);
        }
    }
}

// A run of one-character texts (a board's numbers) places each character once while the face
// stays the same: its glyph, pen and baseline are kept for the next items. Other texts are
// drawn one by one.
void SdlRenderer::texts(Font font, Color color, std::span<const TextItem> items)
{
    const FontMetrics* metrics = glyphs_.metrics(font);
    if (!targetLive_ || metrics == nullptr) {
        return;
    }
    // Places kept from an earlier run, face or atlas are never used: each carries the stamp
    // of the run and face it was made for.
    ++placedStamp_;
    const GlyphFace* placedFace = nullptr;
    int evictions = glyphs_.evictions();
    for (const TextItem& item : items) {
        const std::string_view chars = item.text;
        const unsigned code = chars.size() == 1 ? static_cast<unsigned char>(chars[0]) : 0xFFU;
        if (code >= placed_.size() || code == '\n') {
            text(font, item.x, item.y, chars, item.xScale, item.yScale, item.angle, color, item.alpha);
            continue;
        }
        if (!all_usable(item.x, item.y, item.xScale, item.yScale, item.angle)) {
            continue;
        }
        GlyphFace* face = glyphs_.face(font, std::max(std::abs(item.xScale), std::abs(item.yScale)));
        if (face == nullptr) {
            continue;
        }
        if (face != placedFace) {
            placedFace = face;
            ++placedStamp_;
        }
        PlacedGlyph& p = placed_[code];
        if (p.stamp != placedStamp_) {
            const Glyph glyph = glyphs_.glyph(*face, code);
            // Making room for it may have emptied the atlas under the glyphs placed so far.
            if (evictions != glyphs_.evictions()) {
                evictions = glyphs_.evictions();
                ++placedStamp_;
            }
            p.stamp = placedStamp_;
            p.cornersKnown = false;
            p.glyph = glyph;
            p.pen = line_start(metrics->line_width(chars)) + metrics->kerning(0, code);
            p.baseline = text_top(1, metrics->line_skip()) + metrics->ascent();
        }
        if (p.glyph.region.page < 0) {
            continue;
        }
        // A run's numbers mostly repeat one scale unturned: their corners are the same each
        // time, and only the origin differs. (Scales compared bit for bit: -0 is not 0 here.)
        Quad quad;
        if (p.cornersKnown && item.angle == 0 && float_bits(item.xScale) == p.cornersXScale &&
            float_bits(item.yScale) == p.cornersYScale) {
            place_corners(p.corners, GlyphPlace{}, item.x, item.y, quad);
        } else {
            const GlyphPlace place = glyph_place(font, *face, item.xScale, item.yScale, item.angle);
            glyph_corners(p.glyph, place, p.pen, p.baseline, item.x, item.y, item.xScale, item.yScale, p.corners);
            place_corners(p.corners, place, item.x, item.y, quad);
            p.cornersKnown = item.angle == 0 && !place.snap;
            p.cornersXScale = float_bits(item.xScale);
            p.cornersYScale = float_bits(item.yScale);
        }
        emit(glyphs_.texture(p.glyph.region.page), Source::straight, quad, vertex_color(color, item.alpha));
    }
}

} // namespace vornisk
