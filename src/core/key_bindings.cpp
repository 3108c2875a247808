// The key bindings and their defaults.
#include "core/key_bindings.hpp"

#include <algorithm>

namespace vornisk {

namespace {
// The rows stand in the order of KeyAction, because key_action_info indexes the table by the
// enum's value instead of searching it. An action added in the middle of the enum needs its row at
// the same place, or later actions get a neighbour's name, label and context. A forgotten row
// still compiles: the array is then filled up with a row whose name is null, which
// key_action_named cannot compare.
constexpr std::array<KeyActionInfo, keyActionCount> actions = {{
    {KeyAction::cursorLeft, "cursor_left", "Move left", KeyContext::board},
    {KeyAction::cursorRight, "cursor_right", "Move right", KeyContext::board},
    {KeyAction::cursorUp, "cursor_up", "Move up", KeyContext::board},
    {KeyAction::cursorDown, "cursor_down", "Move down", KeyContext::board},
    {KeyAction::cursorLeftFar, "cursor_left_5", "Move five cells left", KeyContext::board},
    {KeyAction::cursorRightFar, "cursor_right_5", "Move five cells right", KeyContext::board},
    {KeyAction::cursorUpFar, "cursor_up_5", "Move five cells up", KeyContext::board},
    {KeyAction::cursorDownFar, "cursor_down_5", "Move five cells down", KeyContext::board},
    {KeyAction::rowStart, "row_start", "Start of the row", KeyContext::board},
    {KeyAction::rowEnd, "row_end", "End of the row", KeyContext::board},
    {KeyAction::columnStart, "column_start", "Top of the column", KeyContext::board},
    {KeyAction::columnEnd, "column_end", "Bottom of the column", KeyContext::board},
    {KeyAction::frontierNext, "frontier_next", "Next cell to solve", KeyContext::board},
    {KeyAction::frontierPrevious, "frontier_previous", "Previous cell to solve", KeyContext::board},
    {KeyAction::uncover, "uncover", "Uncover or chord", KeyContext::board},
    {KeyAction::flag, "flag", "Flag or unflag", KeyContext::board},
    {KeyAction::newGame, "new_game", "New game", KeyContext::board},
    {KeyAction::zoomIn, "zoom_in", "Zoom in", KeyContext::board},
    {KeyAction::zoomOut, "zoom_out", "Zoom out", KeyContext::board},
    {KeyAction::zoomFit, "zoom_fit", "Whole board", KeyContext::board},
    {KeyAction::hint, "hint", "Show a safe cell", KeyContext::board},
    {KeyAction::back, "back", "Back", KeyContext::everywhere},
    {KeyAction::showKeys, "show_keys", "Show the keys", KeyContext::everywhere},
}};

KeyBindings make_defaults()
{
    KeyBindings b;
    // Appends the keys in the order listed. A name that key_chord_parse refuses is skipped
    // silently, so a misspelt default only shows as an action that is one key short.
    const auto set = [&b](KeyAction action, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (const auto chord = key_chord_parse(name)) {
                b.of(action).push_back(*chord);
            }
        }
    };
    // Arrows, the left hand's W/A/S/D, the editor's h/j/k/l, and the keypad's arrows.
    set(KeyAction::cursorLeft, {"left", "a", "h", "keypad 4"});
    set(KeyAction::cursorRight, {"right", "d", "l", "keypad 6"});
    set(KeyAction::cursorUp, {"up", "w", "k", "keypad 8"});
    set(KeyAction::cursorDown, {"down", "s", "j", "keypad 2"});
    set(KeyAction::cursorLeftFar, {"shift+left", "shift+a", "shift+h"});
    set(KeyAction::cursorRightFar, {"shift+right", "shift+d", "shift+l"});
    set(KeyAction::cursorUpFar, {"shift+up", "shift+w", "shift+k"});
    set(KeyAction::cursorDownFar, {"shift+down", "shift+s", "shift+j"});
    set(KeyAction::rowStart, {"home", "keypad 7"});
    set(KeyAction::rowEnd, {"end", "keypad 1"});
    set(KeyAction::columnStart, {"page up", "keypad 9"});
    set(KeyAction::columnEnd, {"page down", "keypad 3"});
    set(KeyAction::frontierNext, {"tab"});
    set(KeyAction::frontierPrevious, {"shift+tab"});
    set(KeyAction::uncover, {"space", "return"});
    set(KeyAction::flag, {"f"});
    set(KeyAction::newGame, {"n"});
    // '+' is Shift and '=' on many layouts and a key of its own on others.
    set(KeyAction::zoomIn, {"=", "shift+=", "+", "shift++", "keypad +"});
    set(KeyAction::zoomOut, {"-", "keypad -"});
    set(KeyAction::zoomFit, {"0", "keypad 0"});
    // H would be the editor's left, so the hint has I.
    set(KeyAction::hint, {"i"});
    set(KeyAction::back, {"escape"});
    set(KeyAction::showKeys, {"f1", "shift+/", "?", "shift+?"});
    return b;
}
} // namespace

