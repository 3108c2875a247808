// The SDL2 backend and its headless mode.
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

#include "core/log.hpp"
#include "platform/asset_dir.hpp"
#include "platform/sdl/audio_library_log.hpp"
#include "platform/sdl/sdl_png.hpp"
#include "platform/sdl/sdl_video_start.hpp"

namespace vornisk {

namespace {
constexpr double desktopFallbackDpi = 96;
// A simulated phone has no display to ask: it gets a phone's baseline density.
constexpr double phoneFallbackDpi = 160;

constexpr std::array<int, 4> trackedKeys = {keyBack, keyReturn, keyEscape, keyF12};

bool is_phone(OsKind os)
{
    return os == OsKind::android || os == OsKind::ios;
}

OsKind os_of_build()
{
    const std::string name = SDL_GetPlatform();
    if (name == "Windows") {
        return OsKind::windows;
    }
    if (name == "Mac OS X") {
        return OsKind::macos;
    }
    if (name == "Android") {
        return OsKind::android;
    }
    if (name == "iOS") {
        return OsKind::ios;
    }
    if (name == "WinRT") {
        return OsKind::uwp;
    }
    return OsKind::gnuLinux;
}
// The per-user directory of the system, or the working directory when it has none.
// Built in one go: assigning a C string to a string that held another trips a false
// overlap warning of g++ 12 at -O3.
std::string user_data_dir()
{
    char* pref = SDL_GetPrefPath("Vornisk", "Vornisk");
    if (pref == nullptr) {
        return ".";
    }
    std::string dir(pref);
    SDL_free(pref);
    return dir;
}

// The folder of the running program, as SDL finds it (on Linux through /proc/self/exe).
std::filesystem::path program_dir()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::filesystem::current_path();
    }
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}
} // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend()
{
    close();
}

bool SdlBackend::open(const SdlOptions& options, std::string& error)
{
    options_ = options;
    os_ = options.simulateProfile ? options.os : os_of_build();
    device_ = options.simulateProfile ? options.device : DeviceKind::other;

    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Touches and the mouse each arrive once: no emulation of one by the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The window's class (X11) and app id (Wayland) are the desktop entry's name, so that the
    // desktop gives the window the installed name and icon. A value set outside is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", VORNISK_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", VORNISK_APP_ID, 0);
    // One instance per data directory, decided before any window shows: two instances writing
    // the same files would tear them.
    const std::string dataDir = options.dataDir.empty() ? user_data_dir() : options.dataDir;
    files_ = std::make_unique<DiskFiles>(dataDir);
    std::string lockReason;
    switch (files_->lock(lockReason)) {
    case DiskFiles::Lock::held:
        open_log_file(dataDir);
        break;
    case DiskFiles::Lock::inUse:
        error = "the data directory " + dataDir + " is in use by another instance";
        files_.reset();
        return false;
    case DiskFiles::Lock::unavailable: log_player("No lock on the data directory ", dataDir, ": ", lockReason); break;
    }
    if (!open_sdl(options, error)) {
        // The caller tells the player; the log file keeps why this run ended too.
        if (logFile_) {
            logFile_->write("vornisk: " + error);
        }
        close();
        return false;
    }
    return true;
}

void SdlBackend::open_log_file(const std::string& dataDir)
{
    // Only the instance that holds the lock rotates the log file.
    logFile_ = std::make_unique<LogFile>();
    std::string reason;
    if (logFile_->open(dataDir, reason)) {
        log_set_file([file = logFile_.get()](const std::string& line) { file->write(line); });
    }
    if (!reason.empty()) {
        log_player("No log file in ", dataDir, ": ", reason);
    }
}

