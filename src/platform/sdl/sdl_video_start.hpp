// Starting SDL's video for a run: a real display in a window, the offscreen driver headless.
#pragma once

#include <string>

namespace vornisk {

// Starts SDL's video subsystem. Headless: the offscreen driver. Else the first of SDL's
// drivers that shows a window on a display; false, with one line that names the display it
// could not open, when none does (SDL would fall back to a driver that shows nothing).
bool sdl_video_start(bool headless, std::string& error);

} // namespace vornisk
