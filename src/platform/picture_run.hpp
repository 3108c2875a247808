// A run of pictures written straight into a renderer's vertices: the vertex a renderer hands
// its driver, the colour of many pictures worked out once, and the run itself.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/color.hpp"

namespace vornisk {

// A vertex's colour and opacity (0-255): four bytes, copied as one.
struct VertexColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A vertex colour's four bytes as one value, in their order in memory. A vertex holds its
// colour so: stored as bytes, the compiler would take every vertex written for a possible
// change to everything else in memory, and read it all again for the next one.
inline std::uint32_t packed_color(VertexColor color)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &color, sizeof bits);
    return bits;
}
inline VertexColor unpacked_color(std::uint32_t bits)
{
    VertexColor color;
    std::memcpy(static_cast<void*>(&color), &bits, sizeof bits);
    return color;
}

// A quad's corner as the renderer hands it to the graphics driver: its place on the target,
// its colour (packed_color()), and where it reads its texture.
struct QuadVertex {
    float x = 0;
    float y = 0;
    std::uint32_t color = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(QuadVertex) == 20);

// A quad goes to the driver as its two triangles, top left, top right, bottom right and top
// left, bottom right, bottom left, each corner written out: a list of indices would have the
// driver check every index and gather the corners through them, which costs more than the two
// corners written twice.
inline constexpr int quadVertices = 6;
// The six vertices of a quad from its corners in order around it.
[[gnu::always_inline]] inline void write_quad_vertices(QuadVertex* out, const QuadVertex& topLeft,
                                                       const QuadVertex& topRight, const QuadVertex& bottomRight,
                                                       const QuadVertex& bottomLeft)
{
    out[0] = topLeft;
    out[1] = topRight;
    out[2] = bottomRight;
    out[3] = topLeft;
    out[4] = bottomRight;
    out[5] = bottomLeft;
}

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
    std::uint32_t packed = 0;
};
inline RunColor run_color(Color color, double alpha)
{
    const auto a = static_cast<float>(alpha);
    const VertexColor vertex{color.r, color.g, color.b, quad_alpha(a)};
    return RunColor{color, a, vertex, packed_color(vertex)};
}

// A picture frame at one level of detail: its size and origin at scale 1, and where it lies
// in its texture.
struct FrameShape {
    float originX = 0;
    float originY = 0;
    float width = 0;
    float height = 0;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
};

// The quad of an unturned picture of `f` with its origin at (x, y). `f` is a copy:
// a vertex written could, as far as the compiler knows, change a shape read through a reference.
[[gnu::always_inline]] inline void write_frame_quad(QuadVertex* out, const FrameShape f, float x, float y,
                                                    float xScale, float yScale, std::uint32_t color)
{
    const float left = -f.originX * xScale;
    const float top = -f.originY * yScale;
    const float right = left + f.width * xScale;
    const float bottom = top + f.height * yScale;
    write_quad_vertices(out, QuadVertex{x + left, y + top, color, f.u0, f.v0},
                        QuadVertex{x + right, y + top, color, f.u1, f.v0},
                        QuadVertex{x + right, y + bottom, color, f.u1, f.v1},
                        QuadVertex{x + left, y + bottom, color, f.u0, f.v1});
}

// A quad whose corners are placed at (x[i], y[i]) in order around it (top left, top right,
// bottom right, bottom left), its texture rectangle read the same way round.
[[gnu::always_inline]] inline void write_quad_corners(QuadVertex* out, const float (&x)[4], const float (&y)[4],
                                                      std::uint32_t color, float u0, float v0, float u1, float v1)
{
    write_quad_vertices(out, QuadVertex{x[0], y[0], color, u0, v0}, QuadVertex{x[1], y[1], color, u1, v0},
                        QuadVertex{x[2], y[2], color, u1, v1}, QuadVertex{x[3], y[3], color, u0, v1});
}

// A turned quad's corners about its origin, kept as the products that place them: the corner
// (lx, ly) of the unturned quad goes to (x + lx c + ly s, y - lx s + ly c), c and s the
// cosine and sine of the turn. Kept so, the next picture turned and scaled alike is placed
// with additions alone, to the same bits.
struct TurnedCorners {
    float leftC = 0;
    float rightC = 0;
    float topS = 0;
    float bottomS = 0;
    float leftS = 0;
    float rightS = 0;
    float topC = 0;
    float bottomC = 0;
};
inline TurnedCorners turned_corners(float left, float right, float top, float bottom, float c, float s)
{
    return TurnedCorners{left * c, right * c, top * s, bottom * s, left * s, right * s, top * c, bottom * c};
}
// The corners in order around the quad: top left, top right, bottom right, bottom left.
[[gnu::always_inline]] inline void place_turned(const TurnedCorners t, float x, float y, float (&qx)[4],
                                                float (&qy)[4])
{
    qx[0] = x + t.leftC + t.topS;
    qy[0] = y - t.leftS + t.topC;
    qx[1] = x + t.rightC + t.topS;
    qy[1] = y - t.rightS + t.topC;
    qx[2] = x + t.rightC + t.bottomS;
    qy[2] = y - t.rightS + t.bottomC;
    qx[3] = x + t.leftC + t.bottomS;
    qy[3] = y - t.leftS + t.bottomC;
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

    // Room for `count` more unturned pictures at `scale`, in colours of at least `alpha`, when
    // put() would write every one of them straight in: the caller writes them with
    // write_frame_quad() and shape(), in order, and then tells took() how many it wrote.
    // Null when any of them would go another way. Their places must be finite.
    [[gnu::always_inline]] QuadVertex* straight_room(int count, float scale, std::uint8_t alpha) const
    {
        return room_ >= count && scale > lowScale_ && scale <= highScale_ && alpha >= leastAlpha_ ? out_ : nullptr;
    }
    const FrameShape& shape() const { return shape_; }
    void took(int written)
    {
        out_ += static_cast<std::ptrdiff_t>(written) * quadVertices;
        room_ -= written;
        written_ += written;
    }

protected:
    virtual void draw_other(float x, float y, float scale, float angle, const RunColor& color) = 0;
    // The quad of a picture in the room, from the frame's corners and texture rectangle.
    // Everything is read before the first store: the stores could, as far as the compiler
    // knows, change the run's own fields.
    [[gnu::always_inline]] void write(float x, float y, float scale, const RunColor& color)
    {
        QuadVertex* const out = out_;
        out_ = out + quadVertices;
        --room_;
        ++written_;
        write_frame_quad(out, shape_, x, y, scale, scale, color.packed);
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
    FrameShape shape_;
};

} // namespace vornisk
