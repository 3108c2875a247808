// Video driver choice: never a windowless driver outside headless runs.
#include "platform/sdl/sdl_video_start.hpp"

#include <cstdlib>
#include <string_view>

#include <SDL2/SDL.h>

#include "core/printable.hpp"

namespace vornisk {

namespace {
// Drivers that run without showing anything.
bool shows_no_window(std::string_view driver)
{
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The Wayland client library finds its socket through XDG_RUNTIME_DIR unless the display is
// a path or a socket is handed over; without them it cannot connect and only complains on
// stderr, so the driver is not tried.
bool wayland_can_connect()
{
    const std::string runtimeDir = environment("XDG_RUNTIME_DIR");
    const std::string display = environment("WAYLAND_DISPLAY");
    return !environment("WAYLAND_SOCKET").empty() || (!runtimeDir.empty() && runtimeDir[0] == '/') ||
           (!display.empty() && display[0] == '/');
}

std::string no_display_reason()
{
    const std::string x11 = printable_text(environment("DISPLAY"), 200);
    const std::string wayland = printable_text(environment("WAYLAND_DISPLAY"), 200);
    if (x11.empty() && wayland.empty()) {
        return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    }
    if (wayland.empty()) {
        return "could not open the display DISPLAY=" + x11;
    }
    if (x11.empty()) {
        return "could not connect to the Wayland display WAYLAND_DISPLAY=" + wayland;
    }
    return "could not open the display DISPLAY=" + x11 + " nor WAYLAND_DISPLAY=" + wayland;
}

constexpr const char* wayOut = "; --headless runs without one";
} // namespace

bool sdl_video_start(bool headless, std::string& error)
{
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("Could not start SDL: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    // A driver the user named is the only one tried, as SDL does.
    const std::string chosen = environment("SDL_VIDEODRIVER");
    if (!chosen.empty()) {
        const std::string shown = printable_text(chosen, 200);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "cannot open a window: the video driver SDL_VIDEODRIVER=" + shown + " did not start (" +
                    SDL_GetError() + ")";
            return false;
        }
        if (shows_no_window(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = "cannot open a window: the video driver SDL_VIDEODRIVER=" + shown + " shows none" + wayOut;
            return false;
        }
        return true;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (shows_no_window(driver) || (driver == "wayland" && !wayland_can_connect())) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
    }
    error = "cannot open a window: " + no_display_reason() + wayOut;
    return false;
}

} // namespace vornisk
