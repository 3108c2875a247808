// The bare SDL start-up baseline and the steps the bare programs share.
#include "platform/sdl/sdl_bare_frame.hpp"

#include <vector>

#include <SDL2/SDL.h>

namespace vornisk {

// Gives the bare programs their shared steps and one complete run of them. sdl_bare_start() comes
// first, then sdl_bare_window(), and sdl_close_window() takes down whatever was made.
// sdl_bare_first_frame() goes through all of these around a single presented frame, either a plain
// white clear or the textured path, and ends SDL afterwards.
bool sdl_bare_start(bool headless, std::string& error)
{
    // Hints go in before SDL_Init(), which picks the video driver.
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
    // Without a window the renderer stays null, so the one test below catches either failure. A
    // window whose renderer failed is left for the caller to close.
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

// Goes from the dependent object to its owner: destroying a renderer also frees its textures, so
// the texture cannot come after it. The nulled references make a second call do nothing.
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

namespace {
// What a game drawing its pictures through a frame texture does at least: an atlas-sized
// texture uploaded in part, the frame drawn into a target texture and copied to the screen.
bool textured_first_frame(SDL_Renderer* renderer, int width, int height, std::string& error)
{
    SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 2048, 2048);
    // Sized in steps of 256 as the game's frame target is.
    const int frameW = (width + 255) / 256 * 256;
    // A height of 600 becomes 768, while 768 stays as it is.
    const int frameH = (height + 255) / 256 * 256;
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW, frameH);
    const bool ok = atlas != nullptr && frame != nullptr;
    if (ok) {
        // 262144 bytes of 255: an opaque white block of 256 x 256 pixels, four bytes each.
        std::vector<Uint8> texels(static_cast<std::size_t>(256) * 256 * 4, 255);
        const SDL_Rect part{0, 0, 256, 256};
        SDL_UpdateTexture(atlas, &part, texels.data(), 256 * 4);
        SDL_SetRenderTarget(renderer, frame);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        // The window must be the target again before the copy, since the frame texture cannot be
        // read while it is being drawn into.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        // Only the window-sized corner of the rounded-up frame is shown: 800 x 600 out of 1024 x
        // 768.
        const SDL_Rect shown{0, 0, width, height};
        SDL_RenderCopy(renderer, frame, &shown, nullptr);
        SDL_RenderPresent(renderer);
    } else {
        error = SDL_GetError();
    }
    // One texture may exist although the other failed, so each is tested by itself.
    if (frame != nullptr) {
        SDL_DestroyTexture(frame);
    }
    if (atlas != nullptr) {
        SDL_DestroyTexture(atlas);
    }
    return ok;
}
} // namespace

bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error, bool textured)
{
    if (!sdl_bare_start(headless, error)) {
        return false;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Stands in for the texture that sdl_close_window() takes by reference; it stays null.
    SDL_Texture* none = nullptr;
    bool ok = sdl_bare_window(headless, width, height, "Vornisk", window, renderer, error);
    if (ok && textured) {
        ok = textured_first_frame(renderer, width, height, error);
    } else if (ok) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    // Also reached after a failure, when there may be a window but no renderer.
    sdl_close_window(none, renderer, window);
    SDL_Quit();
    return ok;
}

} // namespace vornisk
