// A bare SDL start-up to the first frame shown, with the backend's hints and renderer flags
// and nothing of the game: the baseline the backend's own start-up is measured against.
#pragma once

#include <string>

namespace vornisk {

// Opens SDL (headless: the offscreen driver), a window and the renderer, clears and shows
// one frame, and closes everything again. False with a message when a step fails.
bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error);

} // namespace vornisk
