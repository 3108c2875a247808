// The SDL2 backend: window, events, renderer and clock; in headless mode the same backend
// on SDL's offscreen video driver, with a virtual clock and input set by a script.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk_files.hpp"
#include "platform/keyboard_state.hpp"
#include "platform/log_file.hpp"
#include "platform/platform.hpp"
#include "platform/recorder.hpp"
#include "platform/sdl/openal_audio.hpp"
#include "platform/sdl/pointer_queue.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/web/web_page.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace vornisk {

struct SdlOptions {
    bool headless = false;
    // The window size to start with (0: the display's, clamped by start-up). In headless
    // mode it is also the size of the simulated display.
    int windowWidth = 0;
    int windowHeight = 0;
    // A simulated profile (--profile): the OS and device kinds the game is told.
    bool simulateProfile = false;
    OsKind os = OsKind::gnuLinux;
    DeviceKind device = DeviceKind::other;
    // Empty: the per-user directory SDL gives.
    std::string dataDir;
    // Show every frame, also one that is the same as the last (for measuring a bare present
    // against the game's); by default such a frame is not presented again.
    bool presentEveryFrame = false;
};

// The per-user data directory of the system (made when missing), or "." when it has none.
std::string sdl_user_data_dir();

class SdlBackend final : public Display, public Input, public Draw, public Clock {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens SDL, the window and the renderer; false with a message when that fails.
    bool open(const SdlOptions& options, std::string& error);
    void close();
    Platform facilities();

    // Frame boundaries: events are taken in at the start, the frame is shown at the end. A
    // frame that draws what the last one drew is neither drawn nor presented again (unless
    // the window asks to be shown again): the window keeps showing it.
    void begin_frame();
    void end_frame();
    // Whether the last frame was drawn, and whether it was presented.
    bool frame_drawn() const { return frameDrawn_; }
    bool frame_presented() const { return framePresented_; }
    // Whether frames are drawn into the frame target yet: the first ones, of clears alone, go
    // straight to the window.
    bool frame_target_made() const { return frameTarget_ != nullptr; }
    void set_present_every_frame(bool on) { options_.presentEveryFrame = on; }
    // In a window, after a frame that was not presented (so no present waited for the
    // display): waits for input or for the display's next refresh, whichever comes first.
    // The next frame's time is the real time that passed.
    void wait_for_next_frame();
    // Waits until the driver has drawn everything it was handed (reading one pixel back), so
    // that a benchmark's frame time holds the frame's whole drawing.
    void wait_until_drawn();

    // The last frame drawn (headless) or the frame being drawn (window), as RGBA bytes.
    struct FramePixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        Color at(int x, int y) const
        {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) * 4;
            return Color{rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };
    bool read_frame(FramePixels& frame, std::string& error);
    // The same frame as a PNG file.
    bool save_screenshot(const std::string& path, std::string& error);

    // Scripted input for headless runs; each takes effect in the next frame.
    void script_pointer(int slot, bool down, double x, double y);
    void script_right(double x, double y);
    void script_wheel(int turns);
    // A key pressed and let go (tap), pressed and held (down), or let go (up); the chord's
    // modifiers come with the press besides those held.
    enum class ScriptKeyEdge : std::uint8_t { tap, down, up };
    void script_key(int code, int modifiers = 0, ScriptKeyEdge edge = ScriptKeyEdge::tap);
    void script_text(const std::string& text);
    void script_resize(int width, int height);
    void script_pause();
    void script_quit();
    // The page was hidden or is being left: the next frame is paused (the game saves then).
    void page_hidden() { pending_.paused = true; }

    void set_frame_duration_us(std::int64_t us) { virtualFrameUs_ = us; }

    RecordingAudio& audio() { return audio_; }
    RecordingVibration& vibration() { return vibration_; }
    bool headless() const { return options_.headless; }
    const std::string& renderer_name() const { return rendererName_; }

    // Display
    OsKind os_kind() const override { return os_; }
    DeviceKind device_kind() const override { return device_; }
    int display_width() const override;
    int display_height() const override;
    double display_dpi() const override;
    int window_width() const override;
    int window_height() const override;
    void set_window_size(int width, int height) override;
    int window_x() const override;
    int window_y() const override;
    void set_window_position(int x, int y) override;
    int gui_width() const override { return guiWidth_; }
    int gui_height() const override { return guiHeight_; }
    void set_gui_size(int width, int height) override;
    bool paused() const override { return current_.paused; }
    bool pause_may_end_run() const override { return inWebPage; }
    void set_double_tap_as_right_button(bool on) override { doubleTapAsRight_ = on; }
    void set_full_window_target(bool on) override { fullWindowTarget_ = on; }
    bool quit_requested() const override { return quitRequested_; }
    void redraw_due_in(double seconds) override;

