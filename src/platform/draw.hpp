// The drawing vocabulary of the game: the art's picture and font ids, blend modes, canvases and
// the Draw interface that every backend implements. Game code draws only through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/art_ids.hpp"
#include "core/color.hpp"

namespace vornisk {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// How drawn pixels combine with the target. Colours are straight (not premultiplied) on the
// way in; the canvases' own contents are handled by the renderer so that a canvas drawn back
// shows what was drawn into it.
enum class Blend {
    // Source over destination; the default. Alpha: src.a + dst.a * (1 - src.a).
    normal,
    // Blending off: the source replaces the destination, alpha included.
    copy,
    // Blending off and only the alpha channel written: dst.a = src.a, colour kept.
    alphaOnly,
    // Through the destination's alpha: colour = src * dst.a + dst * (1 - dst.a), alpha kept.
    // Used to clip a drawing to a shape written into the alpha channel first.
    destAlpha,
    // Erasing: every channel of the destination is multiplied by 1 - src.a (source factor
    // zero, destination factor one minus source alpha).
    erase,
};

// An offscreen canvas. noCanvas stands for none, and as a drawing target for the screen.
using CanvasId = int;
inline constexpr CanvasId noCanvas = -1;

struct TextSize {
    double width = 0;
    double height = 0;
};

// One picture of a run drawn by Draw::pictures(): the arguments of a picture() call, at the
// precision the renderer draws at.
struct PictureItem {
    float x = 0;
    float y = 0;
    float xScale = 1;
    float yScale = 1;
    float angle = 0;
    float alpha = 1;
    int frame = 0;
    Sprite sprite = Sprite::sSquare;
    Color color;
};
// 32 bytes: an item never straddles two cache lines.
static_assert(sizeof(PictureItem) == 32);

// One text of a run drawn by Draw::texts(), all in one font and colour. The characters are
// not copied: they must outlive the call.
struct TextItem {
    float x = 0;
    float y = 0;
    float xScale = 1;
    float yScale = 1;
    float angle = 0;
    float alpha = 1;
    std::string_view text;
};

// A vertex's colour and opacity (0-255): four bytes, copied as one.
struct VertexColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A quad's corner as the renderer hands it to the graphics driver: its place on the target,
// its colour, and where it reads its texture.
struct QuadVertex {
    float x = 0;
    float y = 0;
    VertexColor color;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(QuadVertex) == 20);

// The opacity 0..1 as a vertex carries it; NaN counts as transparent.
inline std::uint8_t quad_alpha(double alpha)
{
    const double a = alpha > 0 ? (alpha < 1 ? alpha : 1) : 0;
    return static_cast<std::uint8_t>(a * 255 + 0.5);
}

// A colour and opacity for many pictures of a run: as given, and as the vertices carry it,
// worked out once rather than for each picture.
struct RunColor {
    Color color;
    float alpha = 1;
    VertexColor vertex;
};
inline RunColor run_color(Color color, double alpha)
{
    const auto a = static_cast<float>(alpha);
    return RunColor{color, a, VertexColor{color.r, color.g, color.b, quad_alpha(a)}};
}

// Unturned or turned copies of one picture frame, scaled alike on both axes, drawn in order as
// picture() draws them: the bulk of a board's redraw. A renderer that batches writes the
// common ones (unturned, at the level of detail of the last one) straight into its batch here,
// without a call or an item in between; everything else goes through draw_other(). Nothing else
// may be drawn while a run is open: end() closes it, and what follows is drawn after it.
class PictureRun {
public:
    virtual ~PictureRun() = default;

    [[gnu::always_inline]] void put(float x, float y, float scale, float angle, const RunColor& color)
    {
        // x * 0 + y * 0 is 0 only when both are finite.
        if (room_ > 0 && angle == 0 && scale > lowScale_ && scale <= highScale_ && color.vertex.a >= leastAlpha_ &&
            x * 0 + y * 0 == 0) {
            write(x, y, scale, color);
            return;
        }
        draw_other(x, y, scale, angle, color);
    }
    virtual void end() = 0;

protected:
    virtual void draw_other(float x, float y, float scale, float angle, const RunColor& color) = 0;
    // The quad of a picture in the room, from the frame's corners and texture rectangle.
    // Everything is read before the first store: the stores could, as far as the compiler
    // knows, change the run's own fields.
    [[gnu::always_inline]] void write(float x, float y, float scale, const RunColor& color)
    {
        QuadVertex* const out = out_;
        const VertexColor c = color.vertex;
        const float u0 = u0_;
        const float v0 = v0_;
        const float u1 = u1_;
        const float v1 = v1_;
        const float left = -originX_ * scale;
        const float top = -originY_ * scale;
        const float right = left + width_ * scale;
        const float bottom = top + height_ * scale;
        out_ = out + 4;
        --room_;
        ++written_;
        out[0] = QuadVertex{x + left, y + top, c, u0, v0};
        out[1] = QuadVertex{x + right, y + top, c, u1, v0};
        out[2] = QuadVertex{x + right, y + bottom, c, u1, v1};
        out[3] = QuadVertex{x + left, y + bottom, c, u0, v1};
    }

