// The SDL backend's display and window: sizes, position, density and the game's own size.
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_phone_os.hpp"

namespace vornisk {

namespace {
constexpr double desktopFallbackDpi = 96;
// A simulated phone has no display to ask: it gets a phone's baseline density.
constexpr double phoneFallbackDpi = 160;
} // namespace

int SdlBackend::display_index() const
{
    return window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
}

// A page's display is its canvas: the page cannot grow beyond it.
int SdlBackend::display_width() const
{
    if (options_.headless && options_.windowWidth > 0) {
        return options_.windowWidth;
    }
    if (inWebPage) {
        return window_width();
    }
    SDL_DisplayMode mode{};
    const int index = display_index();
    return SDL_GetDesktopDisplayMode(index, &mode) == 0 ? mode.w : window_width();
}

int SdlBackend::display_height() const
{
    if (options_.headless && options_.windowHeight > 0) {
        return options_.windowHeight;
    }
    if (inWebPage) {
        return window_height();
    }
    SDL_DisplayMode mode{};
    const int index = display_index();
    return SDL_GetDesktopDisplayMode(index, &mode) == 0 ? mode.h : window_height();
}

double SdlBackend::display_dpi() const
{
    float diagonal = 0;
    float horizontal = 0;
    float vertical = 0;
    const int index = display_index();
    if (!options_.headless && SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0) {
        return horizontal;
    }
    return is_phone(os_) ? phoneFallbackDpi : desktopFallbackDpi;
}

// In a page the game is told the canvas's pixels (CSS size times the device pixel ratio).
int SdlBackend::window_width() const
{
    int width = 0;
    if (inWebPage) {
        SDL_GL_GetDrawableSize(window_, &width, nullptr);
    } else {
        SDL_GetWindowSize(window_, &width, nullptr);
    }
    return width;
}

int SdlBackend::window_height() const
{
    int height = 0;
    if (inWebPage) {
        SDL_GL_GetDrawableSize(window_, nullptr, &height);
    } else {
        SDL_GetWindowSize(window_, nullptr, &height);
    }
    return height;
}

double SdlBackend::pointer_scale() const
{
    if (!inWebPage) {
        return 1;
    }
    int units = 0;
    SDL_GetWindowSize(window_, &units, nullptr);
    return units > 0 ? static_cast<double>(window_width()) / units : 1;
}

void SdlBackend::set_window_size(int width, int height)
{
    // The page's layout alone sizes a page's canvas.
    if (width > 0 && height > 0 && !inWebPage) {
        SDL_SetWindowSize(window_, width, height);
    }
}

int SdlBackend::window_x() const
{
    if (options_.headless) {
        return headlessWindowX_;
    }
    int x = 0;
    SDL_GetWindowPosition(window_, &x, nullptr);
    return x;
}

int SdlBackend::window_y() const
{
    if (options_.headless) {
        return headlessWindowY_;
    }
    int y = 0;
    SDL_GetWindowPosition(window_, nullptr, &y);
    return y;
}

void SdlBackend::set_window_position(int x, int y)
{
    // The offscreen driver places windows nowhere; a headless run keeps the position itself.
    headlessWindowX_ = x;
    headlessWindowY_ = y;
    if (!inWebPage) {
        SDL_SetWindowPosition(window_, x, y);
    }
}

void SdlBackend::set_gui_size(int width, int height)
{
    guiWidth_ = width;
    guiHeight_ = height;
}

} // namespace vornisk
