// The bare SDL programs the backend is measured against, and the steps they share with it:
// SDL started with the backend's hints, a window and renderer with its flags, closing them.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vornisk {

// Opens SDL (headless: the offscreen driver), a window and the renderer, clears and shows
// one frame, and closes everything again. False with a message when a step fails.
// `textured`: what any SDL game drawing pictures through a frame texture does at least as
// well: one atlas-sized texture (2048 x 2048, uploaded in part), the frame drawn into a
// window-sized target texture and copied to the screen.
bool sdl_bare_first_frame(bool headless, int width, int height, std::string& error, bool textured = false);

// SDL started with the backend's hints (headless: the offscreen driver); false with a message.
bool sdl_bare_start(bool headless, std::string& error);
// A window (hidden when headless) and an accelerated renderer with render targets (and vsync
// in a window), as the backend asks for; false with a message, leaving what was made.
bool sdl_bare_window(bool headless, int width, int height, const char* title, SDL_Window*& window,
                     SDL_Renderer*& renderer, std::string& error);
// Destroys each one that is there, texture first, and leaves it null.
void sdl_close_window(SDL_Texture*& texture, SDL_Renderer*& renderer, SDL_Window*& window);

} // namespace vornisk
