// The SDL renderer's canvases: render-target textures in size steps, switching targets, clearing.
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>

#include <SDL2/SDL.h>

#include "core/thread_clock.hpp"
#include "platform/sdl/sdl_draw_args.hpp"

namespace vornisk {

// --- Canvases -----------------------------------------------------------------------------

SdlRenderer::Canvas* SdlRenderer::find(CanvasId canvas)
{
    for (Canvas& c : canvases_) {
        if (c.id == canvas) {
            return &c;
        }
    }
    return nullptr;
}

const SdlRenderer::Canvas* SdlRenderer::find(CanvasId canvas) const
{
    for (const Canvas& c : canvases_) {
        if (c.id == canvas) {
            return &c;
        }
    }
    return nullptr;
}

// Both sides are rounded up on their own: with a limit of 512 or more, 300 x 200 gives a 512 x 256
// texture. Sizes below 1 or above the limit give nullptr and leave the waiting drawing alone.
SDL_Texture* SdlRenderer::make_canvas_texture(int width, int height)
{
    if (width < 1 || height < 1 || width > maxTextureSize_ || height > maxTextureSize_) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                             texture_size_step(width, maxTextureSize_),
                                             texture_size_step(height, maxTextureSize_));
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    clear_texture(texture);
    return texture;
}

