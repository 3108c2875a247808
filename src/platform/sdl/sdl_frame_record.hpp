// What a frame hands SDL for the screen: its clears and its batches of quads, in order, with
// their textures, blend modes and vertices. Two frames whose records are equal draw the same
// pixels, as long as the textures they read hold what they held; the renderer keeps the last
// frame's record to find the frames that need not be drawn at all.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/draw.hpp"

namespace vornisk {

class QuadBatch;

class FrameRecord {
public:
    void reset();
    bool empty() const { return ops_.empty(); }
    // A record that begins with a clear makes its picture whatever the target held before;
    // only such a picture can be left as it is, or drawn again in a part.
    bool starts_with_clear() const { return !ops_.empty() && ops_.front().isClear; }
    // The clear of the whole target with a colour as SDL is given it (premultiplied).
    void add_clear(SDL_Color color);
    // One SDL_RenderGeometry call of `quads` quads (quadVertices vertices each).
    void add_quads(SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices, int quads);
    int quads() const { return static_cast<int>(vertices_.size() / quadVertices); }
    // Driver calls the record stands for.
    int calls() const { return static_cast<int>(ops_.size()); }
    // Hands every operation to SDL, in order, into its current target.
    void replay(SDL_Renderer* renderer, QuadBatch& batch) const;
    // Where this record draws other pixels than `last` did, when both have the same
    // operations with the same textures, modes and quad counts: the pixels that their
    // differing quads cover, before and after, in `area`. False when the records differ in
    // shape, or a clear differs: then the whole target is drawn.
    bool changed_area(const FrameRecord& last, SDL_Rect& area) const;
    // As replay(), drawing only inside `area` (a clear fills the area alone): the target
    // keeps its pixels elsewhere.
    void replay_inside(SDL_Renderer* renderer, QuadBatch& batch, const SDL_Rect& area) const;

    bool operator==(const FrameRecord& other) const;

private:
    struct Op {
        bool isClear = false;
        SDL_Color color{};
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        std::uint32_t first = 0;
        std::uint32_t quads = 0;
    };
    std::vector<Op> ops_;
    std::vector<QuadVertex> vertices_;
};

} // namespace vornisk
