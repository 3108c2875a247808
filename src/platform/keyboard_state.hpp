// The keyboard as the backends hand it to the game: the events that arrive between two
// frames wait for the next frame, which sees them in order with the keys held at its start.
#pragma once

#include <bitset>
#include <span>
#include <vector>

#include "platform/platform.hpp"

namespace vornisk {

class KeyboardState {
public:
    // Events for the next frame. A press of a held key is a repeat; a release of a key
    // that is not held (it went down while a prompt had the keyboard) is still handed on.
    // modifiers < 0: those held at the moment.
    void press(int key, int modifiers = -1);
    void repeat(int key, int modifiers = -1);
    void release(int key, int modifiers = -1);
    // Every held key goes up (the window lost the keyboard, the events of the keys let go
    // elsewhere never come).
    void release_all();
    // A held key goes up without an event, for the presses a prompt took.
    void forget(int key);

    // The waiting events become this frame's.
    void next_frame();

    std::span<const KeyEvent> events() const { return current_; }
    bool pressed(int key) const;
    void consume(int key);
    bool held(int key) const;
    int modifiers() const { return modifiers_of(held_); }
    // The modifiers held after the waiting events.
    int waiting_modifiers() const { return modifiers_of(waitingHeld_); }

private:
    using Held = std::bitset<keyCodeLimit>;
    static int modifiers_of(const Held& held);
    static bool valid(int key) { return key >= 0 && key < keyCodeLimit; }
    void add(int key, int modifiers, KeyEdge edge);

    std::vector<KeyEvent> waiting_;
    std::vector<KeyEvent> current_;
    Held waitingHeld_;
    Held held_;
};

} // namespace vornisk
