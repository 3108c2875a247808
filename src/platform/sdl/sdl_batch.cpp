// The quad batch.
#include "platform/sdl/sdl_batch.hpp"

#include <algorithm>

namespace vornisk {

// Collects quads in a buffer that grows by doubling, and times each handover to SDL. flush() sends
// the waiting quads through draw(), which also takes vertices kept elsewhere.
QuadBatch::QuadBatch(int maxQuads) : maxQuads_(maxQuads)
{
    grow();
}

void QuadBatch::grow()
{
    // With a maximum of 3000 the capacity goes 1024, 2048, 3000.
    capacity_ = std::min(maxQuads_, std::max(1024, capacity_ * 2));
    vertices_.resize(static_cast<std::size_t>(capacity_) * quadVertices);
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
    // Without a texture, SDL_RenderGeometry() blends by the renderer's own draw mode.
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    const std::uint64_t start = SDL_GetPerformanceCounter();
    SDL_RenderGeometry(renderer, texture, sdl_vertices(vertices), quads * quadVertices, nullptr, 0);
    submitTicks_ += SDL_GetPerformanceCounter() - start;
}

} // namespace vornisk
