// A private X session for the real-window tests: an Xvfb on a display number it picks itself,
// a small window manager (for the close button's WM_DELETE_WINDOW and for resizes), the game
// started in it as a player starts it, the command-line X tools that drive it, and pictures of
// the X screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/color.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace vornisk::test {

// The X screen as RGBA bytes, as the backend gives its own frames.
using ScreenShot = SdlBackend::FramePixels;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

class XSession {
public:
    static constexpr int screenWidth = 1600;
    static constexpr int screenHeight = 1000;

    // Starts Xvfb and the window manager. `noServer` (a tool missing, or no X server can
    // start here: the tests skip) and `failed` (the server runs but the session does not come
    // up: the tests fail) come with `why`.
    enum class Start { running, noServer, failed };
    Start start(const std::filesystem::path& folder, std::string& why);
    void stop();
    ~XSession() { stop(); }

    // A command line run with DISPLAY set, and without the sanitizer preloads meant for the
    // game (the X tools are not built with them).
    CommandResult run(const std::string& command) const;

    // The game, started in its own process with `arguments`; its output goes to game.log.
    bool start_game(const std::vector<std::string>& arguments, std::string& why);
    // The game's window, once it is mapped (0 when it never comes).
    unsigned long game_window() const { return window_; }
    // Waits for the game to end; its exit code, or -1 when it is still running at the end.
    int wait_game(std::chrono::seconds limit);
    std::string game_log() const;
    void kill_game();

    // The game window's place on the screen and size (inside the window manager's frame).
    Rect window_rect() const;
    ScreenShot shot() const;
    // The screen as a PNG under $VORNISK_DESKTOP_SHOTS (when set), for a person to look at.
    void keep_shot(const std::string& name) const;

    // xdotool, on the game window; positions are relative to the window.
    void click(int x, int y, int button) const;
    void press(int x, int y) const;
    void release() const;

private:
    Start start_session(std::string& why);
    std::filesystem::path folder_;
    std::string display_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    pid_t game_ = -1;
    unsigned long window_ = 0;
};

// Polls `condition` every 50 ms until it holds or `limit` has passed.
template <class Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        struct timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
    }
}

// Colours within `tolerance` on every channel.
bool near(Color a, Color b, int tolerance = 6);
// The bounding box of the pixels of `color` inside `area`.
Rect color_box(const ScreenShot& shot, const Rect& area, Color color, int tolerance = 6);
int count_color(const ScreenShot& shot, const Rect& area, Color color, int tolerance = 6);

} // namespace vornisk::test
