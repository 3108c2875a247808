// A bare SDL program to its first frame shown: SDL, a window, the renderer, one cleared and
// presented frame, with the backend's hints and flags and nothing of the game. The start-up
// benchmark runs it as a process of its own beside the game.
//
//   bare_first_frame [--headless] [--textured] [WIDTH HEIGHT]
//
// --textured adds what a game drawing pictures through a frame texture cannot leave out: an
// atlas-sized texture, and the frame drawn into a target texture copied to the screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_bare_frame.hpp"

int main(int argc, char** argv)
{
    bool headless = false;
    int width = 1366;
    int height = 768;
    int next = 1;
    bool textured = false;
    for (; next < argc && argv[next][0] == '-'; ++next) {
        if (std::strcmp(argv[next], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[next], "--textured") == 0) {
            textured = true;
        } else {
            std::fprintf(stderr, "bare_first_frame: unknown option %s\n", argv[next]);
            return 2;
        }
    }
    if (next + 1 < argc) {
        width = std::atoi(argv[next]);
        height = std::atoi(argv[next + 1]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "bare_first_frame: bad window size\n");
        return 2;
    }
    std::string error;
    if (!vornisk::sdl_bare_first_frame(headless, width, height, error, textured)) {
        std::fprintf(stderr, "bare_first_frame: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
