// The bare idle frame: one window-sized canvas copied to the window and presented, with the
// backend's renderer flags and nothing of the game. The baseline an idle game's frame and an
// idle game's whole process are measured against.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vornisk {

class SdlBareCopy {
public:
    SdlBareCopy() = default;
    ~SdlBareCopy() { close(); }
    SdlBareCopy(const SdlBareCopy&) = delete;
    SdlBareCopy& operator=(const SdlBareCopy&) = delete;

    // A window (hidden when headless) and renderer of its own, and a canvas filled once. SDL is
    // started here unless it already runs (then the offscreen driver is whatever it chose).
    // False with a message when a step fails.
    bool open(bool headless, int width, int height, std::string& error);
    // One frame: the canvas copied over the window, then presented.
    void frame();
    // Waits until the driver has drawn the frame (one pixel read back), as
    // SdlBackend::wait_until_drawn() does for the game.
    void wait_until_drawn();
    // Closes the window (and SDL when it was started here).
    void close();

private:
    bool ownsSdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
};

} // namespace vornisk