bool SdlBackend::open_sdl(const SdlOptions& options, std::string& error)
{
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("Could not start SDL: ") + SDL_GetError();
        return false;
    }
    open_ = true;
    if (!sdl_video_start(options.headless, error)) {
        return false;
    }

    int width = options.windowWidth;
    int height = options.windowHeight;
    if (width <= 0 || height <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = std::min(mode.w, 1366);
            height = std::min(mode.h, 768);
        } else {
            width = 1366;
            height = 768;
        }
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Vornisk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        error = std::string("Could not open the window: ") + SDL_GetError();
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!options.headless) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer_ == nullptr) {
        log("No accelerated renderer (", SDL_GetError(), "), drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer_ == nullptr) {
        error = std::string("Could not create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name != nullptr ? info.name : "";
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
    const auto assets = find_asset_dir(program_dir(), VORNISK_INSTALLED_ASSETS, std::getenv(assetDirVariable), error);
    if (!assets || !drawer_->start((*assets / "fonts").string(), error)) {
        return false;
    }

    // Text entry runs only while a prompt is open.
    SDL_StopTextInput();

    guiWidth_ = width;
    guiHeight_ = height;

    if (!options.headless) {
        audio_library_log_quiet(log_echo_debug());
        speaker_ = std::make_unique<OpenAlAudio>();
        if (speaker_->has_device()) {
            pairedAudio_ = std::make_unique<PairedAudio>(audio_, *speaker_);
        }
    }
    lastFrameCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlBackend::close()
{
    log_set_file({});
    logFile_.reset();
    files_.reset();
    pairedAudio_.reset();
    speaker_.reset();
    release_held_frame();
    drawer_.reset();
    if (frameTarget_ != nullptr) {
        SDL_DestroyTexture(frameTarget_);
        frameTarget_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (open_) {
        SDL_Quit();
        open_ = false;
    }
}

Platform SdlBackend::facilities()
{
    Audio* audio = pairedAudio_ ? static_cast<Audio*>(pairedAudio_.get()) : &audio_;
    return Platform{this, this, this, audio, &vibration_, files_.get(), this};
}

// --- Frames -----------------------------------------------------------------------------

void SdlBackend::begin_frame()
{
    // An F12 ends the frame's keyboard input: what follows was typed for the prompt it
    // opens and waits in the queue until the prompt is there.
    bool more = true;
    SDL_Event event;
    while (more && SDL_PollEvent(&event) != 0) {
        handle_event(event);
        more = !(event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F12 &&
                 !prompt_.is_open());
    }
    if (!options_.headless) {
        settle_mouse();
    }
    sample_pointers();
    std::size_t taken = 0;
    while (more && taken < scriptKeyboard_.size()) {
        const ScriptKeyboard& item = scriptKeyboard_[taken++];
        more = take_keyboard(item.key, item.text);
    }
    scriptKeyboard_.erase(scriptKeyboard_.begin(), scriptKeyboard_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!prompt_.is_open()) {
        release_held_frame();
    }
    current_ = std::move(pending_);
    pending_ = Edges{};

    const std::uint64_t counter = SDL_GetPerformanceCounter();
    if (options_.headless) {
        frameDeltaUs_ = virtualFrameUs_;
    } else {
        const double seconds = static_cast<double>(counter - lastFrameCounter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        frameDeltaUs_ = std::llround(seconds * 1'000'000);
    }
    lastFrameCounter_ = counter;

    ensure_frame_target();
    drawer_->begin_frame(frameTarget_);
}

void SdlBackend::end_frame()
{
    drawer_->end_frame();
    // The frame in which a prompt opened is the one it is shown over.
    if (prompt_.is_open() && heldFrame_ == nullptr) {
        hold_frame();
    }
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
        const SDL_Rect frame{0, 0, frameTargetWidth_, frameTargetHeight_};
        SDL_RenderCopy(renderer_, frameTarget_, &frame, nullptr);
        drawer_->count_driver_call();
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackend::simulate_targets_reset()
{
    SDL_Event event{};
    event.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&event);
}

void SdlBackend::simulate_device_reset()
{
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
}

void SdlBackend::ensure_frame_target()
{
    const int width = std::max(window_width(), 1);
    const int height = std::max(window_height(), 1);
    const int textureWidth = texture_size_step(width, drawer_->largest_texture());
    const int textureHeight = texture_size_step(height, drawer_->largest_texture());
    frameTargetWidth_ = width;
    frameTargetHeight_ = height;
    if (frameTarget_ != nullptr && textureWidth == frameTextureWidth_ && textureHeight == frameTextureHeight_) {
        return;
    }
    if (frameTarget_ != nullptr) {
        SDL_DestroyTexture(frameTarget_);
    }
    frameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, textureWidth,
                                     textureHeight);
    frameTextureWidth_ = textureWidth;
    frameTextureHeight_ = textureHeight;
}

void SdlBackend::handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: quitRequested_ = true; break;
    case SDL_RENDER_TARGETS_RESET: drawer_->targets_reset(); break;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone: the frame target is made again at the frame start.
        if (frameTarget_ != nullptr) {
            SDL_DestroyTexture(frameTarget_);
            frameTarget_ = nullptr;
            frameTextureWidth_ = 0;
            frameTextureHeight_ = 0;
        }
        drawer_->device_reset();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: pending_.paused = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_RIGHT && pressed) {
            pending_.rightPressed = true;
        } else if (event.button.button == SDL_BUTTON_LEFT && !is_phone(os_)) {
            if (pressed) {
                pointerQueue_.press(0, event.button.x, event.button.y);
            } else {
                pointerQueue_.release(0, event.button.x, event.button.y);
            }
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !is_phone(os_)) {
            pointerQueue_.move(0, event.motion.x, event.motion.y);
        }
        break;
    case SDL_MOUSEWHEEL: {
        const int turns = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        script_wheel(turns);
        break;
    }
    case SDL_KEYDOWN: {
        if (prompt_.is_open()) {
            prompt_key(event.key.keysym.sym, event.key.keysym.mod);
            break;
        }
        if (event.key.repeat != 0) {
            break;
        }
        int code = -1;
        switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: code = keyBack; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: code = keyReturn; break;
        case SDLK_ESCAPE: code = keyEscape; break;
        case SDLK_F12: code = keyF12; break;
        default: break;
        }
        if (const int index = key_index(code); index >= 0) {
            pending_.keys[static_cast<std::size_t>(index)] = true;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (prompt_.is_open()) {
            prompt_.type(event.text.text);
        } else {
            pending_.text += event.text.text;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot = finger_slot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) {
            break;
        }
        const double px = event.tfinger.x * window_width();
        const double py = event.tfinger.y * window_height();
        if (event.type == SDL_FINGERDOWN) {
            pointerQueue_.press(slot, px, py);
        } else if (event.type == SDL_FINGERUP) {
            pointerQueue_.release(slot, px, py);
            fingerActive_[static_cast<std::size_t>(slot)] = false;
        } else {
            pointerQueue_.move(slot, px, py);
        }
        break;
    }
    default: break;
    }
}

// Slot 0 is the mouse on desktop systems and the first touch on phones.
int SdlBackend::finger_slot(std::int64_t fingerId, bool allocate)
{
    const int first = is_phone(os_) ? 0 : 1;
    for (int slot = first; slot < pointerSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (fingerActive_[i] && fingerIds_[i] == fingerId) {
            return slot;
        }
    }
    if (!allocate) {
        return -1;
    }
    for (int slot = first; slot < pointerSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!fingerActive_[i] && !pointerQueue_.busy(slot)) {
            fingerActive_[i] = true;
            fingerIds_[i] = fingerId;
            return slot;
        }
    }
    return -1;
}

