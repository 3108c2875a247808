// Blend modes and their fallbacks.
#include "platform/sdl/sdl_blend.hpp"

namespace vornisk {

namespace {

SDL_BlendMode compose(SDL_BlendFactor srcColor, SDL_BlendFactor dstColor, SDL_BlendFactor srcAlpha,
                      SDL_BlendFactor dstAlpha)
{
    return SDL_ComposeCustomBlendMode(srcColor, dstColor, SDL_BLENDOPERATION_ADD, srcAlpha, dstAlpha,
                                      SDL_BLENDOPERATION_ADD);
}

constexpr auto zero = SDL_BLENDFACTOR_ZERO;
constexpr auto one = SDL_BLENDFACTOR_ONE;
constexpr auto srcA = SDL_BLENDFACTOR_SRC_ALPHA;
constexpr auto invSrcA = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
constexpr auto dstA = SDL_BLENDFACTOR_DST_ALPHA;
constexpr auto invDstA = SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;

BlendPlan single(SDL_BlendMode mode)
{
    BlendPlan plan;
    plan.first = mode;
    return plan;
}

BlendPlan nothing()
{
    BlendPlan plan;
    plan.drawFirst = false;
    return plan;
}

// "Over" into a premultiplied target: a straight source is multiplied by its alpha on the
// way (SDL's own blending), a premultiplied one is added as it is.
SDL_BlendMode over(Source source)
{
    return source == Source::straight ? SDL_BLENDMODE_BLEND : compose(one, invSrcA, one, invSrcA);
}

} // namespace

BlendPlan blend_plan(Blend blend, bool alphaTest, Source source, bool customModes)
{
    if (!customModes) {
        switch (blend) {
        case Blend::normal: return single(SDL_BLENDMODE_BLEND);
        case Blend::copy: return single(alphaTest ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        case Blend::alphaOnly:
        case Blend::destAlpha:
        case Blend::erase: return nothing();
        }
        return nothing();
    }
    switch (blend) {
    case Blend::normal: return single(over(source));
    case Blend::copy:
        // Alpha test drops the transparent pixels, which then change nothing: for the opaque
        // and the transparent ones that is the same as drawing over.
        if (alphaTest) {
            return single(over(source));
        }
        // The target stays premultiplied: a straight source is stored times its alpha.
        return single(source == Source::straight ? compose(srcA, zero, one, zero) : compose(one, zero, one, zero));
    case Blend::alphaOnly:
        return single(alphaTest ? compose(zero, one, one, invSrcA) : compose(zero, one, one, zero));
    case Blend::destAlpha: {
        const SDL_BlendMode through = compose(dstA, invDstA, zero, one);
        if (!alphaTest) {
            return single(through);
        }
        // The source's own transparency must count too, and SDL has no alpha test: first
        // multiply the destination's alpha by the source's, then draw the colour through the
        // result. Pixels where the source is transparent end with alpha 0 and keep their
        // colour; the edge is anti-aliased rather than cut.
        BlendPlan plan;
        plan.first = compose(zero, one, zero, srcA);
        plan.second = through;
        plan.twoPasses = true;
        return plan;
    }
    case Blend::erase: return single(compose(zero, invSrcA, zero, invSrcA));
    }
    return nothing();
}

bool renderer_takes_custom_modes(SDL_Renderer* renderer)
{
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    if (renderer == nullptr || SDL_GetRenderDrawBlendMode(renderer, &before) != 0) {
        return false;
    }
    const bool takes = SDL_SetRenderDrawBlendMode(renderer, compose(zero, one, one, zero)) == 0;
    SDL_SetRenderDrawBlendMode(renderer, before);
    return takes;
}

} // namespace vornisk
