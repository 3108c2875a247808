// The SDL backend's input: events, pointer slots, keys, text, clipboard, scripted input.
#include "platform/sdl/sdl_backend.hpp"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_phone_os.hpp"

namespace vornisk {

namespace {
// The game's code of an SDL key; -1 for a key the game has no code for.
int game_key(SDL_Keycode sym)
{
    // SDL gives a printable key its unshifted character, as the game does.
    if ((sym > ' ' && sym < 127) || sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN ||
        sym == SDLK_ESCAPE || sym == SDLK_SPACE || sym == SDLK_DELETE) {
        // Letters always come out in lower case: 'A' (65) becomes 65 - 65 + 97 = 97, and every
        // other key accepted above keeps its SDL value.
        return sym >= 'A' && sym <= 'Z' ? sym - 'A' + 'a' : static_cast<int>(sym);
    }
    // SDL numbers F1 to F12 consecutively, so the offset carries over: F5 gives keyF1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return keyF1 + static_cast<int>(sym - SDLK_F1);
    }
    // SDL places keypad 0 after keypad 9, so only 1 to 9 can be mapped by offset; 0 has its own
    // case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return keyPad0 + 1 + static_cast<int>(sym - SDLK_KP_1);
    }
    switch (sym) {
    case SDLK_AC_BACK: return keyBack;
    case SDLK_KP_ENTER: return keyReturn;
    case SDLK_LEFT: return keyLeft;
    case SDLK_RIGHT: return keyRight;
    case SDLK_UP: return keyUp;
    case SDLK_DOWN: return keyDown;
    case SDLK_HOME: return keyHome;
    case SDLK_END: return keyEnd;
    case SDLK_PAGEUP: return keyPageUp;
    case SDLK_PAGEDOWN: return keyPageDown;
    case SDLK_INSERT: return keyInsert;
    case SDLK_KP_0: return keyPad0;
    case SDLK_KP_PLUS: return keyPadPlus;
    case SDLK_KP_MINUS: return keyPadMinus;
    case SDLK_KP_MULTIPLY: return keyPadMultiply;
    case SDLK_KP_DIVIDE: return keyPadDivide;
    case SDLK_KP_PERIOD: return keyPadPeriod;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return keyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return keyCtrl;
    case SDLK_LALT:
    case SDLK_RALT: return keyAlt;
    default: return -1;
    }
}

int game_modifiers(Uint16 mod)
{
    // Each KMOD mask covers the left and the right key, so either one sets the game's single bit.
    return ((mod & KMOD_SHIFT) != 0 ? keyModShift : 0) | ((mod & KMOD_CTRL) != 0 ? keyModCtrl : 0) |
           ((mod & KMOD_ALT) != 0 ? keyModAlt : 0);
}
} // namespace

// Little takes effect here directly. Pointer changes go into pointerQueue_ until sample_pointers()
// reads them, and one-off events collect in pending_, which begin_frame() moves into current_ once
// the frame's events are read.
void SdlBackend::handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: quitRequested_ = true; break;
    case SDL_WINDOWEVENT:
        // What the window showed may be gone: the frame already made is presented again.
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: presentOwed_ = true; break;
        // Keys let go while another window has the keyboard send no release here.
        case SDL_WINDOWEVENT_FOCUS_LOST: keyboard_.release_all(); break;
        default: break;
        }
        break;
    // The textures still exist but the contents of render targets are lost, so the frame target is
    // kept, unlike on a device reset.
    case SDL_RENDER_TARGETS_RESET:
        drawer_->targets_reset();
        presentOwed_ = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone: the frame target is made again at the frame start.
        if (frameTarget_ != nullptr) {
            SDL_DestroyTexture(frameTarget_);
            frameTarget_ = nullptr;
            frameTextureWidth_ = 0;
            frameTextureHeight_ = 0;
        }
        drawer_->device_reset();
        presentOwed_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: pending_.paused = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can also report a touch as a mouse event. The finger cases below handle touches, so
        // taking this one too would count the touch twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
        // Mouse positions come in window units. In a page 800 units wide with a 1600 pixel canvas
        // the scale is 2, so x = 100 is queued as 200.
        const double scale = pointer_scale();
        if (event.button.button == SDL_BUTTON_RIGHT && pressed) {
            // A phone's slot 0 belongs to the first finger, so the left button must not write to
            // it there.
            pending_.rightPressed = true;
        } else if (event.button.button == SDL_BUTTON_LEFT && !is_phone(os_)) {
            if (pressed) {
                pointerQueue_.press(0, event.button.x * scale, event.button.y * scale);
            } else {
                pointerQueue_.release(0, event.button.x * scale, event.button.y * scale);
            }
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !is_phone(os_)) {
            pointerQueue_.move(0, event.motion.x * pointer_scale(), event.motion.y * pointer_scale());
        }
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its turns with the opposite sign; negating them gives both
        // settings the same meaning.
        const int turns = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        script_wheel(turns);
        break;
    }
    case SDL_KEYDOWN: {
        const int code = game_key(event.key.keysym.sym);
        if (prompt_.is_open()) {
            // The prompt has the keyboard; the game does not see the key go down.
            keyboard_.forget(code);
            prompt_key(event.key.keysym.sym, event.key.keysym.mod);
            break;
        }
        const int modifiers = game_modifiers(event.key.keysym.mod);
        // Auto-repeat is kept apart from a real press, so a held key does not count as pressed
        // again.
        if (event.key.repeat != 0) {
            keyboard_.repeat(code, modifiers);
        } else {
            keyboard_.press(code, modifiers);
        }
        break;
    }
    // Releases are passed on even while the prompt is open, so a key that was held when it opened
    // does not stay down.
    case SDL_KEYUP: keyboard_.release(game_key(event.key.keysym.sym), game_modifiers(event.key.keysym.mod)); break;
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
        // Only a touch-down may claim a slot. Motion or lifting of a finger that never got one
        // yields -1 and is dropped.
        const int slot = finger_slot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) {
            break;
        }
        // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 is
        // 640.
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
        // A lifted finger frees its slot at once, but the queue may still be busy with its
        // changes. Waiting for that keeps a new finger's press from mixing with the old one's.
        if (!fingerActive_[i] && !pointerQueue_.busy(slot)) {
            fingerActive_[i] = true;
            fingerIds_[i] = fingerId;
            return slot;
        }
    }
    // With all slots in use the finger stays ignored until it is lifted and touches again.
    return -1;
}

