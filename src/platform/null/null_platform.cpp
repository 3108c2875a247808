// A platform without SDL.
#include "platform/null/null_platform.hpp"

#include <algorithm>

#include "core/runtime.hpp"
#include "art/art.hpp"

namespace vornisk {

// Stands in for a whole platform in memory. The display and input keep plain values, drawing
// becomes a list of DrawCall records, canvases are only sizes under an id, and files live in two
// maps, one of contents and one of refusals. install() hands the addresses of these parts to the
// game, and run_frame() then moves the clock, takes in the waiting input, runs the game and clears
// the input that lasts one frame. Drawing methods pass through record(), which stamps the current
// drawing state on the call.
void NullDisplay::set_window_size(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void NullDisplay::set_window_position(int x, int y)
{
    windowX = x;
    windowY = y;
}

void NullDisplay::set_gui_size(int width, int height)
{
    guiWidth = width;
    guiHeight = height;
}

// A slot out of range gives a default sample. The check comes before the cast, which would turn a
// negative slot into a huge index.
PointerSample NullInput::pointer(int slot) const
{
    if (slot < 0 || slot >= pointerSlots) {
        return {};
    }
    return pointers[static_cast<std::size_t>(slot)];
}

void NullInput::prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes)
{
    // Counts the prompts that go from closed to open; opening again over an open prompt replaces
    // nothing in the count.
    if (!promptLine.is_open()) {
        ++promptsOpened;
    }
    promptLine.open(title, preset, maxBytes);
}

// Both edges wait for the same frame. After it starts, the key counts as pressed but no longer as
// held.
void NullInput::tap_key(int code, int modifiers)
{
    keyboard.press(code, modifiers);
    keyboard.release(code, modifiers);
}

// Clears what lasts a single frame. Pointer samples stay as they are, so a pointer that is down
// remains down until it is changed.
void NullInput::end_frame()
{
    rightPressed = false;
    wheelTurns = {};
    typed.clear();
}

// Calls are counted even while nothing is recorded. The state is copied into the call, so later
// changes of blend, alignment or target leave earlier records alone.
void NullDraw::record(DrawCall call)
{
    ++callCount;
    if (recording) {
        call.halign = halign;
        call.valign = valign;
        call.blend = blend;
        call.alphaTest = alphaTest;
        call.target = target;
        calls.push_back(std::move(call));
    }
}

void NullDraw::clear(Color color, double alpha)
{
    // Kept apart from the records, so the last clear colour is known even with recording off.
    lastClear = color;
    DrawCall call;
    call.kind = DrawCall::Kind::clear;
    call.color = color;
    call.alpha = alpha;
    record(std::move(call));
}

void NullDraw::fill_rect(double x, double y, double width, double height, Color color, double alpha)
{
    DrawCall call;
    call.kind = DrawCall::Kind::fillRect;
    call.x = x;
    call.y = y;
    call.width = width;
    call.height = height;
    call.color = color;
    call.alpha = alpha;
    record(std::move(call));
}

void NullDraw::picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                       Color color, double alpha)
{
    DrawCall call;
    call.kind = DrawCall::Kind::picture;
    call.sprite = sprite;
    call.frame = frame;
    call.x = x;
    call.y = y;
    call.xScale = xScale;
    call.yScale = yScale;
    call.angle = angle;
    call.color = color;
    call.alpha = alpha;
    record(std::move(call));
}

void NullDraw::picture_part(Sprite sprite, int frame, double left, double top, double width, double height,
                            double x, double y, double xScale, double yScale, Color color, double alpha)
{
    DrawCall call;
    call.kind = DrawCall::Kind::picturePart;
    call.sprite = sprite;
    call.frame = frame;
    // partX, partY, width and height describe the piece within the picture; x and y are where it
    // is drawn.
    call.partX = left;
    call.partY = top;
    call.width = width;
    call.height = height;
    call.x = x;
    call.y = y;
    call.xScale = xScale;
    call.yScale = yScale;
    call.color = color;
    call.alpha = alpha;
    record(std::move(call));
}

// Makes no record of its own; the alignment shows up in the calls recorded after it.
void NullDraw::set_text_align(HAlign horizontal, VAlign vertical)
{
    halign = horizontal;
    valign = vertical;
}

