// The keyboard actions of this frame: which of the frame's key events the bindings
// (global.keyBindings) give to an action.
#pragma once

#include "core/key_bindings.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// The presses of the action's keys in this frame that no one consumed; with `repeats`,
// the system's repeats of a held key count too.
int key_action_presses(KeyAction action, bool repeats = false);
inline bool key_action_pressed(KeyAction action)
{
    return key_action_presses(action) > 0;
}
// Consumes the presses and repeats of the action's keys in this frame.
void key_action_consume(KeyAction action);

// The action of `context` (or of every context) whose keys hold the event's chord, first in
// the table's order; KeyAction::count for none.
KeyAction key_action_of(const KeyEvent& event, KeyContext context);
// Whether one of the action's keys is held now, with whatever modifiers.
bool key_action_held(KeyAction action);
// Whether the event is a key of the action going up, with whatever modifiers (Shift let go
// first still ends the press).
bool key_action_released_by(KeyAction action, const KeyEvent& event);

} // namespace vornisk
