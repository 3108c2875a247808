// The bare SDL start-up baseline.
#include "platform/sdl/sdl_bare_frame.hpp"

#include <SDL2/SDL.h>

namespace vornisk {

bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error)
{
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    bool ok = false;
    SDL_Window* window = SDL_CreateWindow("Vornisk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                     (headless ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC)))
            : nullptr;
    if (renderer != nullptr) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ok = true;
    } else {
        error = SDL_GetError();
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return ok;
}

} // namespace vornisk
