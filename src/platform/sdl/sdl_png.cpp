// Writing RGBA pixels as a PNG file.
#include "platform/sdl/sdl_png.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace vornisk {

bool save_png(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error)
{
    // SDL only reads the pixels: the surface borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool ok = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        error = SDL_GetError();
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    return ok;
}

} // namespace vornisk