    // Room for `room_` more quads at out_; `written_` quads written before it since the room was
    // taken. The frame's corners at scale 1 around its origin and the texture rectangle hold for
    // scales in (lowScale_, highScale_]; an empty range sends every picture to draw_other().
    QuadVertex* out_ = nullptr;
    int room_ = 0;
    int written_ = 0;
    float lowScale_ = 1;
    float highScale_ = 0;
    // Below this vertex opacity a picture changes nothing and is left out.
    std::uint8_t leastAlpha_ = 1;
    float originX_ = 0;
    float originY_ = 0;
    float width_ = 0;
    float height_ = 0;
    float u0_ = 0;
    float v0_ = 0;
    float u1_ = 0;
    float v1_ = 0;
};

// 2D drawing into the current target (the screen, or a canvas). Coordinates are pixels of
// the target; angles are degrees, counterclockwise on screen (y grows downward); a negative
// scale mirrors on that axis. Picture positions place the picture's origin.
class Draw {
public:
    virtual ~Draw() = default;

    // Fills the whole current target with one colour and opacity, ignoring the blend mode.
    virtual void clear(Color color, double alpha = 1) = 0;
    virtual void fill_rect(double x, double y, double width, double height, Color color, double alpha) = 0;

    // Frame `frame` of a picture. For pictures with levels of detail, frame k has 1/2^k of
    // frame 0's size (and origin) in its own pixels, and the scale applies to those pixels.
    virtual void picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                         Color color, double alpha) = 0;
    // The part (left, top, width, height, in the frame's own pixels) of a picture frame,
    // unrotated, its top-left corner at (x, y).
    virtual void picture_part(Sprite sprite, int frame, double left, double top, double width, double height,
                              double x, double y, double xScale, double yScale, Color color, double alpha) = 0;
    // Pictures in order, each as picture() would draw it: long runs (a board redraw) go to the
    // renderer in one call rather than one call a picture.
    virtual void pictures(std::span<const PictureItem> items)
    {
        for (const PictureItem& i : items) {
            picture(i.sprite, i.frame, i.x, i.y, i.xScale, i.yScale, i.angle, i.color, i.alpha);
        }
    }

    // A run of frame `frame` of `sprite`, of about `count` pictures, until its end().
    virtual PictureRun& picture_run(Sprite sprite, int frame, std::size_t count)
    {
        static_cast<void>(count);
        forwardingRun_.start(this, sprite, frame);
        return forwardingRun_;
    }

    // Text, placed by the current alignment around (x, y). Text is rasterised near the size
    // at which it is drawn, so it stays sharp at every scale.
    virtual void set_text_align(HAlign horizontal, VAlign vertical) = 0;
    virtual void text(Font font, double x, double y, std::string_view text, double xScale, double yScale,
                      double angle, Color color, double alpha) = 0;
    // Texts in order, each as text() would draw it in `font` and `color`.
    virtual void texts(Font font, Color color, std::span<const TextItem> items)
    {
        for (const TextItem& i : items) {
            text(font, i.x, i.y, i.text, i.xScale, i.yScale, i.angle, color, i.alpha);
        }
    }
    // Width of the widest line and height of all lines, at scale 1.
    virtual TextSize measure_text(Font font, std::string_view text) = 0;

    virtual void set_blend(Blend blend) = 0;
    // While on, source pixels with alpha 0 are dropped (they change nothing). With
    // Blend::destAlpha the source's own alpha then counts as well (a disc's edge stays
    // smooth), and the destination's alpha is left multiplied by it: it is scratch space.
    virtual void set_alpha_test(bool on) = 0;

    // Canvases. create returns noCanvas when the canvas cannot be made. A canvas can be lost
    // at any time (the renderer reset its targets): exists() then says no and the owner
    // creates a new one. Freeing noCanvas or a lost canvas is harmless.
    virtual CanvasId canvas_create(int width, int height) = 0;
    virtual bool canvas_exists(CanvasId canvas) const = 0;
    virtual int canvas_width(CanvasId canvas) const = 0;
    virtual int canvas_height(CanvasId canvas) const = 0;
    // Contents are undefined after a resize; false when the canvas was lost or cannot grow.
    virtual bool canvas_resize(CanvasId canvas, int width, int height) = 0;
    virtual void canvas_free(CanvasId canvas) = 0;
    // Where the following drawing goes: a canvas, or the screen (noCanvas).
    virtual void set_target(CanvasId canvas) = 0;
    // A canvas drawn with its top-left corner at (x, y), untinted.
    virtual void canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha) = 0;

    // Draw calls handed to the graphics driver since start (for counters and benchmarks).
    virtual std::int64_t draw_calls() const = 0;

private:
    // A run drawn one picture() call a picture, for drawers that do not batch.
    class ForwardingRun final : public PictureRun {
    public:
        void start(Draw* draw, Sprite sprite, int frame)
        {
            draw_ = draw;
            sprite_ = sprite;
            frame_ = frame;
        }
        void end() override {}

    private:
        void draw_other(float x, float y, float scale, float angle, const RunColor& color) override
        {
            draw_->picture(sprite_, frame_, x, y, scale, scale, angle, color.color, color.alpha);
        }
        Draw* draw_ = nullptr;
        Sprite sprite_ = Sprite::sSquare;
        int frame_ = 0;
    };
    ForwardingRun forwardingRun_;
};

} // namespace vornisk
