// PNG files in a web build: none (the page writes no screenshots, icons or art sheets, and
// has no SDL_image).
#include "platform/sdl/sdl_png.hpp"

namespace vornisk {

bool save_png(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error)
{
    (void)width;
    (void)height;
    (void)rgba;
    error = "PNG files are not available here (web build): " + path + " not written";
    return false;
}

} // namespace vornisk
