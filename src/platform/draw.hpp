// The drawing vocabulary of the game: the art's picture and font ids, blend modes, canvases and
// the Draw interface that every backend implements. Game code draws only through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "art/art_ids.hpp"
#include "core/color.hpp"
#include "platform/held_layers.hpp"
#include "platform/picture_run.hpp"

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

    // Letters in `font`, `textColor` and `textAlpha`, and pictures of frame `frame`, held until
    // the layers' end() and then drawn as texts() and pictures() would draw them, the letters
    // first. The text alignment is the one set when each letter is given.
    virtual HeldLayers& held_layers(int frame, Font font, Color textColor, double textAlpha)
    {
        forwardingLayers_.start(this, frame, font, textColor, textAlpha);
        return forwardingLayers_;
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

    // Layers kept as items and drawn through texts() and pictures(), for drawers that do not
    // batch. The items only grow, so a warm redraw does not allocate.
    class ForwardingLayers final : public HeldLayers {
    public:
        void start(Draw* draw, int frame, Font font, Color textColor, double textAlpha);
        void end() override;

    private:
        void letter_other(float x, float y, float scale, float angle, char code) override;
        void picture_other(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                           const RunColor& color) override;
        Draw* draw_ = nullptr;
        int frame_ = 0;
        Font font_ = Font::fMenu;
        Color textColor_;
        float textAlpha_ = 1;
        std::vector<TextItem> letters_;
        std::size_t letterCount_ = 0;
        std::vector<PictureItem> pictures_;
        std::size_t pictureCount_ = 0;
    };
    ForwardingLayers forwardingLayers_;
};

// The text of one character: `code` as a string that lives as long as the program.
std::string_view character_text(char code);

// What held layers draw a letter or a picture with when it does not go straight into vertices:
// the item texts() or pictures() draws it from.
inline TextItem held_letter_item(float x, float y, float scale, float angle, float alpha, char code)
{
    return TextItem{x, y, scale, scale, angle, alpha, character_text(code)};
}
inline PictureItem held_picture_item(Sprite sprite, int frame, float x, float y, float xScale, float yScale,
                                     float angle, const RunColor& color)
{
    return PictureItem{x, y, xScale, yScale, angle, color.alpha, frame, sprite, color.color};
}

} // namespace vornisk
