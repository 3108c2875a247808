// A platform without SDL: every facility is plain data that tests set and read.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/keyboard_state.hpp"
#include "platform/platform.hpp"
#include "platform/recorder.hpp"

namespace vornisk {

class NullDisplay : public Display {
public:
    OsKind os = OsKind::gnuLinux;
    DeviceKind device = DeviceKind::other;
    int displayWidth = 1920;
    int displayHeight = 1080;
    double dpi = 96;
    int windowWidth = 1366;
    int windowHeight = 768;
    int windowX = 0;
    int windowY = 0;
    int guiWidth = 1366;
    int guiHeight = 768;
    bool isPaused = false;
    bool pauseMayEndRun = false;
    bool doubleTapAsRight = true;
    bool fullWindowTarget = true;
    bool quitAsked = false;

    OsKind os_kind() const override { return os; }
    DeviceKind device_kind() const override { return device; }
    int display_width() const override { return displayWidth; }
    int display_height() const override { return displayHeight; }
    double display_dpi() const override { return dpi; }
    int window_width() const override { return windowWidth; }
    int window_height() const override { return windowHeight; }
    void set_window_size(int width, int height) override;
    int window_x() const override { return windowX; }
    int window_y() const override { return windowY; }
    void set_window_position(int x, int y) override;
    int gui_width() const override { return guiWidth; }
    int gui_height() const override { return guiHeight; }
    void set_gui_size(int width, int height) override;
    bool paused() const override { return isPaused; }
    bool pause_may_end_run() const override { return pauseMayEndRun; }
    void set_double_tap_as_right_button(bool on) override { doubleTapAsRight = on; }
    void set_full_window_target(bool on) override { fullWindowTarget = on; }
    bool quit_requested() const override { return quitAsked; }
};

class NullInput : public Input {
public:
    std::array<PointerSample, pointerSlots> pointers{};
    bool rightPressed = false;
    WheelTurns wheelTurns;
    // Keys pressed or let go here are seen by the next frame.
    KeyboardState keyboard;
    std::string typed;
    std::string clipboardText;
    bool textInputOn = false;

    PointerSample pointer(int slot) const override;
    bool right_pressed() const override { return rightPressed; }
    WheelTurns wheel() const override { return wheelTurns; }
    bool key_pressed(int code) const override { return keyboard.pressed(code); }
    void consume_key(int code) override { keyboard.consume(code); }
    std::span<const KeyEvent> key_events() const override { return keyboard.events(); }
    bool key_held(int code) const override { return keyboard.held(code); }
    int key_modifiers() const override { return keyboard.modifiers(); }
    // A key pressed and let go before the next frame, with these modifiers.
    void tap_key(int code, int modifiers = 0);
    void text_input_start() override { textInputOn = true; }
    void text_input_stop() override { textInputOn = false; }
    std::string text_typed() const override { return typed; }
    std::string clipboard() const override { return clipboardText; }
    void set_clipboard(const std::string& text) override { clipboardText = text; }
    void prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes) override;
    const PromptLine& prompt() const override { return promptLine; }
    std::optional<std::string> prompt_answer() override { return promptLine.take_answer(); }

    // The open prompt, edited by tests as a player would (type, accept, cancel).
    PromptLine promptLine;
    int promptsOpened = 0;

    // The keys pressed and let go since the last frame become this frame's.
    void begin_frame() { keyboard.next_frame(); }
    // Edges last one frame: the frame loop calls this after each frame.
    void end_frame();
};

// One recorded drawing call, with every argument the call took.
struct DrawCall {
    enum class Kind { clear, fillRect, picture, picturePart, text, blend, alphaTest, target, canvasDraw };
    Kind kind = Kind::clear;
    Sprite sprite = Sprite::count;
    int frame = 0;
    Font font = Font::count;
    std::string text;
    double x = 0;
    double y = 0;
    // fill_rect's size, or picture_part's (left, top, width, height) as (partX, partY, width, height).
    double width = 0;
    double height = 0;
    double partX = 0;
    double partY = 0;
    double xScale = 1;
    double yScale = 1;
    double angle = 0;
    Color color;
    double alpha = 1;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    Blend blend = Blend::normal;
    bool alphaTest = false;
    // The target drawn into (noCanvas: the screen); for target and canvasDraw the canvas named.
    CanvasId target = noCanvas;
    CanvasId canvas = noCanvas;
};

