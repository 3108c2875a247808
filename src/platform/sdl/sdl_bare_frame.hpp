// A bare SDL start-up to the first frame shown, with the backend's hints and renderer flags
// and nothing of the game: the baseline the backend's own start-up is measured against.
#pragma once

#include <string>

namespace vornisk {

// Opens SDL (headless: the offscreen driver), a window and the renderer, clears and shows
// one frame, and closes everything again. False with a message when a step fails.
// `textured`: what any SDL game drawing pictures through a frame texture does at least as
// well: one atlas-sized texture (2048 x 2048, uploaded in part), the frame drawn into a
// window-sized target texture and copied to the screen.
bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error, bool textured = false);

} // namespace vornisk