void NullDraw::text(Font font, double x, double y, std::string_view text, double xScale, double yScale,
                    double angle, Color color, double alpha)
{
    DrawCall call;
    call.kind = DrawCall::Kind::text;
    call.font = font;
    // The record needs its own copy, as the viewed characters may be gone once the call returns.
    call.text = std::string(text);
    call.x = x;
    call.y = y;
    call.xScale = xScale;
    call.yScale = yScale;
    call.angle = angle;
    call.color = color;
    call.alpha = alpha;
    record(std::move(call));
}

// An estimate without glyph data: each character is 0.55 of the font size wide, and each line as
// high as the size. At size 20, "ab\ncde" has a longest line of 3 and two lines, giving 33 by 40.
// Empty text is 0 wide and one line high.
TextSize NullDraw::measure_text(Font font, std::string_view text)
{
    const double size = font_info(font).size;
    std::size_t lines = 1;
    std::size_t longest = 0;
    std::size_t current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;
        }
        longest = std::max(longest, current);
    }
    return TextSize{0.55 * size * static_cast<double>(longest), size * static_cast<double>(lines)};
}

void NullDraw::set_blend(Blend mode)
{
    // Set before record(), which copies the current mode, so the record of the change carries the
    // new one.
    blend = mode;
    DrawCall call;
    call.kind = DrawCall::Kind::blend;
    record(std::move(call));
}

void NullDraw::set_alpha_test(bool on)
{
    // As with the blend mode, the new state must be in place before record() copies it.
    alphaTest = on;
    DrawCall call;
    call.kind = DrawCall::Kind::alphaTest;
    record(std::move(call));
}

CanvasId NullDraw::canvas_create(int width, int height)
{
    if (refuseCanvases || width <= 0 || height <= 0) {
        return noCanvas;
    }
    // Ids only count up and a freed one is not handed out again, so an old id can't come to mean a
    // newer canvas.
    const CanvasId id = nextCanvas_++;
    canvases_[id] = CanvasRecord{width, height};
    return id;
}

bool NullDraw::canvas_exists(CanvasId canvas) const
{
    return canvases_.contains(canvas);
}

int NullDraw::canvas_width(CanvasId canvas) const
{
    const auto it = canvases_.find(canvas);
    return it == canvases_.end() ? 0 : it->second.width;
}

int NullDraw::canvas_height(CanvasId canvas) const
{
    const auto it = canvases_.find(canvas);
    return it == canvases_.end() ? 0 : it->second.height;
}

// The id stays the same. An unknown canvas or a size of 0 or less gives false and leaves the old
// size.
bool NullDraw::canvas_resize(CanvasId canvas, int width, int height)
{
    const auto it = canvases_.find(canvas);
    if (it == canvases_.end() || width <= 0 || height <= 0) {
        return false;
    }
    it->second = CanvasRecord{width, height};
    return true;
}

void NullDraw::canvas_free(CanvasId canvas)
{
    canvases_.erase(canvas);
    // Otherwise later records would name a target that no longer exists.
    if (target == canvas) {
        target = noCanvas;
    }
}

void NullDraw::set_target(CanvasId canvas)
{
    // An unknown canvas selects noCanvas. The target changes before record(), so the call's
    // `canvas` and its stamped `target` agree.
    target = canvas_exists(canvas) ? canvas : noCanvas;
    DrawCall call;
    call.kind = DrawCall::Kind::target;
    call.canvas = target;
    record(std::move(call));
}

