// The SDL2 backend and its headless mode: opening and closing SDL, the window and the sound.
//
// Its other files, by seam: _frame (frames, present, read-back, clock), _events (events and
// input), _display (window and display), _prompt (the text prompt).
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>

#include "core/log.hpp"
#include "platform/asset_dir.hpp"
#include "platform/cache_dir.hpp"
#include "platform/sdl/audio_library_log.hpp"
#include "platform/sdl/sdl_bare_frame.hpp"
#include "platform/sdl/sdl_video_start.hpp"

namespace vornisk {

namespace {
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

std::string sdl_user_data_dir()
{
    return user_data_dir();
}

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
    // A page on a touch screen plays as a phone does: touches in every slot, no mouse.
    if (inWebPage && !options.simulateProfile && web_touch_device()) {
        os_ = OsKind::android;
    }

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
    if (inWebPage) {
        files_->set_on_change(web_storage_changed);
    }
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
    if (inWebPage) {
        // The page's layout sizes the canvas: the window is what it has.
        web_canvas_css_size(width, height);
    }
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
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (inWebPage) {
        // The canvas gets a pixel per device pixel, so that a dense screen draws sharp.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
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
    // The first frames (the boot scene's) show the background alone: they go straight to the
    // window, and the pictures and the frame target are made when a frame first needs them.
    // A page keeps no cache of the pictures: its files would live in memory only.
    const std::string cacheDir = inWebPage ? std::string() : user_cache_dir();
    if (!assets || !drawer_->start((*assets / "fonts").string(), cacheDir, error,
                                   SdlRenderer::Pictures::whenFirstDrawn)) {
        return false;
    }
    drawer_->draw_to_window_until_needed([this] {
        make_frame_target();
        return frameTarget_;
    });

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
    // The last saves land, and a failure among them reaches the log file, before it closes.
    if (files_) {
        files_->finish_writes();
    }
    log_set_file({});
    logFile_.reset();
    files_.reset();
    pairedAudio_.reset();
    speaker_.reset();
    release_held_frame();
    drawer_.reset();
    sdl_close_window(frameTarget_, renderer_, window_);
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

} // namespace vornisk
