// The bare idle frame.
#include "platform/sdl/sdl_bare_copy.hpp"

#include <cstdint>

#include <SDL2/SDL.h>

namespace vornisk {

void SdlBareCopy::close()
{
    if (canvas_ != nullptr) {
        SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsSdl_) {
        SDL_Quit();
        ownsSdl_ = false;
    }
}

bool SdlBareCopy::open(bool headless, int width, int height, std::string& error)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (headless) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSdl_ = true;
    }
    window_ = SDL_CreateWindow("Vornisk bare copy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    renderer_ = window_ != nullptr
                    ? SDL_CreateRenderer(window_, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                             (headless ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC)))
                    : nullptr;
    canvas_ = renderer_ != nullptr ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_TARGET, width, height)
                                   : nullptr;
    if (canvas_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Something to copy: a background and one rectangle, drawn once.
    SDL_SetRenderTarget(renderer_, canvas_);
    SDL_SetRenderDrawColor(renderer_, 40, 44, 52, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 200, 120, 40, 255);
    const SDL_Rect box{width / 4, height / 4, width / 2, height / 2};
    SDL_RenderFillRect(renderer_, &box);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlBareCopy::wait_until_drawn()
{
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

void SdlBareCopy::frame()
{
    // A process of its own empties its queue as a program does; beside the game the events
    // are the game's.
    SDL_Event event;
    while (ownsSdl_ && SDL_PollEvent(&event) != 0) {
    }
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace vornisk