    // Input
    PointerSample pointer(int slot) const override;
    bool right_pressed() const override { return current_.rightPressed; }
    WheelTurns wheel() const override { return current_.wheel; }
    bool key_pressed(int code) const override { return keyboard_.pressed(code); }
    void consume_key(int code) override { keyboard_.consume(code); }
    std::span<const KeyEvent> key_events() const override { return keyboard_.events(); }
    bool key_held(int code) const override { return keyboard_.held(code); }
    int key_modifiers() const override { return keyboard_.modifiers(); }
    void text_input_start() override;
    void text_input_stop() override;
    std::string text_typed() const override { return current_.text; }
    std::string clipboard() const override;
    void set_clipboard(const std::string& text) override;
    void prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes) override;
    const PromptLine& prompt() const override { return prompt_; }
    std::optional<std::string> prompt_answer() override { return prompt_.take_answer(); }

    // While a prompt is open: the game's last frame, as it was when the prompt opened (the
    // background colour where there is none).
    void draw_held_frame(Color background);

    // Draw: the batched renderer does the drawing.
    void clear(Color color, double alpha = 1) override { renderer().clear(color, alpha); }
    void fill_rect(double x, double y, double width, double height, Color color, double alpha) override
    {
        renderer().fill_rect(x, y, width, height, color, alpha);
    }
    void picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                 Color color, double alpha) override
    {
        renderer().picture(sprite, frame, x, y, xScale, yScale, angle, color, alpha);
    }
    void picture_part(Sprite sprite, int frame, double left, double top, double width, double height, double x,
                      double y, double xScale, double yScale, Color color, double alpha) override
    {
        renderer().picture_part(sprite, frame, left, top, width, height, x, y, xScale, yScale, color, alpha);
    }
    void pictures(std::span<const PictureItem> items) override { renderer().pictures(items); }
    PictureRun& picture_run(Sprite sprite, int frame, std::size_t count) override
    {
        return renderer().picture_run(sprite, frame, count);
    }
    HeldLayers& held_layers(int frame, Font font, Color textColor, double textAlpha) override
    {
        return renderer().held_layers(frame, font, textColor, textAlpha);
    }
    void set_text_align(HAlign horizontal, VAlign vertical) override { renderer().set_text_align(horizontal, vertical); }
    void text(Font font, double x, double y, std::string_view text, double xScale, double yScale, double angle,
              Color color, double alpha) override
    {
        renderer().text(font, x, y, text, xScale, yScale, angle, color, alpha);
    }
    void texts(Font font, Color color, std::span<const TextItem> items) override
    {
        renderer().texts(font, color, items);
    }
    TextSize measure_text(Font font, std::string_view text) override { return renderer().measure_text(font, text); }
    void set_blend(Blend blend) override { renderer().set_blend(blend); }
    void set_alpha_test(bool on) override { renderer().set_alpha_test(on); }
    CanvasId canvas_create(int width, int height) override { return renderer().canvas_create(width, height); }
    bool canvas_exists(CanvasId canvas) const override { return renderer_view().canvas_exists(canvas); }
    int canvas_width(CanvasId canvas) const override { return renderer_view().canvas_width(canvas); }
    int canvas_height(CanvasId canvas) const override { return renderer_view().canvas_height(canvas); }
    bool canvas_resize(CanvasId canvas, int width, int height) override
    {
        return renderer().canvas_resize(canvas, width, height);
    }
    void canvas_free(CanvasId canvas) override { renderer().canvas_free(canvas); }
    void set_target(CanvasId canvas) override { renderer().set_target(canvas); }
    void canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha) override
    {
        renderer().canvas_draw(canvas, x, y, xScale, yScale, alpha);
    }
    std::int64_t draw_calls() const override { return renderer_view().draw_calls(); }

    // The renderer itself (atlas memory, blend support); valid while the backend is open.
    SdlRenderer& renderer() { return *drawer_; }
    const SdlRenderer& renderer_view() const { return *drawer_; }
    // As if the graphics driver had reset its render targets, or the whole device: the
    // event is queued and handled at the next frame start, as a real one would be.
    void simulate_targets_reset();
    void simulate_device_reset();

    // Clock
    std::int64_t now_us() const override;
    std::int64_t frame_delta_us() const override { return frameDeltaUs_; }

