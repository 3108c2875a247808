// The game's blend modes as SDL blend modes, for straight and for premultiplied sources,
// with the fallbacks used where a renderer refuses custom modes.
#pragma once

#include <SDL2/SDL.h>

#include "platform/draw.hpp"

namespace vornisk {

// Render targets hold premultiplied colour, so a canvas drawn back shows what was drawn into
// it without dark fringes. Pictures, glyphs and fills are straight-alpha sources; canvases
// are premultiplied ones.
enum class Source { straight, premultiplied };

// How one drawing is handed to SDL: up to two passes over the same quads (a pass with
// `draw` false is skipped).
struct BlendPlan {
    SDL_BlendMode first = SDL_BLENDMODE_BLEND;
    SDL_BlendMode second = SDL_BLENDMODE_BLEND;
    bool drawFirst = true;
    bool twoPasses = false;
};

// The plan for a blend mode and alpha test. With custom modes refused, the plan keeps the
// picture close with the standard modes only:
// - copy: blending off (exact for opaque sources);
// - normal for canvases: straight blending (translucent canvas edges come out darker);
// - alpha-only, destination-alpha and erase drawing is left out (the alpha channel is
//   scratch space of press ripples and slider fades: the box stays plain, the strip unfaded).
BlendPlan blend_plan(Blend blend, bool alphaTest, Source source, bool customModes);

// Whether the renderer takes a custom mode (the software renderer does not). Asked through
// its draw blend mode, which it checks as it does a texture's, and which is left as it was.
bool renderer_takes_custom_modes(SDL_Renderer* renderer);

} // namespace vornisk
