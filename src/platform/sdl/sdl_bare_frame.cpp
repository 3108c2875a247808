// The bare SDL start-up baseline and the steps the bare programs share.
#include "platform/sdl/sdl_bare_frame.hpp"

#include <SDL2/SDL.h>

namespace vornisk {

bool sdl_bare_start(bool headless, std::string& error)
{
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool sdl_bare_window(bool headless, int width, int height, const char* title, SDL_Window*& window,
                     SDL_Renderer*& renderer, std::string& error)
{
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    renderer = window != nullptr
                   ? SDL_CreateRenderer(window, -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                            (headless ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC)))
                   : nullptr;
    if (renderer == nullptr) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void sdl_close_window(SDL_Texture*& texture, SDL_Renderer*& renderer, SDL_Window*& window)
{
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error)
{
    if (!sdl_bare_start(headless, error)) {
        return false;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* none = nullptr;
    const bool ok = sdl_bare_window(headless, width, height, "Vornisk", window, renderer, error);
    if (ok) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    sdl_close_window(none, renderer, window);
    SDL_Quit();
    return ok;
}

} // namespace vornisk
