// The bare SDL start-up baseline.
#include "platform/sdl/sdl_bare_frame.hpp"

#include <vector>

#include <SDL2/SDL.h>

namespace vornisk {

bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error, bool textured)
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
    if (renderer != nullptr && textured) {
        SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 2048, 2048);
        // Sized in steps of 256 as the game's frame target is.
        const int frameW = (width + 255) / 256 * 256;
        const int frameH = (height + 255) / 256 * 256;
        SDL_Texture* frame =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW, frameH);
        ok = atlas != nullptr && frame != nullptr;
        if (ok) {
            std::vector<Uint8> texels(static_cast<std::size_t>(256) * 256 * 4, 255);
            const SDL_Rect part{0, 0, 256, 256};
            SDL_UpdateTexture(atlas, &part, texels.data(), 256 * 4);
            SDL_SetRenderTarget(renderer, frame);
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
            const SDL_Rect shown{0, 0, width, height};
            SDL_RenderCopy(renderer, frame, &shown, nullptr);
            SDL_RenderPresent(renderer);
        } else {
            error = SDL_GetError();
        }
        SDL_DestroyTexture(frame);
        SDL_DestroyTexture(atlas);
    } else if (renderer != nullptr) {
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
