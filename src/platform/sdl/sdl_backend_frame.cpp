// The SDL backend's frames: events in, the frame target, present, read-back, the clock.
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_png.hpp"

namespace vornisk {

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
        more = take_keyboard(item);
    }
    scriptKeyboard_.erase(scriptKeyboard_.begin(), scriptKeyboard_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!prompt_.is_open()) {
        release_held_frame();
    }
    current_ = std::move(pending_);
    pending_ = Edges{};
    keyboard_.next_frame();

    redrawDue_ = -1;
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    if (options_.headless) {
        frameDeltaUs_ = virtualFrameUs_;
    } else {
        const double seconds = static_cast<double>(counter - lastFrameCounter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        frameDeltaUs_ = std::llround(seconds * 1'000'000);
    }
    lastFrameCounter_ = counter;

    // Once a frame is shown, the pictures that wait for their first drawing are made: the
    // time goes to a frame that shows what the last one did.
    if (framesPresented_ > 0) {
        drawer_->make_pictures();
    }
    ensure_frame_target();
    drawer_->begin_frame(frameTarget_);
}

void SdlBackend::end_frame()
{
    frameDrawn_ = drawer_->end_frame();
    unchangedFrames_ = frameDrawn_ ? 0 : unchangedFrames_ + 1;
    // The frame in which a prompt opened is the one it is shown over.
    if (prompt_.is_open() && heldFrame_ == nullptr) {
        hold_frame();
    }
    // The frame target holds the last frame drawn, and the window shows it.
    framePresented_ = frameDrawn_ || presentOwed_ || options_.presentEveryFrame || frameTarget_ == nullptr;
    if (!framePresented_) {
        return;
    }
    presentOwed_ = false;
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
        const SDL_Rect frame{0, 0, frameTargetWidth_, frameTargetHeight_};
        SDL_RenderCopy(renderer_, frameTarget_, &frame, nullptr);
        drawer_->count_driver_call();
    }
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
}

void SdlBackend::wait_for_next_frame()
{
    if (options_.headless || framePresented_) {
        return;
    }
    int refreshHz = 0;
    SDL_DisplayMode mode{};
    if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0) {
        refreshHz = mode.refresh_rate;
    }
    const double refresh = 1.0 / (refreshHz >= 20 && refreshHz <= 500 ? refreshHz : 60);
    // Still for half a second with no button or finger held (a held press may become a long
    // press): the loop rests until the change a frame announced, or a quarter of a second.
    // Input wakes it at once whenever it comes.
    bool held = false;
    for (int slot = 0; slot < pointerSlots; ++slot) {
        held = held || pointers_[static_cast<std::size_t>(slot)].down;
    }
    double interval = refresh;
    if (!held && unchangedFrames_ * refresh >= 0.5) {
        interval = 0.25;
        if (redrawDue_ >= 0) {
            interval = std::clamp(redrawDue_ + 0.001, refresh, interval);
        }
    }
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since_frame_start = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - lastFrameCounter_) / frequency;
    };
    const double left = interval - since_frame_start();
    if (left <= 0) {
        return;
    }
    // Input wakes the loop at once, so that a click after a still moment is answered without
    // waiting for the refresh; a stream of mouse motion still runs at most four frames a
    // refresh.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000))) == 1) {
        const double soonest = refresh / 4 - since_frame_start();
        if (soonest > 0) {
            SDL_Delay(static_cast<Uint32>(soonest * 1000));
        }
    }
}

void SdlBackend::wait_until_drawn()
{
    drawer_->flush();
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

void SdlBackend::redraw_due_in(double seconds)
{
    if (seconds >= 0 && (redrawDue_ < 0 || seconds < redrawDue_)) {
        redrawDue_ = seconds;
    }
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
    if (width != frameTargetWidth_ || height != frameTargetHeight_) {
        drawer_->forget_last_frame();
        presentOwed_ = true;
    }
    frameTargetWidth_ = width;
    frameTargetHeight_ = height;
    // Until a frame first needs the target (make_frame_target()), frames go to the window.
    if (frameTarget_ != nullptr &&
        (texture_size_step(width, drawer_->largest_texture()) != frameTextureWidth_ ||
         texture_size_step(height, drawer_->largest_texture()) != frameTextureHeight_)) {
        drawer_->forget_last_frame();
        make_frame_target();
    }
}

void SdlBackend::make_frame_target()
{
    const int textureWidth = texture_size_step(frameTargetWidth_, drawer_->largest_texture());
    const int textureHeight = texture_size_step(frameTargetHeight_, drawer_->largest_texture());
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

// --- Draw -------------------------------------------------------------------------------

bool SdlBackend::read_frame(FramePixels& frame, std::string& error)
{
    // What waits in the batch belongs to the frame.
    drawer_->flush();
    // The last frame went to the window, which keeps nothing to read: it is drawn again
    // into the frame target.
    if (frameTarget_ == nullptr && drawer_->drew_last_frame_on_window()) {
        make_frame_target();
        drawer_->show_last_frame_in(frameTarget_);
    }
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
