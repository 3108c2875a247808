// The platform floor, over art and core.
// The platform interface: one small interface per facility. Game code reaches the
// installed backend through platform(); only platform/ knows SDL and OpenAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/color.hpp"
#include "core/keys.hpp"
#include "core/profile_kind.hpp"
#include "platform/draw.hpp"
#include "platform/prompt_line.hpp"

namespace vornisk {

class Display {
public:
    virtual ~Display() = default;
    virtual OsKind os_kind() const = 0;
    virtual DeviceKind device_kind() const = 0;
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    // Horizontal dots per inch of the display.
    virtual double display_dpi() const = 0;
    virtual int window_width() const = 0;
    virtual int window_height() const = 0;
    virtual void set_window_size(int width, int height) = 0;
    virtual int window_x() const = 0;
    virtual int window_y() const = 0;
    virtual void set_window_position(int x, int y) = 0;
    // The overlay (GUI space) size; the game keeps it at one unit per window pixel.
    virtual int gui_width() const = 0;
    virtual int gui_height() const = 0;
    virtual void set_gui_size(int width, int height) = 0;
    // True in a frame in which the application was paused (phones, a page hidden or left).
    virtual bool paused() const = 0;
    // Whether a pause may be the run's end, with no frame after it (as on phones): the game
    // then saves at the pause. A web page may be closed while hidden.
    virtual bool pause_may_end_run() const { return false; }
    // Phones may report a double tap as a right-button press; the game switches it off.
    virtual void set_double_tap_as_right_button(bool on) = 0;
    // The game draws straight into the window; some backends keep a full-window target.
    virtual void set_full_window_target(bool on) = 0;
    // True once the user closed the window or the system asked the application to end.
    virtual bool quit_requested() const = 0;
    // What this frame drew changes by itself in `seconds` (a timer on screen): a window left
    // still wakes for it. Backends that draw every frame ignore it.
    virtual void redraw_due_in(double seconds) { (void)seconds; }
};

inline constexpr int pointerSlots = 5;

struct PointerSample {
    bool down = false;
    double guiX = 0;
    double guiY = 0;
    double rawX = 0;
    double rawY = 0;
};

// One change of a key's state. A held key repeats at the system's rate; a repeat is no
// new press.
enum class KeyEdge : std::uint8_t { down, repeat, up };
struct KeyEvent {
    int key = 0;
    // Shift, Ctrl and Alt held with it (keyModShift...).
    int modifiers = 0;
    KeyEdge edge = KeyEdge::down;
    // A consumer took the press (consume_key); the others leave it alone.
    bool consumed = false;
    KeyChord chord() const { return {key, modifiers}; }
};

// Wheel turns of one frame, each direction counted apart: turns both ways in one frame are
// not the same as no turn at all to a consumer that must tell them apart.
struct WheelTurns {
    int up = 0;
    int down = 0;
};

// Input sampled by the backend once per frame, before the frame's objects run.
class Input {
public:
    virtual ~Input() = default;
    virtual PointerSample pointer(int slot) const = 0;
    // The right mouse button went down in this frame.
    virtual bool right_pressed() const = 0;
    // The wheel turns of this frame.
    virtual WheelTurns wheel() const = 0;
    // The key went down in this frame and nobody consumed the press yet.
    virtual bool key_pressed(int code) const = 0;
    // Consumes the key's presses and repeats of this frame.
    virtual void consume_key(int code) = 0;
    // This frame's key events in the order they happened: presses, repeats, releases. A
    // press and its release between two frames both come in the same frame.
    virtual std::span<const KeyEvent> key_events() const = 0;
    // The key is down at this frame's start.
    virtual bool key_held(int code) const = 0;
    // Shift, Ctrl and Alt held at this frame's start.
    virtual int key_modifiers() const = 0;
    // Text entry runs only while a prompt is open.
    virtual void text_input_start() = 0;
    virtual void text_input_stop() = 0;
    // Text typed in this frame (UTF-8).
    virtual std::string text_typed() const = 0;
    virtual std::string clipboard() const = 0;
    virtual void set_clipboard(const std::string& text) = 0;

