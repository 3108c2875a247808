// The key bindings: which keys do each keyboard action, their defaults and their names in
// the settings file ("keys" in save.json: each action's name with the list of its keys).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.hpp"

namespace vornisk {

enum class KeyAction {
    // The board's cell cursor: one cell, five cells, the ends of the row and the column,
    // the covered cells that border the uncovered ones.
    cursorLeft,
    cursorRight,
    cursorUp,
    cursorDown,
    cursorLeftFar,
    cursorRightFar,
    cursorUpFar,
    cursorDownFar,
    rowStart,
    rowEnd,
    columnStart,
    columnEnd,
    frontierNext,
    frontierPrevious,
    // What a press does at the cursor.
    uncover,
    flag,
    // The game and the view.
    newGame,
    zoomIn,
    zoomOut,
    zoomFit,
    // A certainly safe cell marked for a moment (no-guess play and any board).
    hint,
    // Everywhere: the back key's action, the list of the keys.
    back,
    showKeys,
    count,
};
inline constexpr int keyActionCount = static_cast<int>(KeyAction::count);

// Where an action acts. A key the player gives one action is taken from the defaults of
// every other action of the same context (or of the context everywhere).
enum class KeyContext { board, everywhere };

struct KeyActionInfo {
    KeyAction action;
    // The name in the settings file ("cursor_left").
    const char* name;
    // What it does, for the list of the keys ("Move left").
    const char* label;
    KeyContext context;
};
const KeyActionInfo& key_action_info(KeyAction action);
// The action of a settings-file name; count when there is none.
KeyAction key_action_named(std::string_view name);

// Each action's keys. A chord may serve several actions of different contexts.
struct KeyBindings {
    std::array<std::vector<KeyChord>, keyActionCount> keys;

    const std::vector<KeyChord>& of(KeyAction action) const { return keys[static_cast<std::size_t>(action)]; }
    std::vector<KeyChord>& of(KeyAction action) { return keys[static_cast<std::size_t>(action)]; }
    // Whether `chord` is one of the action's keys.
    bool binds(KeyAction action, KeyChord chord) const;
};

// The keys of a fresh installation.
const KeyBindings& key_bindings_default();

// A list of key names read over the defaults: what became of each entry.
struct KeyListRead {
    std::vector<KeyChord> keys;
    // Names no key has, as they stood.
    std::vector<std::string> unknown;
};
KeyListRead key_list_parse(const std::vector<std::string>& names);
// An action's keys by name, in their order.
std::vector<std::string> key_list_names(const std::vector<KeyChord>& keys);

// Gives `action` the keys the player chose and takes those keys from the actions that
// still have their defaults, in the same context, so that the player's choice acts.
void key_bindings_assign(KeyBindings& bindings, KeyAction action, std::vector<KeyChord> keys,
                         const std::array<bool, keyActionCount>& chosen);

} // namespace vornisk
