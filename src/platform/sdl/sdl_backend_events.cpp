// The SDL backend's input: events, pointer slots, keys, text, clipboard, scripted input.
#include "platform/sdl/sdl_backend.hpp"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_phone_os.hpp"

namespace vornisk {

namespace {
constexpr std::array<int, 5> trackedKeys = {keyBack, keyReturn, keyEscape, keyF12, keyH};
} // namespace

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
        case SDLK_h: code = keyH; break;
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

} // namespace vornisk