// Run by begin_frame() after the events are read, and not in headless runs. If slot 0 is still
// down while SDL reports the left button up, the release is queued here, so the press cannot
// stick.
void SdlBackend::settle_mouse()
{
    if (is_phone(os_) || !pointerQueue_.down(0) || pointerQueue_.waiting(0)) {
        return;
    }
    int x = 0;
    int y = 0;
    if ((SDL_GetMouseState(&x, &y) & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0) {
        pointerQueue_.release(0, x * pointer_scale(), y * pointer_scale());
    }
}

void SdlBackend::sample_pointers()
{
    for (int slot = 0; slot < pointerSlots; ++slot) {
        PointerQueue::State state;
        // Without a change for this slot, the sample of the earlier frame stands.
        if (!pointerQueue_.advance(slot, state)) {
            continue;
        }
        auto& sample = pointers_[static_cast<std::size_t>(slot)];
        sample.down = state.down;
        sample.rawX = state.x;
        sample.rawY = state.y;
        // The window position is scaled to the game's own size: x = 960 in a 1280 wide window with
        // a gui width of 640 gives 480. Until both sizes are positive the raw position is used,
        // which also avoids dividing by zero.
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
    // The queue and the sample are both set, so the script's pointer can be read before the next
    // sample_pointers(). Raw and gui positions are the same here, with no scaling.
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
    // The pointer moves to the click while the left button's state stays as it was.
    script_pointer(0, pointers_[0].down, x, y);
    pending_.rightPressed = true;
}

// Turns add up within a frame by direction: 2 and then -3 leave 2 up and 3 down.
void SdlBackend::script_wheel(int turns)
{
    (turns > 0 ? pending_.wheel.up : pending_.wheel.down) += std::abs(turns);
}

void SdlBackend::script_key(int code, int modifiers, ScriptKeyEdge edge)
{
    scriptKeyboard_.push_back(ScriptKeyboard{code, modifiers, edge, {}});
}

void SdlBackend::script_text(const std::string& text)
{
    // Key code -1 marks an entry that carries text; take_keyboard() tells the two kinds apart by
    // it.
    scriptKeyboard_.push_back(ScriptKeyboard{-1, 0, ScriptKeyEdge::tap, text});
}

// Applies one queued entry. A false result makes begin_frame() stop there and leave the later
// entries for the next frame.
bool SdlBackend::take_keyboard(const ScriptKeyboard& item)
{
    const int code = item.key;
    if (prompt_.is_open()) {
        if (item.edge == ScriptKeyEdge::up) {
            keyboard_.release(code);
        } else if (code == keyReturn) {
            prompt_key(SDLK_RETURN, KMOD_NONE);
        } else if (code == keyEscape) {
            prompt_key(SDLK_ESCAPE, KMOD_NONE);
        } else if (code == keyBack) {
            prompt_key(SDLK_BACKSPACE, KMOD_NONE);
        } else if (code < 0) {
            prompt_.type(item.text);
        }
        return true;
    }
    if (code < 0) {
        pending_.text += item.text;
        return true;
    }
    // The chord's modifiers with those a script holds down.
    const int modifiers = item.modifiers | keyboard_.waiting_modifiers();
    // A tap passes both this test and the next, so it presses and releases in one call.
    if (item.edge != ScriptKeyEdge::up) {
        keyboard_.press(code, modifiers);
    }
    if (item.edge != ScriptKeyEdge::down) {
        keyboard_.release(code, modifiers);
    }
    // F12 going down ends the frame's keyboard input, as begin_frame() does for a real F12;
    // letting it go does not.
    return !(code == keyF12 && item.edge != ScriptKeyEdge::up);
}

void SdlBackend::script_resize(int width, int height)
{
    // The frame follows at the next begin_frame(), where ensure_frame_target() reads the window's
    // size again.
    SDL_SetWindowSize(window_, width, height);
}

void SdlBackend::script_pause()
{
    pending_.paused = true;
}

void SdlBackend::script_quit()
{
    // Unlike the edges in pending_, this flag is not cleared by begin_frame().
    quitRequested_ = true;
}

// --- Input ------------------------------------------------------------------------------

PointerSample SdlBackend::pointer(int slot) const
{
    if (slot < 0 || slot >= pointerSlots) {
        return {};
    }
    return pointers_[static_cast<std::size_t>(slot)];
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
    // SDL hands over a buffer the caller must free, so the text is copied first. A null result
    // leaves the string empty.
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
