// The quad batch: textured quads of one texture and one blend mode, collected in a reusable
// vertex buffer and handed to SDL as one SDL_RenderGeometry call. Each quad is its two
// triangles' six vertices (quadVertices), without an index list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/draw.hpp"

namespace vornisk {

// The game's vertices are SDL's, field for field: they go to SDL as they are.
static_assert(sizeof(QuadVertex) == sizeof(SDL_Vertex) && offsetof(QuadVertex, x) == offsetof(SDL_Vertex, position) &&
              offsetof(QuadVertex, color) == offsetof(SDL_Vertex, color) && sizeof(QuadVertex::color) == sizeof(SDL_Color) &&
              offsetof(QuadVertex, u) == offsetof(SDL_Vertex, tex_coord));
inline const SDL_Vertex* sdl_vertices(const QuadVertex* vertices)
{
    return reinterpret_cast<const SDL_Vertex*>(vertices);
}

class QuadBatch {
public:
    // A flush happens at the latest when `maxQuads` quads are waiting. The buffers grow to
    // the largest batch seen and are reused from then on.
    explicit QuadBatch(int maxQuads);

    bool holds(SDL_Texture* texture, SDL_BlendMode mode) const { return texture == texture_ && mode == mode_; }
    // Starts collecting for a texture and mode; flush() first if quads are waiting.
    void start(SDL_Texture* texture, SDL_BlendMode mode)
    {
        texture_ = texture;
        mode_ = mode;
    }
    bool full() const { return quads_ >= maxQuads_; }
    bool empty() const { return quads_ == 0; }
    int quads() const { return quads_; }

    // The quadVertices vertices of a quad to fill, with write_quad_vertices().
    QuadVertex* append()
    {
        if (quads_ == capacity_) {
            grow();
        }
        QuadVertex* v = vertices_.data() + static_cast<std::ptrdiff_t>(quads_) * quadVertices;
        ++quads_;
        return v;
    }

    // Room for up to `wanted` quads at the end of the batch, `granted` of them (fewer when
    // the batch would pass `maxQuads`; at least one unless it is full): their vertices,
    // quadVertices a quad, written in order and then taken in with add(). A long run is then
    // a store per vertex, without a test per quad.
    QuadVertex* room(int wanted, int& granted)
    {
        granted = std::max(0, std::min(wanted, maxQuads_ - quads_));
        while (capacity_ < quads_ + granted) {
            grow();
        }
        return vertices_.data() + static_cast<std::ptrdiff_t>(quads_) * quadVertices;
    }
    void add(int written) { quads_ += written; }

    // Hands the waiting quads to SDL; returns the number of driver calls made (0 or 1).
    int flush(SDL_Renderer* renderer);
    // Hands SDL `quads` quads kept elsewhere as one call; the waiting quads stay as they are.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices, int quads);
    // Drops the waiting quads (their texture is gone).
    void discard() { quads_ = 0; }
    SDL_Texture* texture() const { return texture_; }
    SDL_BlendMode mode() const { return mode_; }
    // The waiting quads' vertices, quadVertices a quad.
    std::span<const QuadVertex> vertices() const
    {
        return {vertices_.data(), static_cast<std::size_t>(quads_) * quadVertices};
    }
    // Time spent inside SDL_RenderGeometry since start, in performance-counter ticks.
    std::uint64_t submit_ticks() const { return submitTicks_; }

private:
    void grow();

    int maxQuads_;
    int capacity_ = 0;
    int quads_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
    std::uint64_t submitTicks_ = 0;
    std::vector<QuadVertex> vertices_;
};

} // namespace vornisk
