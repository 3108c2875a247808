// The record of a frame's drawing on the screen.
#include "platform/sdl/sdl_frame_record.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/sdl_batch.hpp"

namespace vornisk {

// Keeps a frame's drawing as a list of operations over one shared vertex array, so that it can be
// compared with another frame's and sent to SDL later. Recording appends to both, and a quad
// operation finds its vertices by offset and count. changed_area() yields the rectangle that
// replay_inside() can redraw, while replay() draws everything; both send quads through
// QuadBatch::draw(), which leaves the batch's waiting quads alone. Textures are held as plain
// pointers, so they must outlive any replay of the record.
void FrameRecord::reset()
{
    ops_.clear();
    vertices_.clear();
}

void FrameRecord::add_clear(SDL_Color color)
{
    Op op;
    op.isClear = true;
    op.color = color;
    ops_.push_back(op);
}

void FrameRecord::add_quads(SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices, int quads)
{
    Op op;
    op.texture = texture;
    op.mode = mode;
    // Counts vertices, not quads, and is read before the insert below: after two recorded quads of
    // six vertices the next one starts at 12.
    op.first = static_cast<std::uint32_t>(vertices_.size());
    op.quads = static_cast<std::uint32_t>(quads);
    ops_.push_back(op);
    vertices_.insert(vertices_.end(), vertices, vertices + static_cast<std::ptrdiff_t>(quads) * quadVertices);
}

void FrameRecord::replay(SDL_Renderer* renderer, QuadBatch& batch) const
{
    for (const Op& op : ops_) {
        if (op.isClear) {
            SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderClear(renderer);
        } else {
            batch.draw(renderer, op.texture, op.mode, vertices_.data() + op.first, static_cast<int>(op.quads));
        }
    }
}

bool FrameRecord::changed_area(const FrameRecord& last, SDL_Rect& area) const
{
    // Equal sizes keep the indexing into the other record within its bounds.
    if (ops_.size() != last.ops_.size() || vertices_.size() != last.vertices_.size()) {
        return false;
    }
    float left = 0;
    float top = 0;
    // A right edge below the left one means that nothing is covered yet; the first vertex then
    // sets all four edges.
    float right = -1;
    float bottom = -1;
    const auto cover = [&](const QuadVertex* quad) {
        for (int i = 0; i < quadVertices; ++i) {
            const QuadVertex& p = quad[i];
            if (right < left) {
                left = right = p.x;
                top = bottom = p.y;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    };
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& a = ops_[i];
        const Op& b = last.ops_[i];
        // Since offsets and counts must match as well, quad q of one operation lies at the same
        // place in both arrays.
        if (a.isClear != b.isClear || a.texture != b.texture || a.mode != b.mode || a.first != b.first ||
            a.quads != b.quads) {
            return false;
        }
        if (a.isClear) {
            if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a) {
                return false;
            }
            continue;
        }
        for (std::uint32_t q = 0; q < a.quads; ++q) {
            const QuadVertex* now = vertices_.data() + a.first + q * quadVertices;
            const QuadVertex* before = last.vertices_.data() + b.first + q * quadVertices;
            if (std::memcmp(now, before, quadVertices * sizeof(QuadVertex)) != 0) {
                // Both positions count: the old one must be painted over and the new one drawn. A
                // quad moved from x 0..10 to 50..60 gives an area spanning 0..60.
                cover(now);
                cover(before);
            }
        }
    }
    // No quad differed, so the answer is true with an empty area, which tells "nothing to draw"
    // apart from "draw it all".
    if (right < left) {
        area = SDL_Rect{0, 0, 0, 0};
        return true;
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) {
        return false;
    }
    // Whole pixels, with one to spare on each side for the edges' smoothing.
    constexpr float limit = 1 << 20;
    // Clamping comes before the cast because a float beyond int's range has no defined conversion.
    // Edges at 10.3 and 20.6 give 9 and 22, a width of 13.
    const auto x0 = static_cast<int>(std::floor(std::clamp(left, -limit, limit))) - 1;
    const auto y0 = static_cast<int>(std::floor(std::clamp(top, -limit, limit))) - 1;
    const auto x1 = static_cast<int>(std::ceil(std::clamp(right, -limit, limit))) + 1;
    const auto y1 = static_cast<int>(std::ceil(std::clamp(bottom, -limit, limit))) + 1;
    area = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void FrameRecord::replay_inside(SDL_Renderer* renderer, QuadBatch& batch, const SDL_Rect& area) const
{
    // SDL clears the whole target whatever the clip: inside the area a clear is a fill that
    // replaces every channel.
    SDL_RenderSetClipRect(renderer, &area);
    for (const Op& op : ops_) {
        if (op.isClear) {
            // Set again at each clear, because an untextured batch in between changes the
            // renderer's draw mode. With blending on, a translucent clear would mix with the old
            // pixels.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRect(renderer, &area);
        } else {
            batch.draw(renderer, op.texture, op.mode, vertices_.data() + op.first, static_cast<int>(op.quads));
        }
    }
    // A null rectangle turns clipping off, so later drawing reaches the whole target again.
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameRecord::operator==(const FrameRecord& other) const
{
    if (ops_.size() != other.ops_.size() || vertices_.size() != other.vertices_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& a = ops_[i];
        const Op& b = other.ops_[i];
        // Clears are compared by colour alone and quads by everything but colour, as add_clear()
        // and add_quads() each fill in only their own fields.
        const bool same = a.isClear == b.isClear &&
                          (a.isClear ? a.color.r == b.color.r && a.color.g == b.color.g &&
                                           a.color.b == b.color.b && a.color.a == b.color.a
                                     : a.texture == b.texture && a.mode == b.mode && a.first == b.first &&
                                           a.quads == b.quads);
        if (!same) {
            return false;
        }
    }
    // Bit for bit: a value that only compares equal (0 and -0) counts as a change, which at
    // worst draws a frame that was not needed.
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(QuadVertex)) == 0;
}

} // namespace vornisk