// The action must be a real one: KeyAction::count would index one past the table.
const KeyActionInfo& key_action_info(KeyAction action)
{
    return actions[static_cast<std::size_t>(action)];
}

// The match is exact, case included, unlike the names of keys. Test the result for count before
// handing it to key_action_info or KeyBindings::of, which both use it as an index.
KeyAction key_action_named(std::string_view name)
{
    for (const KeyActionInfo& info : actions) {
        if (name == info.name) {
            return info.action;
        }
    }
    return KeyAction::count;
}

// Chords are equal only when key and modifiers both match, so "a" does not answer to Shift+A. That
// is what lets cursorLeft and cursorLeftFar share the letter.
bool KeyBindings::binds(KeyAction action, KeyChord chord) const
{
    const auto& list = of(action);
    return std::find(list.begin(), list.end(), chord) != list.end();
}

const KeyBindings& key_bindings_default()
{
    // Built on the first call and shared from then on; a caller that wants to change bindings
    // works on a copy.
    static const KeyBindings defaults = make_defaults();
    return defaults;
}

// Keeps the order of first mention. Duplicates are found after parsing, so {"enter", "Return",
// "foo"} gives the single key keyReturn and one unknown entry, "foo".
KeyListRead key_list_parse(const std::vector<std::string>& names)
{
    KeyListRead read;
    for (const std::string& name : names) {
        if (const auto chord = key_chord_parse(name)) {
            // A key named twice is one key.
            if (std::find(read.keys.begin(), read.keys.end(), *chord) == read.keys.end()) {
                read.keys.push_back(*chord);
            }
        } else {
            read.unknown.push_back(name);
        }
    }
    return read;
}

std::vector<std::string> key_list_names(const std::vector<KeyChord>& keys)
{
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const KeyChord& chord : keys) {
        names.push_back(key_chord_name(chord));
    }
    return names;
}

// `chosen` is indexed by action and marks those whose keys the player set; they keep their keys
// even when these overlap the new ones. With flag given "n" and newGame not chosen, newGame loses
// "n" and is left without a key. An empty `keys` takes nothing from others and leaves `action`
// unbound.
void key_bindings_assign(KeyBindings& bindings, KeyAction action, std::vector<KeyChord> keys,
                         const std::array<bool, keyActionCount>& chosen)
{
    const KeyContext context = key_action_info(action).context;
    for (const KeyActionInfo& other : actions) {
        const auto i = static_cast<std::size_t>(other.action);
        const bool shared = other.context == context || other.context == KeyContext::everywhere ||
                            context == KeyContext::everywhere;
        if (other.action == action || chosen[i] || !shared) {
            continue;
        }
        // `keys` is the function's own copy, so erasing here cannot change the list being
        // searched, even if the caller passed one of these bindings.
        std::erase_if(bindings.keys[i], [&keys](const KeyChord& c) {
            return std::find(keys.begin(), keys.end(), c) != keys.end();
        });
    }
    // The move comes last because the loop above still reads `keys`. It replaces the action's old
    // list rather than adding to it.
    bindings.of(action) = std::move(keys);
}

} // namespace vornisk
