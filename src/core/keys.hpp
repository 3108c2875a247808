// Key codes and modifier bits as the game is handed them, and their names: "right",
// "space", "shift+right", "page up". The names are SDL's key names in lower case, so that
// scripts and the settings file read as a player names the keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornisk {

// A printable key is its unshifted character: 'a' to 'z', '0' to '9', '-', '=', '/', '?',
// '+' (on layouts where it has a key of its own) and the rest of ASCII's punctuation.
// Backspace and the phone's back key both give keyBack.
inline constexpr int keyBack = 8;
inline constexpr int keyTab = 9;
inline constexpr int keyReturn = 13;
inline constexpr int keyEscape = 27;
inline constexpr int keySpace = 32;
inline constexpr int keyDelete = 127;
// Keys without a character.
inline constexpr int keyF1 = 0x101;  // keyF1 + n - 1 is Fn, up to F12
inline constexpr int keyF12 = keyF1 + 11;
inline constexpr int keyLeft = 0x110;
inline constexpr int keyRight = 0x111;
inline constexpr int keyUp = 0x112;
inline constexpr int keyDown = 0x113;
inline constexpr int keyHome = 0x114;
inline constexpr int keyEnd = 0x115;
inline constexpr int keyPageUp = 0x116;
inline constexpr int keyPageDown = 0x117;
inline constexpr int keyInsert = 0x118;
inline constexpr int keyPad0 = 0x120;  // keyPad0 + n is the keypad's n
inline constexpr int keyPadPlus = 0x12a;
inline constexpr int keyPadMinus = 0x12b;
inline constexpr int keyPadMultiply = 0x12c;
inline constexpr int keyPadDivide = 0x12d;
inline constexpr int keyPadPeriod = 0x12e;
// The modifier keys themselves; left and right give the same code.
inline constexpr int keyShift = 0x130;
inline constexpr int keyCtrl = 0x131;
inline constexpr int keyAlt = 0x132;
// Every code is below this.
inline constexpr int keyCodeLimit = 0x140;

// Modifier bits of a key press.
inline constexpr int keyModShift = 1;
inline constexpr int keyModCtrl = 2;
inline constexpr int keyModAlt = 4;
inline constexpr int keyModAll = keyModShift | keyModCtrl | keyModAlt;

// A key with the modifiers held with it: what a binding names.
struct KeyChord {
    int key = 0;
    int modifiers = 0;
    bool operator==(const KeyChord&) const = default;
};

// The key's name in lower case ("right", "page up", "f", "?"); empty for a code no key gives.
std::string key_name(int code);
// The code a name gives, case and spaces aside ("Page Up", "pageup", "page_up"), with a few
// plain words besides SDL's names: "back", "enter", "esc", "question", "plus", "minus",
// "equals", "slash", "hash". Nothing for a name no key has.
std::optional<int> key_code_of(std::string_view name);

// "shift+right", "ctrl+shift+n", "+", "shift++": modifiers first, each followed by '+'.
// Nothing when a part names no key or modifier, or the key is a modifier key.
std::optional<KeyChord> key_chord_parse(std::string_view name);
// The chord's name as key_chord_parse reads it: "ctrl+shift+page up".
std::string key_chord_name(KeyChord chord);
// The chord as a player reads it on screen: "Ctrl+Shift+Page Up", "F", "?".
std::string key_chord_label(KeyChord chord);

} // namespace vornisk
