// Two layers drawn over a run of pictures: one-character texts, then pictures of any kind,
// each in the order given. A board's redraw fills them cell by cell while it draws the cells'
// bases, and they are drawn once every base is.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "art/art_ids.hpp"
#include "core/color.hpp"
#include "platform/picture_run.hpp"

namespace vornisk {

// Room for one more item at `count` in items that only grow (a warm redraw does not allocate).
template <class Item>
Item& next_item(std::vector<Item>& items, std::size_t& count)
{
    if (count == items.size()) {
        items.resize(count < 32 ? 64 : 2 * count);
    }
    return items[count++];
}

// A float's bits: a scale is known again only when it is the very same float (-0 is not 0).
inline std::uint32_t float_bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Held until end(): the letters (one-character texts in the layers' font, colour and opacity,
// scaled alike on both axes, as text() would draw them), then the pictures (as picture() would
// draw them). Nothing else may be drawn between the first letter or picture and end(), but a
// PictureRun opened before may go on and must end before end().
//
// A renderer that batches writes the common letters and pictures straight into vertices kept
// for the layers here, without a call or an item in between; everything else goes through
// letter_other() and picture_other().
class HeldLayers {
public:
    virtual ~HeldLayers() = default;

    [[gnu::always_inline]] void letter(float x, float y, float scale, float angle, char code)
    {
        const auto index = static_cast<unsigned char>(code);
        if (index < letterCorners_.size() && letterRoom_ > 0 && angle == 0 && x * 0 + y * 0 == 0) {
            const LetterCorners& c = letterCorners_[index];
            if (c.known && c.scaleBits == float_bits(scale)) {
                write_letter(c, x, y);
                return;
            }
        }
        letter_other(x, y, scale, angle, code);
    }

    [[gnu::always_inline]] void picture(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                                        const RunColor& color)
    {
        const auto index = static_cast<std::size_t>(sprite);
        if (index < pictureFrames_.size() && pictureRoom_ > 0 && x * 0 + y * 0 == 0 && color.vertex.a >= leastAlpha_) {
            if (angle == 0) {
                const PictureFrame& f = pictureFrames_[index];
                const float scale = xScale > yScale ? xScale : yScale;
                if (xScale > 0 && yScale > 0 && scale > f.lowScale && scale <= f.highScale) {
                    write_picture(f, x, y, xScale, yScale, color.packed);
                    return;
                }
            } else if (index == turnedFrame_.sprite && float_bits(angle) == turnedFrame_.angleBits &&
                       float_bits(xScale) == turnedFrame_.xScaleBits && float_bits(yScale) == turnedFrame_.yScaleBits) {
                write_turned(x, y, color.packed);
                return;
            }
        }
        picture_other(sprite, x, y, xScale, yScale, angle, color);
    }

    virtual void end() = 0;

protected:
    virtual void letter_other(float x, float y, float scale, float angle, char code) = 0;
    virtual void picture_other(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                               const RunColor& color) = 0;

    // A letter's quad around its origin at one scale: its corners' offsets as the text
    // layout gives them (left, right, top, bottom), and its texture rectangle.
    struct LetterCorners {
        bool known = false;
        std::uint32_t scaleBits = 0;
        double left = 0;
        double right = 0;
        double top = 0;
        double bottom = 0;
        float u0 = 0;
        float v0 = 0;
        float u1 = 0;
        float v1 = 0;
    };
    // A picture's frame at one level of detail: drawn from it at scales in (lowScale,
    // highScale]; an empty range sends every picture to picture_other().
    struct PictureFrame {
        float lowScale = 1;
        float highScale = 0;
        FrameShape shape;
    };

    // The corners as an unturned text places them: (x + offset) + the other axis' offset
    // turned by nothing, in double, as the text layout rounds them.
    [[gnu::always_inline]] void write_letter(const LetterCorners& c, double x, double y)
    {
        QuadVertex* const out = letterOut_;
        const std::uint32_t color = letterColor_;
        const double left = c.left;
        const double right = c.right;
        const double top = c.top;
        const double bottom = c.bottom;
        const float u0 = c.u0;
        const float v0 = c.v0;
        const float u1 = c.u1;
        const float v1 = c.v1;
        letterOut_ = out + quadVertices;
        --letterRoom_;
        ++lettersWritten_;
        const double topZero = top * 0;
        const double bottomZero = bottom * 0;
        const double leftZero = left * 0;
        const double rightZero = right * 0;
        write_quad_vertices(
            out,
            QuadVertex{static_cast<float>(x + left + topZero), static_cast<float>(y - leftZero + top), color, u0, v0},
            QuadVertex{static_cast<float>(x + right + topZero), static_cast<float>(y - rightZero + top), color, u1, v0},
            QuadVertex{static_cast<float>(x + right + bottomZero), static_cast<float>(y - rightZero + bottom), color,
                       u1, v1},
            QuadVertex{static_cast<float>(x + left + bottomZero), static_cast<float>(y - leftZero + bottom), color, u0,
                       v1});
    }

    [[gnu::always_inline]] void write_picture(const PictureFrame& f, float x, float y, float xScale, float yScale,
                                              std::uint32_t color)
    {
        QuadVertex* const out = pictureOut_;
        pictureOut_ = out + quadVertices;
        --pictureRoom_;
        ++picturesWritten_;
        write_frame_quad(out, f.shape, x, y, xScale, yScale, color);
    }

    // The quad of a picture turned and scaled as the last turned one, whose corners are kept.
    [[gnu::always_inline]] void write_turned(float x, float y, std::uint32_t color)
    {
        QuadVertex* const out = pictureOut_;
        const TurnedFrame t = turnedFrame_;
        pictureOut_ = out + quadVertices;
        --pictureRoom_;
        ++picturesWritten_;
        float qx[4];
        float qy[4];
        place_turned(t.corners, x, y, qx, qy);
        write_quad_corners(out, qx, qy, color, t.u0, t.v0, t.u1, t.v1);
    }

    // Room for letterRoom_ more letters at letterOut_, lettersWritten_ written before it since
    // the room was taken; the same for the pictures.
    QuadVertex* letterOut_ = nullptr;
    int letterRoom_ = 0;
    int lettersWritten_ = 0;
    // The letters' colour, packed_color().
    std::uint32_t letterColor_ = 0;
    std::array<LetterCorners, 128> letterCorners_{};
    QuadVertex* pictureOut_ = nullptr;
    int pictureRoom_ = 0;
    int picturesWritten_ = 0;
    // Below this vertex opacity a picture changes nothing and is left out.
    std::uint8_t leastAlpha_ = 1;
    std::array<PictureFrame, spriteCount> pictureFrames_{};
    // The last turned picture written straight in: its sprite (spriteCount for none), the bits
    // of its scales and turn, its corners about its origin and its texture rectangle. A board
    // turns all its leaning flag poles alike.
    struct TurnedFrame {
        std::size_t sprite = spriteCount;
        std::uint32_t xScaleBits = 0;
        std::uint32_t yScaleBits = 0;
        std::uint32_t angleBits = 0;
        TurnedCorners corners;
        float u0 = 0;
        float v0 = 0;
        float u1 = 0;
        float v1 = 0;
    };
    TurnedFrame turnedFrame_;
};

} // namespace vornisk
