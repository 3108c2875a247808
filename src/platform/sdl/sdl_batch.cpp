// The quad batch.
#include "platform/sdl/sdl_batch.hpp"

#include <algorithm>

namespace vornisk {

QuadBatch::QuadBatch(int maxQuads) : maxQuads_(maxQuads)
{
    grow();
}

void QuadBatch::grow()
{
    const int previous = capacity_;
    capacity_ = std::min(maxQuads_, std::max(1024, capacity_ * 2));
    vertices_.resize(static_cast<std::size_t>(capacity_) * 4);
    indices_.resize(static_cast<std::size_t>(capacity_) * 6);
    // The indices of the quads already held stay as they are.
    for (int q = previous; q < capacity_; ++q) {
        int* index = indices_.data() + static_cast<std::ptrdiff_t>(q) * 6;
        const int v = q * 4;
        index[0] = v;
        index[1] = v + 1;
        index[2] = v + 2;
        index[3] = v;
        index[4] = v + 2;
        index[5] = v + 3;
    }
}

int QuadBatch::flush(SDL_Renderer* renderer)
{
    if (quads_ == 0) {
        return 0;
    }
    draw(renderer, texture_, mode_, vertices_.data(), quads_);
    quads_ = 0;
    return 1;
}

void QuadBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices,
                     int quads)
{
    while (capacity_ < quads && capacity_ < maxQuads_) {
        grow();
    }
    quads = std::min(quads, capacity_);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    const std::uint64_t start = SDL_GetPerformanceCounter();
    SDL_RenderGeometry(renderer, texture, sdl_vertices(vertices), quads * 4, indices_.data(), quads * 6);
    submitTicks_ += SDL_GetPerformanceCounter() - start;
}

} // namespace vornisk