void SdlBackend::settle_mouse()
{
    if (is_phone(os_) || !pointerQueue_.down(0) || pointerQueue_.waiting(0)) {
        return;
    }
    int x = 0;
    int y = 0;
    if ((SDL_GetMouseState(&x, &y) & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0) {
        pointerQueue_.release(0, x, y);
    }
}

void SdlBackend::sample_pointers()
{
    for (int slot = 0; slot < pointerSlots; ++slot) {
        PointerQueue::State state;
        if (!pointerQueue_.advance(slot, state)) {
            continue;
        }
        auto& sample = pointers_[static_cast<std::size_t>(slot)];
        sample.down = state.down;
        sample.rawX = state.x;
        sample.rawY = state.y;
        sample.guiX = guiWidth_ > 0 && window_width() > 0 ? state.x * guiWidth_ / window_width() : state.x;
        sample.guiY = guiHeight_ > 0 && window_height() > 0 ? state.y * guiHeight_ / window_height() : state.y;
    }
}

// --- Scripted input ---------------------------------------------------------------------

void SdlBackend::script_pointer(int slot, bool down, double x, double y)
{
    if (slot < 0 || slot >= pointerSlots) {
        return;
    }
    pointerQueue_.set(slot, down, x, y);
    auto& sample = pointers_[static_cast<std::size_t>(slot)];
    sample.down = down;
    sample.guiX = x;
    sample.guiY = y;
    sample.rawX = x;
    sample.rawY = y;
}

void SdlBackend::script_right(double x, double y)
{
    script_pointer(0, pointers_[0].down, x, y);
    pending_.rightPressed = true;
}

void SdlBackend::script_wheel(int turns)
{
    (turns > 0 ? pending_.wheel.up : pending_.wheel.down) += std::abs(turns);
}

void SdlBackend::script_key(int code)
{
    scriptKeyboard_.push_back(ScriptKeyboard{code, {}});
}

void SdlBackend::script_text(const std::string& text)
{
    scriptKeyboard_.push_back(ScriptKeyboard{-1, text});
}

bool SdlBackend::take_keyboard(int code, const std::string& text)
{
    if (prompt_.is_open()) {
        if (code == keyReturn) {
            prompt_key(SDLK_RETURN, KMOD_NONE);
        } else if (code == keyEscape) {
            prompt_key(SDLK_ESCAPE, KMOD_NONE);
        } else if (code == keyBack) {
            prompt_key(SDLK_BACKSPACE, KMOD_NONE);
        } else if (code < 0) {
            prompt_.type(text);
        }
        return true;
    }
    if (code < 0) {
        pending_.text += text;
        return true;
    }
    if (const int index = key_index(code); index >= 0) {
        pending_.keys[static_cast<std::size_t>(index)] = true;
    }
    return code != keyF12;
}

void SdlBackend::script_resize(int width, int height)
{
    SDL_SetWindowSize(window_, width, height);
}

void SdlBackend::script_pause()
{
    pending_.paused = true;
}

void SdlBackend::script_quit()
{
    quitRequested_ = true;
}

// --- Display ----------------------------------------------------------------------------

int SdlBackend::display_index() const
{
    return window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
}

int SdlBackend::display_width() const
{
    if (options_.headless && options_.windowWidth > 0) {
        return options_.windowWidth;
    }
    SDL_DisplayMode mode{};
    const int index = display_index();
    return SDL_GetDesktopDisplayMode(index, &mode) == 0 ? mode.w : window_width();
}

int SdlBackend::display_height() const
{
    if (options_.headless && options_.windowHeight > 0) {
        return options_.windowHeight;
    }
    SDL_DisplayMode mode{};
    const int index = display_index();
    return SDL_GetDesktopDisplayMode(index, &mode) == 0 ? mode.h : window_height();
}

double SdlBackend::display_dpi() const
{
    float diagonal = 0;
    float horizontal = 0;
    float vertical = 0;
    const int index = display_index();
    if (!options_.headless && SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0) {
        return horizontal;
    }
    return is_phone(os_) ? phoneFallbackDpi : desktopFallbackDpi;
}

int SdlBackend::window_width() const
{
    int width = 0;
    SDL_GetWindowSize(window_, &width, nullptr);
    return width;
}

int SdlBackend::window_height() const
{
    int height = 0;
    SDL_GetWindowSize(window_, nullptr, &height);
    return height;
}

void SdlBackend::set_window_size(int width, int height)
{
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(window_, width, height);
    }
}

