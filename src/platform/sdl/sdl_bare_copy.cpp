// The bare idle frame.
#include "platform/sdl/sdl_bare_copy.hpp"

#include <cstdint>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_bare_frame.hpp"

namespace vornisk {

void SdlBareCopy::close()
{
    sdl_close_window(canvas_, renderer_, window_);
    if (ownsSdl_) {
        SDL_Quit();
        ownsSdl_ = false;
    }
}

bool SdlBareCopy::open(bool headless, int width, int height, std::string& error)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (!sdl_bare_start(headless, error)) {
            return false;
        }
        ownsSdl_ = true;
    }
    if (!sdl_bare_window(headless, width, height, "Vornisk bare copy", window_, renderer_, error)) {
        return false;
    }
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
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