// Drawing without pixels: canvases are plain records, text is measured with fixed metrics
// (each character 0.55 of the font's size wide, a line the font's size tall), and while
// `recording` is on every call is kept in `calls`, so tests can check what a routine drew.
class NullDraw : public Draw {
public:
    bool recording = false;
    std::vector<DrawCall> calls;
    // Calls made, whether recorded or not.
    std::int64_t callCount = 0;
    Color lastClear;
    // A canvas that cannot be created (a full video memory), for failure tests.
    bool refuseCanvases = false;

    void clear(Color color, double alpha = 1) override;
    void fill_rect(double x, double y, double width, double height, Color color, double alpha) override;
    void picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                 Color color, double alpha) override;
    void picture_part(Sprite sprite, int frame, double left, double top, double width, double height, double x,
                      double y, double xScale, double yScale, Color color, double alpha) override;
    void set_text_align(HAlign horizontal, VAlign vertical) override;
    void text(Font font, double x, double y, std::string_view text, double xScale, double yScale, double angle,
              Color color, double alpha) override;
    TextSize measure_text(Font font, std::string_view text) override;
    void set_blend(Blend blend) override;
    void set_alpha_test(bool on) override;
    CanvasId canvas_create(int width, int height) override;
    bool canvas_exists(CanvasId canvas) const override;
    int canvas_width(CanvasId canvas) const override;
    int canvas_height(CanvasId canvas) const override;
    bool canvas_resize(CanvasId canvas, int width, int height) override;
    void canvas_free(CanvasId canvas) override;
    void set_target(CanvasId canvas) override;
    void canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha) override;
    std::int64_t draw_calls() const override { return callCount; }

    // Every live canvas is lost, as when a renderer resets its targets.
    void lose_canvases();
    // The calls recorded of one kind, in order.
    std::vector<DrawCall> recorded(DrawCall::Kind kind) const;

    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    Blend blend = Blend::normal;
    bool alphaTest = false;
    CanvasId target = noCanvas;

private:
    struct CanvasRecord {
        int width = 0;
        int height = 0;
    };
    void record(DrawCall call);
    std::map<CanvasId, CanvasRecord> canvases_;
    CanvasId nextCanvas_ = 1;
};

// Files held in memory, keyed by name.
class MemoryFiles : public Files {
public:
    std::map<std::string, std::string> content;
    // Names that read as refused with this status (a file without permission, a directory).
    std::map<std::string, ReadStatus> refused;
    FileRead load(const std::string& name, std::size_t maxBytes) const override;
    FileRead load_chunks(const std::string& name, std::size_t maxBytes,
                         const std::function<bool(std::string_view)>& chunk) const override;
    bool replace(const std::string& name, const std::string& text) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    std::string keep_aside(const std::string& name, std::string& reason) override;
    std::string data_dir() const override { return "(memory)"; }
    int writes = 0;
};

class ManualClock : public Clock {
public:
    std::int64_t nowUs = 0;
    std::int64_t frameDeltaUs = 16'667;
    std::int64_t now_us() const override { return nowUs; }
    std::int64_t frame_delta_us() const override { return frameDeltaUs; }
};

struct NullPlatform {
    NullDisplay display;
    NullInput input;
    NullDraw draw;
    RecordingAudio audio;
    RecordingVibration vibration;
    MemoryFiles files;
    ManualClock clock;

    // Makes this the installed platform.
    void install();
    // Runs one frame of the runtime as the application's loop would: none while a prompt
    // is open, which holds the game.
    void run_frame();
    void run_frames(int count);
};

} // namespace vornisk
