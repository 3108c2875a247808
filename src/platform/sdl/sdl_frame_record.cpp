// The record of a frame's drawing on the screen.
#include "platform/sdl/sdl_frame_record.hpp"

#include <cstring>

#include "platform/sdl/sdl_batch.hpp"

namespace vornisk {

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

void FrameRecord::add_quads(SDL_Texture* texture, SDL_BlendMode mode, const SDL_Vertex* vertices, int quads)
{
    Op op;
    op.texture = texture;
    op.mode = mode;
    op.first = static_cast<std::uint32_t>(vertices_.size());
    op.quads = static_cast<std::uint32_t>(quads);
    ops_.push_back(op);
    vertices_.insert(vertices_.end(), vertices, vertices + static_cast<std::ptrdiff_t>(quads) * 4);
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

bool FrameRecord::operator==(const FrameRecord& other) const
{
    if (ops_.size() != other.ops_.size() || vertices_.size() != other.vertices_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const Op& a = ops_[i];
        const Op& b = other.ops_[i];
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
           std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0;
}

} // namespace vornisk