int SdlBackend::window_x() const
{
    if (options_.headless) {
        return headlessWindowX_;
    }
    int x = 0;
    SDL_GetWindowPosition(window_, &x, nullptr);
    return x;
}

int SdlBackend::window_y() const
{
    if (options_.headless) {
        return headlessWindowY_;
    }
    int y = 0;
    SDL_GetWindowPosition(window_, nullptr, &y);
    return y;
}

void SdlBackend::set_window_position(int x, int y)
{
    // The offscreen driver places windows nowhere; a headless run keeps the position itself.
    headlessWindowX_ = x;
    headlessWindowY_ = y;
    SDL_SetWindowPosition(window_, x, y);
}

void SdlBackend::set_gui_size(int width, int height)
{
    guiWidth_ = width;
    guiHeight_ = height;
}

// --- Input ------------------------------------------------------------------------------

int SdlBackend::key_index(int code)
{
    for (std::size_t i = 0; i < trackedKeys.size(); ++i) {
        if (trackedKeys[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

PointerSample SdlBackend::pointer(int slot) const
{
    if (slot < 0 || slot >= pointerSlots) {
        return {};
    }
    return pointers_[static_cast<std::size_t>(slot)];
}

bool SdlBackend::key_pressed(int code) const
{
    const int index = key_index(code);
    return index >= 0 && current_.keys[static_cast<std::size_t>(index)];
}

void SdlBackend::consume_key(int code)
{
    if (const int index = key_index(code); index >= 0) {
        current_.keys[static_cast<std::size_t>(index)] = false;
    }
}

void SdlBackend::text_input_start()
{
    SDL_StartTextInput();
}

void SdlBackend::text_input_stop()
{
    SDL_StopTextInput();
}

void SdlBackend::prompt_open(std::string_view title, std::string_view preset, std::size_t maxBytes)
{
    if (prompt_.is_open()) {
        return;
    }
    prompt_.open(title, preset, maxBytes);
    SDL_StartTextInput();
}

void SdlBackend::prompt_key(int key, int modifiers)
{
    const bool command = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: prompt_.accept(); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: prompt_.cancel(); break;
    case SDLK_BACKSPACE: prompt_.erase_last(); break;
    case SDLK_v:
        if (command) {
            prompt_.type(clipboard());
        }
        break;
    default: break;
    }
    if (!prompt_.is_open()) {
        SDL_StopTextInput();
    }
}

void SdlBackend::hold_frame()
{
    release_held_frame();
    FramePixels frame;
    std::string error;
    if (!read_frame(frame, error) || frame.width <= 0 || frame.height <= 0) {
        log("Could not keep the frame under the prompt: ", error);
        return;
    }
    heldFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, frame.width,
                                   frame.height);
    if (heldFrame_ != nullptr) {
        SDL_UpdateTexture(heldFrame_, nullptr, frame.rgba.data(), frame.width * 4);
    }
}

void SdlBackend::release_held_frame()
{
    if (heldFrame_ != nullptr) {
        SDL_DestroyTexture(heldFrame_);
        heldFrame_ = nullptr;
    }
}

void SdlBackend::draw_held_frame(Color background)
{
    clear(background);
    if (heldFrame_ == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(heldFrame_, nullptr, nullptr, &width, &height);
    // A window resized under the prompt shows the whole held frame at the new size, its
    // shape kept, over the background.
    const double scale = std::min(static_cast<double>(window_width()) / width,
                                  static_cast<double>(window_height()) / height);
    const int shownW = std::max(static_cast<int>(std::lround(width * scale)), 1);
    const int shownH = std::max(static_cast<int>(std::lround(height * scale)), 1);
    const SDL_Rect rect{(window_width() - shownW) / 2, (window_height() - shownH) / 2, shownW, shownH};
    drawer_->flush();
    SDL_SetTextureBlendMode(heldFrame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(heldFrame_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, heldFrame_, nullptr, &rect);
    drawer_->count_driver_call();
}

std::string SdlBackend::clipboard() const
{
    std::string text;
    if (char* clip = SDL_GetClipboardText()) {
        text = clip;
        SDL_free(clip);
    }
    return text;
}

void SdlBackend::set_clipboard(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
}

// --- Draw -------------------------------------------------------------------------------

bool SdlBackend::read_frame(FramePixels& frame, std::string& error)
{
    // What waits in the batch belongs to the frame.
    drawer_->flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    frame.width = window_width();
    frame.height = window_height();
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frameTarget_);
        frame.width = frameTargetWidth_;
        frame.height = frameTargetHeight_;
    } else if (options_.headless) {
        error = "no frame has been drawn yet";
        return false;
    }
    frame.rgba.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4, 0);
    const SDL_Rect part{0, 0, frame.width, frame.height};
    const bool ok = SDL_RenderReadPixels(renderer_, &part, SDL_PIXELFORMAT_ABGR8888, frame.rgba.data(),
                                         frame.width * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    if (!ok) {
        error = SDL_GetError();
        return false;
    }
    // The picture is what the window shows: fully opaque.
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4) {
        frame.rgba[i] = 255;
    }
    return true;
}

bool SdlBackend::save_screenshot(const std::string& path, std::string& error)
{
    FramePixels frame;
    if (!read_frame(frame, error)) {
        return false;
    }
    return save_png(path, frame.width, frame.height, frame.rgba.data(), error);
}

// --- Clock ------------------------------------------------------------------------------

std::int64_t SdlBackend::now_us() const
{
    const double seconds =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    return std::llround(seconds * 1'000'000);
}

} // namespace vornisk