    // A modal one-line text prompt. While it is open the application holds the game (no
    // frame of it runs; its last frame stays shown with the prompt over it) and the keyboard
    // edits the line: typing and pasting add to it, Return accepts it, Escape cancels with an
    // empty answer. The answer reaches the game through prompt_answer(). The line takes at
    // most maxBytes; a longer text is refused whole (PromptLine says how).
    virtual void prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes) = 0;
    virtual const PromptLine& prompt() const = 0;
    // The answer of a prompt that has closed, once; nothing while none is waiting.
    virtual std::optional<std::string> prompt_answer() = 0;
};

using SoundHandle = std::int64_t;
inline constexpr SoundHandle noSound = -1;

class Audio {
public:
    virtual ~Audio() = default;
    // Starts sound `id` once at `gain`, with a pitch factor when one is given.
    virtual SoundHandle play(int id, double gain, std::optional<double> pitch) = 0;
};

class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void vibrate(int first, int second) = 0;
};

// What became of reading a file.
enum class ReadStatus {
    ok,
    missing,     // no such file
    unopenable,  // there is an entry, but it could not be opened (permission, a dangling link)
    notRegular,  // a directory, a FIFO, a device
    tooLarge,    // larger than the reader's limit
    failed,      // opened, but reading it failed
};

struct FileRead {
    ReadStatus status = ReadStatus::missing;
    std::string content;
    // Why it was not read, in a few words (with the system's reason where it gave one).
    std::string reason;
    bool ok() const { return status == ReadStatus::ok; }
};

// Whole files in the data directory. Names are plain file names, never paths.
class Files {
public:
    virtual ~Files() = default;
    // The whole file when it is a regular file of at most maxBytes.
    virtual FileRead load(const std::string& name, std::size_t maxBytes) const = 0;
    // Hands the file to `chunk` piece by piece until its end or until `chunk` returns false;
    // refuses (without calling `chunk`) what load would refuse. `content` stays empty.
    virtual FileRead load_chunks(const std::string& name, std::size_t maxBytes,
                                 const std::function<bool(std::string_view)>& chunk) const = 0;
    // Crash-safe replace: a new temporary file in the same directory, flushed, synced, renamed.
    // A failure leaves the old file whole and logs one line with the reason. A link is written
    // through: the file it leads to is replaced so, in its own directory.
    virtual bool replace(const std::string& name, const std::string& content) = 0;
    // The same replace, made later where the backend has a writer thread: it returns once
    // `content` (which makes the file's bytes, on that thread, from what it holds) is handed
    // over, false only for a name it refuses at once; a failure logs the same line later.
    // Every other call on the name sees the file as the last write left it, and a content
    // handed over while an older one still waits takes its place.
    virtual bool replace_in_background(const std::string& name, std::function<std::string()> content)
    {
        return replace(name, content());
    }
    // Returns once every write handed to replace_in_background has ended.
    virtual void finish_writes() {}
    // Removes the file, and any write of it still waiting: no older save comes back after it.
    virtual bool remove(const std::string& name) = 0;
    // True when there is an entry of that name, whatever it is.
    virtual bool exists(const std::string& name) const = 0;
    // Moves the file aside to "NAME.bad" (or "NAME.bad2", ... when taken), never over another
    // file; the new name, or empty with `reason` set when it could not be moved.
    virtual std::string keep_aside(const std::string& name, std::string& reason) = 0;
    virtual std::string data_dir() const = 0;

    // The whole file, or nothing for any refusal; for tests and tools.
    std::optional<std::string> read(const std::string& name) const
    {
        FileRead file = load(name, std::size_t{64} << 20);
        return file.ok() ? std::optional<std::string>(std::move(file.content)) : std::nullopt;
    }
};

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since some fixed moment; for measuring work.
    virtual std::int64_t now_us() const = 0;
    // Microseconds between the start of the previous frame and the start of this one.
    virtual std::int64_t frame_delta_us() const = 0;
};

struct Platform {
    Display* display = nullptr;
    Input* input = nullptr;
    Draw* draw = nullptr;
    Audio* audio = nullptr;
    Vibration* vibration = nullptr;
    Files* files = nullptr;
    Clock* clock = nullptr;
};

// The installed backend. Installing nullptr-free facilities is the backend's job.
Platform& platform();
void platform_install(const Platform& backend);

// A file name is safe when it names a file directly inside the data directory.
bool file_name_is_plain(const std::string& name);

} // namespace vornisk