void NullDraw::canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha)
{
    // An unknown canvas leaves no record and doesn't raise callCount.
    if (!canvas_exists(canvas)) {
        return;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::canvasDraw;
    call.canvas = canvas;
    call.x = x;
    call.y = y;
    call.xScale = xScale;
    call.yScale = yScale;
    call.alpha = alpha;
    record(std::move(call));
}

// Forgets every canvas at once. Old ids then have size 0 and draw nothing, and since the id
// counter goes on, canvases made afterwards get new ids.
void NullDraw::lose_canvases()
{
    canvases_.clear();
    target = noCanvas;
}

// Gives copies in the order of the calls; the list itself is kept.
std::vector<DrawCall> NullDraw::recorded(DrawCall::Kind kind) const
{
    std::vector<DrawCall> out;
    for (const DrawCall& call : calls) {
        if (call.kind == kind) {
            out.push_back(call);
        }
    }
    return out;
}

FileRead MemoryFiles::load(const std::string& name, std::size_t maxBytes) const
{
    FileRead file;
    // A refusal goes before the content, so a name found in both maps can't be read.
    if (const auto status = refused.find(name); status != refused.end()) {
        file.status = status->second;
        file.reason = "refused";
        return file;
    }
    const auto found = content.find(name);
    if (found == content.end()) {
        return file;
    }
    // The bound itself still fits: with maxBytes 10, a file of 10 bytes loads and one of 11 is too
    // large and returns no content.
    if (found->second.size() > maxBytes) {
        file.status = ReadStatus::tooLarge;
        file.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return file;
    }
    file.status = ReadStatus::ok;
    file.content = found->second;
    return file;
}

FileRead MemoryFiles::load_chunks(const std::string& name, std::size_t maxBytes,
                                  const std::function<bool(std::string_view)>& chunk) const
{
    // The size is checked for the whole file before the first piece is handed out. A failed load
    // has no content, so `chunk` is then not called.
    FileRead file = load(name, maxBytes);
    // Small pieces, so that readers meet values split across two of them.
    constexpr std::size_t piece = 7;
    const std::string_view text = file.content;
    // 16 bytes arrive as 7, 7 and 2. A `chunk` that returns false ends the loop, but the status
    // stays that of the load.
    for (std::size_t at = 0; at < text.size() && chunk(text.substr(at, piece)); at += piece) {
    }
    // Cleared only after the loop, because `text` and the pieces are views into it; a reader must
    // not keep them.
    file.content.clear();
    return file;
}

bool MemoryFiles::replace(const std::string& name, const std::string& text)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    // A successful write makes a refused file readable again.
    refused.erase(name);
    content[name] = text;
    ++writes;
    return true;
}

bool MemoryFiles::remove(const std::string& name)
{
    // Added rather than joined with ||, so both maps are cleared of the name even when the first
    // erase finds it.
    return content.erase(name) + refused.erase(name) > 0;
}

// A refused file still exists, although load() won't give its content.
bool MemoryFiles::exists(const std::string& name) const
{
    return content.contains(name) || refused.contains(name);
}

// Tries name.bad, then name.bad2 up to name.bad99, and takes the first that is in neither map.
// Returns the new name, or an empty one with `reason` set; on success `reason` is left alone.
std::string MemoryFiles::keep_aside(const std::string& name, std::string& reason)
{
    if (!exists(name)) {
        reason = "no such file";
        return {};
    }
    for (int n = 1; n <= 99; ++n) {
        const std::string aside = name + ".bad" + (n > 1 ? std::to_string(n) : "");
        if (!exists(aside)) {
            if (const auto found = content.find(name); found != content.end()) {
                content[aside] = found->second;
                content.erase(name);
            } else {
                // The name exists but has no content, so it must be in `refused`. Its refusal
                // moves along, and the file set aside can't be read either.
                refused[aside] = refused[name];
                refused.erase(name);
            }
            return aside;
        }
    }
    reason = "no free name";
    return {};
}

// The game gets pointers to this object's members, so it must stay alive and in place while it is
// installed.
void NullPlatform::install()
{
    platform_install(Platform{&display, &input, &draw, &audio, &vibration, &files, &clock});
}

// The clock moves first, so the game sees the new time in its frame. While a prompt is open the
// game doesn't run, yet time passes and the one-frame input is still used up.
void NullPlatform::run_frame()
{
    clock.nowUs += clock.frameDeltaUs;
    input.begin_frame();
    if (!input.promptLine.is_open()) {
        runtime().run_frame();
    }
    input.end_frame();
    // A pause set before the call is seen by this one frame and ends with it.
    display.isPaused = false;
}

void NullPlatform::run_frames(int count)
{
    for (int i = 0; i < count; ++i) {
        run_frame();
    }
}

} // namespace vornisk