private:
    // What happens between two frames and is handed to the game at the next frame start.
    struct Edges {
        bool rightPressed = false;
        WheelTurns wheel;
        std::string text;
        bool paused = false;
    };

    // A key or text of a script, handed over in order at the next frame start.
    struct ScriptKeyboard {
        int key = -1;
        int modifiers = 0;
        ScriptKeyEdge edge = ScriptKeyEdge::tap;
        std::string text;
    };

    // The parts of open() after the lock: SDL, the window, the renderer, the sound.
    bool open_sdl(const SdlOptions& options, std::string& error);
    void open_log_file(const std::string& dataDir);
    void handle_event(const SDL_Event& event);
    // A key press or typed text: to the open prompt, else to the game's next frame. False
    // when it opens a prompt (F12), after which the following input waits a frame.
    bool take_keyboard(const ScriptKeyboard& item);
    // SDL key code and modifier state of a key press while the prompt is open.
    void prompt_key(int key, int modifiers);
    void hold_frame();
    void release_held_frame();
    // Hands each slot's next press or release (and its newest position) to the frame.
    void sample_pointers();
    // A left-button release the window never got as an event (the grab went elsewhere).
    void settle_mouse();
    // The frame's size at a frame start; the frame target follows it once it is there.
    void ensure_frame_target();
    // The frame target, made or of the frame's size step.
    void make_frame_target();
    int finger_slot(std::int64_t fingerId, bool allocate);
    // The display the window is on (the first one before there is a window).
    int display_index() const;
    // Pixels per window unit of the mouse's events: above 1 only in a page on a dense screen,
    // where SDL counts the window in CSS pixels and the game in the canvas's own.
    double pointer_scale() const;

    SdlOptions options_;
    OsKind os_ = OsKind::gnuLinux;
    DeviceKind device_ = DeviceKind::other;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Frames are drawn into the top-left part of this texture and copied to the window at the
    // frame end: a screenshot can read the last frame at any time, the window's own surface
    // size never limits a headless picture, and the frame has the alpha channel that clipping
    // through destination alpha needs (a window's surface usually has none). It is made when a
    // frame first draws more than clears (or is read): frames of clears alone go to the window
    // until then, with the same pixels. Without it (a renderer that refuses targets) frames
    // are drawn straight into the window.
    SDL_Texture* frameTarget_ = nullptr;
    // The frame's size (the window's at the frame start) and its texture's, a size step.
    int frameTargetWidth_ = 0;
    int frameTargetHeight_ = 0;
    int frameTextureWidth_ = 0;
    int frameTextureHeight_ = 0;
    std::string rendererName_;
    std::unique_ptr<SdlRenderer> drawer_;
    bool open_ = false;

    std::array<PointerSample, pointerSlots> pointers_{};
    PointerQueue pointerQueue_;
    std::array<std::int64_t, pointerSlots> fingerIds_{};
    // A finger on the glass; its slot stays taken until its release has been shown.
    std::array<bool, pointerSlots> fingerActive_{};
    Edges pending_;
    Edges current_;
    KeyboardState keyboard_;
    std::vector<ScriptKeyboard> scriptKeyboard_;
    PromptLine prompt_;
    SDL_Texture* heldFrame_ = nullptr;
    bool quitRequested_ = false;
    int guiWidth_ = 0;
    int guiHeight_ = 0;
    int headlessWindowX_ = 0;
    int headlessWindowY_ = 0;
    bool doubleTapAsRight_ = true;
    bool fullWindowTarget_ = true;

    std::int64_t framesPresented_ = 0;
    bool frameDrawn_ = true;
    bool framePresented_ = true;
    // The window lost what it showed (exposed, shown again, resized): the next frame is
    // presented whether it changed or not.
    bool presentOwed_ = true;
    // Frames in a row that were the same as the last, and the soonest change this frame
    // announced (redraw_due_in), in seconds from its start; negative: none.
    int unchangedFrames_ = 0;
    double redrawDue_ = -1;

    std::uint64_t lastFrameCounter_ = 0;
    std::int64_t frameDeltaUs_ = 0;
    std::int64_t virtualFrameUs_ = 16'667;

    RecordingAudio audio_;
    // Windowed runs also play what they record; headless runs need no sound card.
    std::unique_ptr<OpenAlAudio> speaker_;
    std::unique_ptr<PairedAudio> pairedAudio_;
    RecordingVibration vibration_;
    std::unique_ptr<DiskFiles> files_;
    std::unique_ptr<LogFile> logFile_;
};

} // namespace vornisk
