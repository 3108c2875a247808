// Key names and chords.
#include "core/keys.hpp"

#include <array>
#include <cctype>

namespace vornisk {

namespace {
// One row of the two name tables. namedKeys serves both directions, code to name and name to code;
// aliases is only read from name to code, so key_name never returns "enter" or "esc".
struct NamedKey {
    int code;
    const char* name;
};

// The names of the keys without a character of their own, as SDL names them (lower case).
constexpr std::array<NamedKey, 42> namedKeys = {{
    {keyBack, "backspace"},        {keyTab, "tab"},
    {keyReturn, "return"},         {keyEscape, "escape"},
    {keySpace, "space"},           {keyDelete, "delete"},
    {keyF1, "f1"},                 {keyF1 + 1, "f2"},
    {keyF1 + 2, "f3"},             {keyF1 + 3, "f4"},
    {keyF1 + 4, "f5"},             {keyF1 + 5, "f6"},
    {keyF1 + 6, "f7"},             {keyF1 + 7, "f8"},
    {keyF1 + 8, "f9"},             {keyF1 + 9, "f10"},
    {keyF1 + 10, "f11"},           {keyF12, "f12"},
    {keyLeft, "left"},             {keyRight, "right"},
    {keyUp, "up"},                 {keyDown, "down"},
    {keyHome, "home"},             {keyEnd, "end"},
    {keyPageUp, "page up"},        {keyPageDown, "page down"},
    {keyInsert, "insert"},         {keyPad0, "keypad 0"},
    {keyPad0 + 1, "keypad 1"},     {keyPad0 + 2, "keypad 2"},
    {keyPad0 + 3, "keypad 3"},     {keyPad0 + 4, "keypad 4"},
    {keyPad0 + 5, "keypad 5"},     {keyPad0 + 6, "keypad 6"},
    {keyPad0 + 7, "keypad 7"},     {keyPad0 + 8, "keypad 8"},
    {keyPad0 + 9, "keypad 9"},     {keyPadPlus, "keypad +"},
    {keyPadMinus, "keypad -"},     {keyPadMultiply, "keypad *"},
    {keyPadDivide, "keypad /"},    {keyPadPeriod, "keypad ."},
}};

// Other names a player or a script may use for a key.
constexpr std::array<NamedKey, 19> aliases = {{
    {keyBack, "back"},       {keyReturn, "enter"},     {keyEscape, "esc"},       {'?', "question"},
    {'+', "plus"},           {'-', "minus"},           {'=', "equals"},          {'/', "slash"},
    {'#', "hash"},           {keyShift, "shift"},      {keyShift, "left shift"}, {keyShift, "right shift"},
    {keyCtrl, "ctrl"},       {keyCtrl, "left ctrl"},   {keyCtrl, "right ctrl"},  {keyCtrl, "control"},
    {keyAlt, "alt"},         {keyAlt, "left alt"},     {keyAlt, "right alt"},
}};

// Lower case, without the spaces and underscores that players write or leave out.
std::string folded(std::string_view name)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (c != ' ' && c != '_') {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Whether the key's name is its own character. Space is left out since it goes by "space", and
// capitals are left out since a letter key has the code of its lower-case letter.
bool printable(int code)
{
    return code > ' ' && code < keyDelete && !(code >= 'A' && code <= 'Z');
}

bool modifier_key(int code)
{
    return code == keyShift || code == keyCtrl || code == keyAlt;
}

// `name` is compared with folded text in key_chord_parse, so it must be lower case without spaces
// or underscores; `label` is the form shown on screen.
struct ModifierName {
    int bit;
    const char* name;
    const char* label;
};
// The order here is the order in which chords are written: "shift+ctrl+n" parses to the same chord
// as "ctrl+shift+n" and is written back as the latter.
constexpr std::array<ModifierName, 3> modifierNames = {{
    {keyModCtrl, "ctrl", "Ctrl"},
    {keyModAlt, "alt", "Alt"},
    {keyModShift, "shift", "Shift"},
}};
} // namespace

std::string key_name(int code)
{
    if (printable(code)) {
        return std::string(1, static_cast<char>(code));
    }
    for (const NamedKey& k : namedKeys) {
        if (k.code == code) {
            return k.name;
        }
    }
    // The modifier keys have no row in namedKeys, only aliases, so their names are given here.
    if (code == keyShift) {
        return "shift";
    }
    if (code == keyCtrl) {
        return "ctrl";
    }
    if (code == keyAlt) {
        return "alt";
    }
    return {};
}

std::optional<int> key_code_of(std::string_view name)
{
    // One character is the key of that character; an upper-case letter is its key.
    if (name.size() == 1) {
        // This path comes before folding, which would strip "_" to nothing although it is a key's
        // character. A lone space is not printable and gives no key.
        const int c = std::tolower(static_cast<unsigned char>(name[0]));
        if (printable(c)) {
            return c;
        }
        return std::nullopt;
    }
    const std::string wanted = folded(name);
    if (wanted.empty()) {
        return std::nullopt;
    }
    for (const NamedKey& k : namedKeys) {
        // Both sides are folded, so "Page_Up" and the table's "page up" meet as "pageup".
        if (folded(k.name) == wanted) {
            return k.code;
        }
    }
    for (const NamedKey& k : aliases) {
        if (folded(k.name) == wanted) {
            return k.code;
        }
    }
    return std::nullopt;
}

std::optional<KeyChord> key_chord_parse(std::string_view name)
{
    KeyChord chord;
    // Modifiers lead, each with its '+'; what is left is the key, which may itself be '+'.
    for (;;) {
        const auto plus = name.find('+');
        // A '+' at the very end is the key itself, not a separator. "shift++" first splits at
        // index 5, leaving "+", where the loop stops; "keypad +" is never split.
        if (plus == std::string_view::npos || plus + 1 >= name.size()) {
            break;
        }
        const std::string part = folded(name.substr(0, plus));
        int bit = 0;
        for (const ModifierName& m : modifierNames) {
            if (part == m.name) {
                bit = m.bit;
            }
        }
        // The long spelling is accepted here only, so that names are always written with "ctrl".
        if (part == "control") {
            bit = keyModCtrl;
        }
        // An unknown part stays in `name`, so "foo+a" is looked up whole below and refused.
        if (bit == 0) {
            break;
        }
        chord.modifiers |= bit;
        name.remove_prefix(plus + 1);
    }
    const auto code = key_code_of(name);
    // "ctrl+shift" ends up here with "shift" as its key, and is refused because a chord needs a
    // key that is not a modifier.
    if (!code || modifier_key(*code)) {
        return std::nullopt;
    }
    chord.key = *code;
    return chord;
}

// A key code without a name adds nothing, which leaves only the modifiers, such as "shift+".
std::string key_chord_name(KeyChord chord)
{
    std::string out;
    for (const ModifierName& m : modifierNames) {
        if ((chord.modifiers & m.bit) != 0) {
            out += m.name;
            out += '+';
        }
    }
    return out + key_name(chord.key);
}

std::string key_chord_label(KeyChord chord)
{
    std::string out;
    for (const ModifierName& m : modifierNames) {
        if ((chord.modifiers & m.bit) != 0) {
            out += m.label;
            out += '+';
        }
    }
    // Each word capitalised: "Page Up", "Keypad +", "F1", "A".
    std::string name = key_name(chord.key);
    bool wordStart = true;
    for (char& c : name) {
        if (wordStart) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // Decided after the letter is handled, so the character following a space is the next to
        // be raised; toupper leaves digits and signs as they are.
        wordStart = c == ' ';
    }
    return out + name;
}

} // namespace vornisk
