// Writing RGBA pixels as a PNG file, through SDL_image.
#pragma once

#include <cstdint>
#include <string>

namespace vornisk {

// Straight-alpha RGBA bytes, row by row from the top; false with the reason when the file
// cannot be written.
bool save_png(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error);

} // namespace vornisk
