// The keyboard between two frames.
#include "platform/keyboard_state.hpp"

namespace vornisk {

int KeyboardState::modifiers_of(const Held& held)
{
    return (held[keyShift] ? keyModShift : 0) | (held[keyCtrl] ? keyModCtrl : 0) | (held[keyAlt] ? keyModAlt : 0);
}

void KeyboardState::add(int key, int modifiers, KeyEdge edge)
{
    if (!valid(key)) {
        return;
    }
    // A frame that takes no events (the game held for many frames) keeps its list short.
    constexpr std::size_t most = 256;
    if (waiting_.size() >= most) {
        return;
    }
    int held = modifiers < 0 ? modifiers_of(waitingHeld_) : modifiers;
    // A modifier key going down is held with itself, as the system reports it.
    if (edge != KeyEdge::up) {
        held |= key == keyShift ? keyModShift : (key == keyCtrl ? keyModCtrl : (key == keyAlt ? keyModAlt : 0));
    }
    waiting_.push_back(KeyEvent{key, held & keyModAll, edge, false});
}

void KeyboardState::press(int key, int modifiers)
{
    if (!valid(key)) {
        return;
    }
    const bool wasHeld = waitingHeld_[static_cast<std::size_t>(key)];
    waitingHeld_.set(static_cast<std::size_t>(key));
    add(key, modifiers, wasHeld ? KeyEdge::repeat : KeyEdge::down);
}

void KeyboardState::repeat(int key, int modifiers)
{
    if (!valid(key)) {
        return;
    }
    // A repeat of a key whose press went elsewhere (to a prompt) is no press of the game's.
    if (waitingHeld_[static_cast<std::size_t>(key)]) {
        add(key, modifiers, KeyEdge::repeat);
    }
}

void KeyboardState::release(int key, int modifiers)
{
    if (!valid(key)) {
        return;
    }
    add(key, modifiers, KeyEdge::up);
    waitingHeld_.reset(static_cast<std::size_t>(key));
}

void KeyboardState::release_all()
{
    for (int key = 0; key < keyCodeLimit; ++key) {
        if (waitingHeld_[static_cast<std::size_t>(key)]) {
            release(key, 0);
        }
    }
}

void KeyboardState::forget(int key)
{
    if (valid(key)) {
        waitingHeld_.reset(static_cast<std::size_t>(key));
    }
}

void KeyboardState::next_frame()
{
    // Swapped, not moved: both lists keep their memory from frame to frame.
    current_.swap(waiting_);
    waiting_.clear();
    held_ = waitingHeld_;
}

bool KeyboardState::pressed(int key) const
{
    for (const KeyEvent& e : current_) {
        if (e.key == key && e.edge == KeyEdge::down && !e.consumed) {
            return true;
        }
    }
    return false;
}

void KeyboardState::consume(int key)
{
    for (KeyEvent& e : current_) {
        if (e.key == key && e.edge != KeyEdge::up) {
            e.consumed = true;
        }
    }
}

bool KeyboardState::held(int key) const
{
    return valid(key) && held_[static_cast<std::size_t>(key)];
}

} // namespace vornisk