// A new texture holds whatever the driver left there, a reused one the last size's picture:
// both start fully transparent.
void SdlRenderer::clear_texture(SDL_Texture* texture)
{
    canvases_change();
    // Waiting quads belong to the current target, so they go out before the switch; after it they
    // would land in the texture being cleared.
    flush_batch();
    switch_target(texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    ++drawCalls_;
    // Goes back to the target that was set, so making or resizing a canvas in the middle of
    // drawing does not redirect what follows.
    apply_target();
}

// Does not flush the batch itself: the callers here send the waiting quads first.
void SdlRenderer::switch_target(SDL_Texture* texture)
{
    const double start = thread_cpu_seconds();
    SDL_SetRenderTarget(renderer_, texture);
    targetSwitchSeconds_ += thread_cpu_seconds() - start;
}

// Points SDL at what target_ names. For a canvas that is unknown or has lost its texture SDL's
// target stays as it was, and targetLive_ turns false so that drawing is dropped instead of
// landing there.
void SdlRenderer::apply_target()
{
    if (target_ == noCanvas) {
        switch_target(screen_);
        targetLive_ = true;
        return;
    }
    const Canvas* canvas = find(target_);
    targetLive_ = canvas != nullptr && canvas->texture != nullptr;
    if (targetLive_) {
        switch_target(canvas->texture);
    }
}

CanvasId SdlRenderer::canvas_create(int width, int height)
{
    SDL_Texture* texture = make_canvas_texture(width, height);
    if (texture == nullptr) {
        return noCanvas;
    }
    // An id is used up only once the texture exists, and freeing a canvas does not give its id
    // back, so an old id does not come to mean a newer canvas.
    const CanvasId id = nextCanvas_++;
    canvases_.push_back(Canvas{id, texture, width, height, texture_size_step(width, maxTextureSize_),
                               texture_size_step(height, maxTextureSize_)});
    return id;
}

// A canvas whose texture was lost still has its entry, but counts as missing here and measures 0 x
// 0 below.
bool SdlRenderer::canvas_exists(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr;
}

int SdlRenderer::canvas_width(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr ? c->width : 0;
}

int SdlRenderer::canvas_height(CanvasId canvas) const
{
    const Canvas* c = find(canvas);
    return c != nullptr && c->texture != nullptr ? c->height : 0;
}

// The same size keeps the contents; any other size that succeeds leaves the canvas transparent.
// When no texture can be made, the canvas keeps its old size and texture.
bool SdlRenderer::canvas_resize(CanvasId canvas, int width, int height)
{
    Canvas* c = find(canvas);
    if (c == nullptr || c->texture == nullptr) {
        return false;
    }
    if (width == c->width && height == c->height) {
        return true;
    }
    canvases_change();
    // A 300 x 200 canvas in a 512 x 256 texture keeps it at 500 x 250, but 520 x 250 needs 768 x
    // 256 and takes the longer way below.
    if (width >= 1 && height >= 1 && texture_size_step(width, maxTextureSize_) == c->textureWidth &&
        texture_size_step(height, maxTextureSize_) == c->textureHeight) {
        // The same step: the texture stays, cleared as a new one would be.
        c->width = width;
        c->height = height;
        clear_texture(c->texture);
        return true;
    }
    SDL_Texture* texture = make_canvas_texture(width, height);
    if (texture == nullptr) {
        return false;
    }
    // Quads that read the old texture, or are meant for it, must reach SDL before it is destroyed.
    flush_batch();
    SDL_DestroyTexture(c->texture);
    c->texture = texture;
    c->width = width;
    c->height = height;
    c->textureWidth = texture_size_step(width, maxTextureSize_);
    c->textureHeight = texture_size_step(height, maxTextureSize_);
    // make_canvas_texture() ended by setting the old texture as the target again, since the canvas
    // still held it; SDL has to be told of the new one.
    if (target_ == canvas) {
        apply_target();
    }
    return true;
}

void SdlRenderer::canvas_free(CanvasId canvas)
{
    const auto found = std::find_if(canvases_.begin(), canvases_.end(), [canvas](const Canvas& c) { return c.id == canvas; });
    if (found == canvases_.end()) {
        return;
    }
    // Quads waiting may read it, or be meant for it.
    canvases_change();
    flush_batch();
    if (found->texture != nullptr) {
        SDL_DestroyTexture(found->texture);
    }
    canvases_.erase(found);
    // target_ keeps the freed id, so drawing goes nowhere until another target is set.
    if (target_ == canvas) {
        targetLive_ = false;
    }
}

// The entries stay in the list without a texture, so their ids read as missing canvases and
// canvas_free() can still remove them.
void SdlRenderer::lose_canvases()
{
    canvases_change();
    flush_batch();
    if (target_ != noCanvas) {
        switch_target(screen_);
    }
    for (Canvas& canvas : canvases_) {
        if (canvas.texture != nullptr) {
            SDL_DestroyTexture(canvas.texture);
            canvas.texture = nullptr;
        }
    }
    if (target_ != noCanvas) {
        targetLive_ = false;
    }
}

void SdlRenderer::set_target(CanvasId canvas)
{
    // Setting the same live target again costs no flush and no switch. A target that is not live
    // is looked up again.
    if (canvas == target_ && (targetLive_ || canvas == noCanvas)) {
        return;
    }
    flush_batch();
    target_ = canvas;
    apply_target();
}

void SdlRenderer::canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha)
{
    const Canvas* c = find(canvas);
    // A canvas is not drawn into itself, as its texture cannot be read while it is the render
    // target.
    if (c == nullptr || c->texture == nullptr || canvas == target_ || !usable(x) || !usable(y) ||
        !usable(xScale) || !usable(yScale)) {
        return;
    }
    const auto x0 = static_cast<float>(x);
    const auto y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(x + c->width * xScale);
    const auto y1 = static_cast<float>(y + c->height * yScale);
    // Corners run top left, top right, bottom right, bottom left. Only the used part of the
    // texture is read: 300 x 200 in 512 x 256 ends at u 0.586 and v 0.781.
    Quad quad{{x0, x1, x1, x0},
              {y0, y0, y1, y1},
              0,
              0,
              static_cast<float>(c->width) / static_cast<float>(c->textureWidth),
              static_cast<float>(c->height) / static_cast<float>(c->textureHeight)};
    // Premultiplied contents: opacity scales every channel. Without custom modes the canvas
    // is blended as a straight picture.
    SDL_Color vertex = vertex_color(colorWhite, alpha);
    if (customModes_) {
        vertex.r = vertex.g = vertex.b = vertex.a;
    }
    if (target_ == noCanvas) {
        canvasShown_ = true;
    }
    emit(c->texture, Source::premultiplied, quad, vertex);
}

void SdlRenderer::clear(Color color, double alpha)
{
    // What was drawn before the clear has to come before it, in SDL and in the frame's record
    // alike.
    flush_batch();
    if (!targetLive_) {
        return;
    }
    const SDL_Color v = vertex_color(color, alpha);
    // Targets hold premultiplied colour.
    const auto premultiply = [&v](Uint8 channel) { return static_cast<Uint8>((channel * v.a + 127) / 255); };
    // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 becomes 25727 / 255,
    // which is 100.
    const SDL_Color c{premultiply(v.r), premultiply(v.g), premultiply(v.b), v.a};
    ++drawCalls_;
    // A clear of a canvas goes to SDL at once. One of the screen is recorded first, and while the
    // frame is deferred it stops there, though it is already counted as a draw call.
    if (target_ != noCanvas) {
        canvases_change();
    } else if (recording_) {
        frame_.add_clear(c);
        if (deferring_) {
            return;
        }
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

} // namespace vornisk
