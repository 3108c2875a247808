// The batched SDL renderer behind the Draw interface: start-up, frames, resets, blend state.
//
// Its other files, by seam: _pictures (the quad batch, pictures and fills), _text (text layout
// and glyph quads), _canvases (canvases, render targets and clearing).
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include <SDL2/SDL.h>

#include "core/log.hpp"

namespace vornisk {

namespace {

// At most this many quads wait for one SDL_RenderGeometry call.
constexpr int batchQuads = 65536;
// Atlas pages are square, this size or the renderer's largest texture.
constexpr int atlasPageLimit = 2048;
constexpr int atlasPages = 8;
// A frame's screen drawing is recorded up to this many quads; an idle frame (the board's
// canvas, the overlay, a menu) takes far fewer.
constexpr int recordQuads = 4096;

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
    // An eviction empties the glyph pages: what was drawn with them is handed over first, and
    // the same quads would read other glyphs from then on.
    glyphs_.set_before_evict([this] {
        flush();
        frameComparable_ = false;
        if (!inFrame_) {
            lastKnown_ = false;
        }
    });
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

bool SdlRenderer::start(const std::string& fontDir, const std::string& cacheDir, std::string& error,
                        Pictures pictures)
{
    cacheDir_ = cacheDir;
    sprites_ = std::make_unique<SpriteAtlas>(atlas_);
    if (pictures == Pictures::whenFirstDrawn) {
        sprites_->defer_build(cacheDir_);
    } else if (!sprites_->build(cacheDir_)) {
        error = std::string("The pictures do not fit into the texture atlas: ") + SDL_GetError();
        return false;
    }
    customModes_ = renderer_takes_custom_modes(renderer_);
    if (!customModes_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        log("Renderer ", info.name != nullptr ? info.name : "?",
            " has no custom blend modes: copies draw unblended, alpha-only, destination-alpha and erase drawing is "
            "left out");
    }
    update_plans();
    // The glyphs take the atlas after the pictures, where they always lay.
    glyphs_.set_before_first_glyph([this] { make_pictures(); });
    return glyphs_.open(fontDir, error);
}

void SdlRenderer::make_pictures()
{
    if (sprites_) {
        sprites_->build_deferred();
    }
}

void SdlRenderer::draw_to_window_until_needed(std::function<SDL_Texture*()> makeScreen)
{
    makeScreen_ = std::move(makeScreen);
}

bool SdlRenderer::take_screen_texture(bool keepWindow)
{
    if (!windowFrame_) {
        return false;
    }
    windowFrame_ = false;
    SDL_Texture* const made = !keepWindow && makeScreen_ ? makeScreen_() : nullptr;
    if (made == nullptr) {
        return false;
    }
    // A new texture holds nothing of the last frame; this frame's record, all of it still
    // waiting, is what it will hold.
    screen_ = made;
    lastKnown_ = false;
    return true;
}

bool SdlRenderer::show_last_frame_in(SDL_Texture* texture)
{
    if (!lastOnWindow_ || texture == nullptr || inFrame_) {
        return false;
    }
    flush_batch();
    SDL_Texture* const current = SDL_GetRenderTarget(renderer_);
    switch_target(texture);
    last_.replay(renderer_, batch_);
    drawCalls_ += last_.calls();
    switch_target(current);
    return true;
}

void SdlRenderer::begin_frame(SDL_Texture* screen)
{
    flush();
    if (screen != screen_) {
        lastKnown_ = false;
    }
    screen_ = screen;
    target_ = noCanvas;
    apply_target();
    // The window itself keeps no picture from one present to the next: only a screen texture
    // can be left as it is.
    inFrame_ = true;
    // Without a screen texture, and one to be had: the frame waits in its record until it
    // shows it needs one, and a frame of clears alone goes to the window.
    windowFrame_ = screen == nullptr && makeScreen_ != nullptr;
    recording_ = screen != nullptr || windowFrame_;
    deferring_ = (recording_ && lastKnown_) || windowFrame_;
    canvasShown_ = false;
    frameComparable_ = true;
    glyphsAtStart_ = glyphs_.rasterised();
    frame_.reset();
}

bool SdlRenderer::end_frame()
{
    bool drawn = true;
    if (inFrame_) {
        flush_batch();
        const bool toWindow = windowFrame_ && frame_.quads() == 0;
        const bool newScreen = take_screen_texture(toWindow);
        lastOnWindow_ = toWindow;
        const bool comparable = deferring_ && !newScreen && frameComparable_ &&
                                glyphs_.rasterised() == glyphsAtStart_ && frame_.starts_with_clear();
        const bool same = comparable && frame_ == last_;
        if (toWindow) {
            // Clears alone give the window the pixels a screen texture would have copied
            // there: the texture waits for the first frame that draws more.
            deferring_ = false;
            switch_target(nullptr);
            frame_.replay(renderer_, batch_);
            std::swap(frame_, last_);
            ++framesDrawn_;
        } else if (same) {
            // Counted as they were recorded; none reached the driver.
            drawCalls_ -= frame_.calls();
            deferring_ = false;
            drawn = false;
            ++framesUnchanged_;
        } else {
            // A frame that differs from the last in a part (the timer's digits) draws that
            // part alone: the rest of the screen texture holds the last frame already.
            SDL_Rect area{};
            if (comparable && frame_.changed_area(last_, area)) {
                deferring_ = false;
                frame_.replay_inside(renderer_, batch_, area);
                ++framesDrawnInPart_;
            } else {
                draw_now();
            }
            std::swap(frame_, last_);
            ++framesDrawn_;
        }
        lastKnown_ = recording_ && frameComparable_ && !toWindow;
        inFrame_ = false;
        recording_ = false;
    }
    flush_batch();
    target_ = noCanvas;
    apply_target();
    return drawn;
}

void SdlRenderer::flush()
{
    draw_now();
    flush_batch();
}

void SdlRenderer::flush_batch()
{
    if (batch_.empty()) {
        return;
    }
    send_quads(batch_.texture(), batch_.mode(), batch_.vertices().data(), batch_.quads());
    batch_.discard();
}

void SdlRenderer::send_quads(SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices, int quads)
{
    if (quads <= 0) {
        return;
    }
    if (target_ != noCanvas) {
        canvases_change();
    } else if (recording_) {
        if (frame_.quads() + quads > recordQuads) {
            draw_now();
            recording_ = false;
            frameComparable_ = false;
        } else {
            frame_.add_quads(texture, mode, vertices, quads);
            if (deferring_) {
                ++drawCalls_;
                return;
            }
        }
    }
    if (sentBatches_ != nullptr) {
        const QuadVertex* const sentEnd = vertices + static_cast<std::ptrdiff_t>(quads) * quadVertices;
        sentBatches_->push_back(SentBatch{texture, mode, {vertices, sentEnd}});
    }
    for (int first = 0; first < quads; first += batchQuads) {
        batch_.draw(renderer_, texture, mode, vertices + static_cast<std::ptrdiff_t>(first) * quadVertices,
                    std::min(batchQuads, quads - first));
        ++drawCalls_;
    }
}

void SdlRenderer::draw_now()
{
    if (!deferring_) {
        return;
    }
    deferring_ = false;
    // The record goes to the screen; SDL may have been switched to a canvas meanwhile (with
    // nothing drawn there yet). A frame meant for the window takes its screen texture now.
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    SDL_Texture* const window = screen_;
    take_screen_texture();
    // What was drawn on the window so far goes on to the screen texture.
    SDL_Texture* const after = current == window ? screen_ : current;
    if (current != screen_) {
        switch_target(screen_);
    }
    frame_.replay(renderer_, batch_);
    if (after != screen_) {
        switch_target(after);
    }
}

void SdlRenderer::canvases_change()
{
    if (!inFrame_) {
        lastKnown_ = false;
        return;
    }
    draw_now();
    if (canvasShown_) {
        frameComparable_ = false;
    }
}


void SdlRenderer::targets_reset()
{
    // The screen texture lost its picture with the canvases.
    lastKnown_ = false;
    lose_canvases();
}

void SdlRenderer::device_reset()
{
    // Waiting quads name textures that are gone, and so do the records.
    batch_.discard();
    deferring_ = false;
    recording_ = false;
    frame_.reset();
    last_.reset();
    lastKnown_ = false;
    batch_.start(nullptr, SDL_BLENDMODE_BLEND);
    // The screen texture went with the rest; the next frame start names the new one.
    screen_ = nullptr;
    lose_canvases();
    // The atlas keeps no copy on the CPU: the pictures are made again (the art is
    // deterministic), the glyphs come back as they are drawn.
    atlas_.reset();
    if (sprites_ && !sprites_->deferred() && !sprites_->build(cacheDir_)) {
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
