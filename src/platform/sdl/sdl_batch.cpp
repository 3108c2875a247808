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
    vertices_.resize(static_cast<std::size_t>(capacity_) * 6);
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
    SDL_RenderGeometry(renderer, texture_, vertices_.data(), quads_ * 6, nullptr, 0);
    submitTicks_ += SDL_GetPerformanceCounter() - start;
    quads_ = 0;
    return 1;
}

} // namespace vornisk
