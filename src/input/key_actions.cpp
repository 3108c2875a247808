// The keyboard actions of this frame.
#include "input/key_actions.hpp"

#include "core/globals.hpp"

namespace vornisk {

// Matches the frame's key events and the held keys of platform().input against global.keyBindings,
// keeping no state of its own. Presses, consumption and the action lookup compare whole chords,
// while the held and released queries compare the bare key. Counting skips consumed events, so a
// caller that needs both has to count before it consumes.
int key_action_presses(KeyAction action, bool repeats)
{
    int n = 0;
    for (const KeyEvent& e : platform().input->key_events()) {
        const bool press = e.edge == KeyEdge::down || (repeats && e.edge == KeyEdge::repeat);
        if (press && !e.consumed && global.keyBindings.binds(action, e.chord())) {
            ++n;
        }
    }
    return n;
}

void key_action_consume(KeyAction action)
{
    for (const KeyEvent& e : platform().input->key_events()) {
        if (e.edge != KeyEdge::up && global.keyBindings.binds(action, e.chord())) {
            platform().input->consume_key(e.key);
        }
    }
}

// Neither the edge nor the consumed mark is looked at, so a caller to whom they matter must filter
// the event first.
KeyAction key_action_of(const KeyEvent& event, KeyContext context)
{
    for (int i = 0; i < keyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        const KeyContext c = key_action_info(action).context;
        if ((c == context || c == KeyContext::everywhere) && global.keyBindings.binds(action, event.chord())) {
            return action;
        }
    }
    return KeyAction::count;
}

bool key_action_held(KeyAction action)
{
    for (const KeyChord& chord : global.keyBindings.of(action)) {
        // Two actions bound to one key with different modifiers both read as held.
        if (platform().input->key_held(chord.key)) {
            return true;
        }
    }
    return false;
}

bool key_action_released_by(KeyAction action, const KeyEvent& event)
{
    if (event.edge != KeyEdge::up) {
        return false;
    }
    for (const KeyChord& chord : global.keyBindings.of(action)) {
        if (chord.key == event.key) {
            return true;
        }
    }
    return false;
}

} // namespace vornisk
