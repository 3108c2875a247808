// The web build's frame loop: one frame per display refresh (requestAnimationFrame), the
// figures of the page's frames, and the calls the page makes into the game.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_page.hpp"

// The page's side, in web_library.js.
extern "C" {
int vornisk_js_touch_device();
void vornisk_js_storage_changed();
void vornisk_js_started();
void vornisk_js_ready();
void vornisk_js_back_stays(int stays);
void vornisk_js_ended();
}

namespace vornisk {

namespace {
// Frames whose callback times vorniskFrames() reports.
constexpr std::size_t workFrames = 240;

// The one state shared by the browser's frame callback and the functions the page calls.
struct PageLoop {
    WebRun run;
    long frames = 0;
    double firstPresentMs = -1;
    std::array<double, workFrames> work{};
    // Counts up without wrapping; the slot is this modulo workFrames, so it also tells how many
    // slots are filled.
    std::size_t workNext = 0;
    bool ended = false;
    // -1 equals neither answer, so the first comparison always tells the page.
    int backStays = -1;
    // Backs the pointers of both vornisk_web_dump() and vornisk_web_frames(): a call to either one
    // invalidates the string the other returned.
    std::string text;
};

PageLoop& page_loop()
{
    static PageLoop loop;
    return loop;
}

void end_run(PageLoop& loop)
{
    // Set first, so that a page call arriving from here on finds the run over and does nothing.
    loop.ended = true;
    emscripten_cancel_main_loop();
    if (loop.run.ended) {
        loop.run.ended();
    }
    vornisk_js_ended();
}

void tell_back_stays(PageLoop& loop)
{
    // Without a callback the answer is 0. The page is told only of changes, not on every frame.
    const int stays = loop.run.back_stays && loop.run.back_stays() ? 1 : 0;
    if (stays != loop.backStays) {
        loop.backStays = stays;
        vornisk_js_back_stays(stays);
    }
}

void one_frame()
{
    PageLoop& loop = page_loop();
    if (loop.ended) {
        return;
    }
    const double start = emscripten_get_now();
    // Called unchecked: web_run() must have been given a frame function.
    const WebFrame frame = loop.run.frame();
    const double end = emscripten_get_now();
    ++loop.frames;
    loop.work[loop.workNext % workFrames] = end - start;
    ++loop.workNext;
    if (frame.presented && loop.firstPresentMs < 0) {
        loop.firstPresentMs = end;
        vornisk_js_ready();
    }
    // The last frame is already counted and timed here.
    if (!frame.running) {
        end_run(loop);
        return;
    }
    tell_back_stays(loop);
}
} // namespace

bool web_touch_device()
{
    return vornisk_js_touch_device() != 0;
}

void web_canvas_css_size(int& width, int& height)
{
    double w = 0;
    double h = 0;
    // On failure, or below one pixel, width and height keep the caller's values; the truncation
    // below therefore never gives 0.
    if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 && h >= 1) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

void web_storage_changed()
{
    vornisk_js_storage_changed();
}

void web_run(WebRun run)
{
    // Stored before the loop is set, since one_frame() reads it from there.
    page_loop().run = std::move(run);
    vornisk_js_started();
    // 0 frames per second: the browser's own refresh; false: main() returns at once.
    emscripten_set_main_loop(one_frame, 0, false);
}

} // namespace vornisk

using vornisk::page_loop;

// Called from the page (web_pre.js); the strings live until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vornisk_web_dump()
{
    auto& loop = page_loop();
    loop.text = loop.run.dump ? loop.run.dump() : std::string("{}");
    return loop.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vornisk_web_frames()
{
    auto& loop = page_loop();
    loop.text = "{\"frames\":" + std::to_string(loop.frames) + ",\"firstPresentMs\":";
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", loop.firstPresentMs);
    // A negative time means no frame has been presented yet.
    loop.text += loop.firstPresentMs < 0 ? std::string("null") : std::string(number);
    loop.text += ",\"work\":[";
    const std::size_t count = std::min(loop.workNext, vornisk::workFrames);
    for (std::size_t i = 0; i < count; ++i) {
        // Oldest first. With workNext 250 and count 240, i = 0 reads slot 10 and i = 239 reads
        // slot 249 % 240 = 9, the newest.
        const double ms = loop.work[(loop.workNext - count + i) % vornisk::workFrames];
        std::snprintf(number, sizeof number, "%s%.3f", i == 0 ? "" : ",", ms);
        loop.text += number;
    }
    loop.text += "]}";
    return loop.text.c_str();
}

EMSCRIPTEN_KEEPALIVE void vornisk_web_page_hidden()
{
    auto& loop = page_loop();
    // Once the run has ended, or before web_run() has filled it, this does nothing.
    if (!loop.ended && loop.run.hidden) {
        loop.run.hidden();
    }
}

EMSCRIPTEN_KEEPALIVE void vornisk_web_back()
{
    auto& loop = page_loop();
    if (!loop.ended && loop.run.back) {
        loop.run.back();
    }
}
}
