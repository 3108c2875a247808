// The SDL backend's text prompt: opening it, its keys, and the game's frame held under it.
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "core/log.hpp"

namespace vornisk {

// Runs the text prompt and keeps a still picture of the game to show beneath it. Opening starts
// SDL's text input, and the key that closes the prompt stops it. hold_frame() copies the current
// frame into a texture that draw_held_frame() scales into the window until release_held_frame()
// destroys it.
void SdlBackend::prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes)
{
    if (prompt_.is_open()) {
        return;
    }
    prompt_.open(title, preset, maxBytes);
    SDL_StartTextInput();
}

void SdlBackend::prompt_key(int key, int modifiers)
{
    const bool command = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: prompt_.accept(); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: prompt_.cancel(); break;
    case SDLK_BACKSPACE: prompt_.erase_last(); break;
    case SDLK_v:
        // A plain v does nothing here; only with Ctrl or GUI held does it paste.
        if (command) {
            prompt_.type(clipboard());
        }
        break;
    default: break;
    }
    // Checked after the switch, so accepting and cancelling share one place that ends text input.
    if (!prompt_.is_open()) {
        SDL_StopTextInput();
    }
}

void SdlBackend::hold_frame()
{
    release_held_frame();
    FramePixels frame;
    std::string error;
    // An empty frame is refused too, so draw_held_frame() never divides by a zero size.
    if (!read_frame(frame, error) || frame.width <= 0 || frame.height <= 0) {
        log("Could not keep the frame under the prompt: ", error);
        return;
    }
    heldFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, frame.width,
                                   frame.height);
    if (heldFrame_ != nullptr) {
        SDL_UpdateTexture(heldFrame_, nullptr, frame.rgba.data(), frame.width * 4);
    }
}

void SdlBackend::release_held_frame()
{
    if (heldFrame_ != nullptr) {
        SDL_DestroyTexture(heldFrame_);
        heldFrame_ = nullptr;
    }
}

void SdlBackend::draw_held_frame(Color background)
{
    clear(background);
    if (heldFrame_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(heldFrame_, nullptr, nullptr, &width, &height);
    // A window resized under the prompt shows the whole held frame at the new size, its
    // shape kept, over the background.
    const double scale = std::min(static_cast<double>(window_width()) / width,
                                  static_cast<double>(window_height()) / height);
    // An 800 x 600 frame in a 1600 x 900 window scales by 1.5 to 1200 x 900, with 200 pixels free
    // on each side. A side that rounds to 0 still gets one pixel.
    const int shownW = std::max(static_cast<int>(std::lround(width * scale)), 1);
    const int shownH = std::max(static_cast<int>(std::lround(height * scale)), 1);
    const SDL_Rect rect{(window_width() - shownW) / 2, (window_height() - shownH) / 2, shownW, shownH};
    // The copy below goes straight to the renderer, so the drawer's work is flushed first to keep
    // the order.
    drawer_->flush();
    drawer_->forget_last_frame();
    SDL_SetTextureBlendMode(heldFrame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(heldFrame_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, heldFrame_, nullptr, &rect);
    drawer_->count_driver_call();
}

} // namespace vornisk
