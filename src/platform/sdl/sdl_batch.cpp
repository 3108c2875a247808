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
    capacity_ = std::min(maxQuads_, std::max(1024, capacity_ * 2));
    vertices_.resize(static_cast<std::size_t>(capacity_) * 4);
    indices_.resize(static_cast<std::size_t>(capacity_) * 6);
    for (int q = 0; q < capacity_; ++q) {
        int* i = indices_.data() + static_cast<std::ptrdiff_t>(q) * 6;
        i[0] = 4 * q;
        i[1] = 4 * q + 1;
        i[2] = 4 * q + 2;
        i[3] = 4 * q;
        i[4] = 4 * q + 2;
        i[5] = 4 * q + 3;
    }
}

int QuadBatch::flush(SDL_Renderer* renderer)
{
    if (quads_ == 0) {
        return 0;
    }
    if (texture_ != nullptr) {
        SDL_SetTextureBlendMode(texture_, mode_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode_);
    }
    const std::uint64_t start = SDL_GetPerformanceCounter();
    SDL_RenderGeometry(renderer, texture_, vertices_.data(), quads_ * 4, indices_.data(), quads_ * 6);
    submitTicks_ += SDL_GetPerformanceCounter() - start;
    quads_ = 0;
    return 1;
}

} // namespace vornisk
