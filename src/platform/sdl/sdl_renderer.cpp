// The batched SDL renderer behind the Draw interface: start-up, frames, resets, blend state.
//
// Its other files, by seam: _pictures (the quad batch, pictures and fills), _text (text layout
// and glyph quads), _canvases (canvases, render targets and clearing).
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>

#include <SDL2/SDL.h>

#include "core/log.hpp"

namespace vornisk {

namespace {

// At most this many quads wait for one SDL_RenderGeometry call.
constexpr int batchQuads = 65536;
// Atlas pages are square, this size or the renderer's largest texture.
constexpr int atlasPageLimit = 2048;
constexpr int atlasPages = 8;

int max_texture_size(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
        return std::min(info.max_texture_width, info.max_texture_height);
    }
    return 8192;
}

} // namespace

// --- Start-up and frames ------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), maxTextureSize_(max_texture_size(renderer)),
      atlas_(std::min(atlasPageLimit, maxTextureSize_), std::min(atlasPageLimit, maxTextureSize_), atlasPages),
      glyphs_(atlas_), batch_(batchQuads)
{
    atlas_.set_renderer(renderer_);
    glyphs_.set_before_evict([this] { flush(); });
    update_plans();
}

SdlRenderer::~SdlRenderer()
{
    batch_.discard();
    for (Canvas& canvas : canvases_) {
        if (canvas.texture != nullptr) {
            SDL_DestroyTexture(canvas.texture);
        }
    }
}

bool SdlRenderer::start(const std::string& fontDir, const std::string& cacheDir, std::string& error)
{
    cacheDir_ = cacheDir;
    sprites_ = std::make_unique<SpriteAtlas>(atlas_);
    if (!sprites_->build(cacheDir_)) {
        error = std::string("The pictures do not fit into the texture atlas: ") + SDL_GetError();
        return false;
    }
    customModes_ = renderer_takes_custom_modes(sprites_->texture(0));
    if (!customModes_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        log("Renderer ", info.name != nullptr ? info.name : "?",
            " has no custom blend modes: copies draw unblended, alpha-only, destination-alpha and erase drawing is "
            "left out");
    }
    update_plans();
    return glyphs_.open(fontDir, error);
}

void SdlRenderer::begin_frame(SDL_Texture* screen)
{
    flush();
    screen_ = screen;
    target_ = noCanvas;
    apply_target();
}

void SdlRenderer::end_frame()
{
    flush();
    target_ = noCanvas;
    apply_target();
}


void SdlRenderer::targets_reset()
{
    lose_canvases();
}

void SdlRenderer::device_reset()
{
    // Waiting quads name textures that are gone.
    batch_.discard();
    batch_.start(nullptr, SDL_BLENDMODE_BLEND);
    // The screen texture went with the rest; the next frame start names the new one.
    screen_ = nullptr;
    lose_canvases();
    // The atlas keeps no copy on the CPU: the pictures are made again (the art is
    // deterministic), the glyphs come back as they are drawn.
    atlas_.reset();
    if (sprites_ && !sprites_->build(cacheDir_)) {
        log_player("The pictures could not be made again after the graphics device was reset");
    }
    glyphs_.atlas_emptied();
}

double SdlRenderer::submit_seconds() const
{
    return static_cast<double>(batch_.submit_ticks()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlRenderer::Memory SdlRenderer::memory() const
{
    Memory memory;
    memory.atlasTextures = atlas_.texture_bytes();
    memory.pictures = atlas_.kept_bytes();
    memory.pages = atlas_.page_count();
    return memory;
}

// --- Blend state --------------------------------------------------------------------------

void SdlRenderer::update_plans()
{
    straightPlan_ = blend_plan(blend_, alphaTest_, Source::straight, customModes_);
    premultipliedPlan_ = blend_plan(blend_, alphaTest_, Source::premultiplied, customModes_);
}

void SdlRenderer::set_blend(Blend blend)
{
    if (blend != blend_) {
        blend_ = blend;
        update_plans();
    }
}

void SdlRenderer::set_alpha_test(bool on)
{
    if (on != alphaTest_) {
        alphaTest_ = on;
        update_plans();
    }
}

} // namespace vornisk
