// The page around the game in a web build: what the SDL backend and the app ask of it. The
// functions are defined only in the web build; elsewhere inWebPage is false and nothing calls
// them.
#pragma once

#include <functional>
#include <string>

#include "core/build_kind.hpp"

namespace vornisk {

// A touch screen is the page's main pointer (navigator.maxTouchPoints > 0 and a coarse
// pointer): the page then plays as a phone does.
bool web_touch_device();
// The canvas's size in CSS pixels, as the page lays it out.
void web_canvas_css_size(int& width, int& height);
// A file of the data directory changed: the directory is copied to the browser's storage.
void web_storage_changed();

// What the page's frame loop runs; each call is one frame.
struct WebFrame {
    bool running = true;
    bool presented = false;
};
struct WebRun {
    std::function<WebFrame()> frame;
    // The page was hidden or is being left: one paused frame runs at once (the game saves in
    // it), since a hidden page gets no more frames and may be closed without one.
    std::function<void()> hidden;
    // The browser's back button, while the page holds an entry for it.
    std::function<void()> back;
    // Whether the back button now stays on the page (a game or a sub-menu is open).
    std::function<bool()> back_stays;
    // The state dump of the current frame (vorniskDump).
    std::function<std::string()> dump;
    // After the last frame: saves land, then the storage is synced.
    std::function<void()> ended;
};

// Hands the frames to the browser (one per display refresh) and returns: the page runs on
// after main() ends.
void web_run(WebRun run);

} // namespace vornisk
