// Key names, chords and the binding table's defaults.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/key_bindings.hpp"
#include "core/keys.hpp"

namespace vornisk {
namespace {

// Case, and a space or underscore inside a key's name, make no difference, and some keys have a
// second name, such as enter for Return. A plus sign is both separator and key, so "shift++" is
// Shift with '+', while "shift+" lacks its key and is refused. Only modifiers may stand before the
// key, which rules out "a+b".
TEST(KeyNames, ChordsParseAsPlayersWriteThem)
{
    const std::vector<std::pair<std::string, std::optional<KeyChord>>> cases = {
        {"right", KeyChord{keyRight, 0}},
        {"shift+right", KeyChord{keyRight, keyModShift}},
        {"Shift+Right", KeyChord{keyRight, keyModShift}},
        {"ctrl+shift+n", KeyChord{'n', keyModCtrl | keyModShift}},
        {"control+alt+delete", KeyChord{keyDelete, keyModCtrl | keyModAlt}},
        {"page up", KeyChord{keyPageUp, 0}},
        {"PageUp", KeyChord{keyPageUp, 0}},
        {"page_down", KeyChord{keyPageDown, 0}},
        {"F", KeyChord{'f', 0}},
        {"f1", KeyChord{keyF1, 0}},
        {"f12", KeyChord{keyF12, 0}},
        {"+", KeyChord{'+', 0}},
        {"shift++", KeyChord{'+', keyModShift}},
        {"keypad +", KeyChord{keyPadPlus, 0}},
        {"ctrl+keypad -", KeyChord{keyPadMinus, keyModCtrl}},
        {"?", KeyChord{'?', 0}},
        {"question", KeyChord{'?', 0}},
        {"back", KeyChord{keyBack, 0}},
        {"enter", KeyChord{keyReturn, 0}},
        {"shift+tab", KeyChord{keyTab, keyModShift}},
        // Nothing a key has, or a modifier alone.
        {"", std::nullopt},
        {"spacebar", std::nullopt},
        {"shift+", std::nullopt},
        {"shift", std::nullopt},
        {"ctrl+shift", std::nullopt},
        {"super+a", std::nullopt},
        {"a+b", std::nullopt},
        {"\x01", std::nullopt},
    };
    for (const auto& [name, chord] : cases) {
        EXPECT_EQ(key_chord_parse(name), chord) << '"' << name << '"';
    }
}

TEST(KeyNames, EveryCodeNamesItselfBackAndShowsALabel)
{
    // Walking the whole code range means a newly added key is checked without touching this test.
    for (int code = 0; code < keyCodeLimit; ++code) {
        const std::string name = key_name(code);
        // An empty name marks a code that is no key. The modifier keys do have codes, but a
        // modifier alone does not parse as a chord, so they cannot make the round trip.
        if (name.empty() || code == keyShift || code == keyCtrl || code == keyAlt) {
            continue;
        }
        for (const int modifiers : {0, keyModShift, keyModCtrl | keyModAlt | keyModShift}) {
            const KeyChord chord{code, modifiers};
            EXPECT_EQ(key_chord_parse(key_chord_name(chord)), chord) << key_chord_name(chord);
        }
    }
    // The modifiers are written in a fixed order, Ctrl before Shift, however the flags were
    // combined, so one chord has one spelling.
    EXPECT_EQ(key_chord_name({keyPageUp, keyModShift | keyModCtrl}), "ctrl+shift+page up");
    EXPECT_EQ(key_chord_label({keyPageUp, keyModShift | keyModCtrl}), "Ctrl+Shift+Page Up");
    EXPECT_EQ(key_chord_label({'f', 0}), "F");
    EXPECT_EQ(key_chord_label({keyPadPlus, 0}), "Keypad +");
    // Letters are coded by their lower-case character, so the upper-case code names nothing.
    EXPECT_EQ(key_name('A'), "");
}

TEST(KeyBindingTable, DefaultsGiveEveryActionAKeyAndNoKeyTwoActions)
{
    const KeyBindings& defaults = key_bindings_default();
    // Key and modifiers together identify a chord, so the same key may serve two actions if the
    // modifiers differ.
    std::map<std::pair<int, int>, std::string> owner;
    for (int i = 0; i < keyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        const KeyActionInfo& info = key_action_info(action);
        // The info table must keep the order of the enum, since an action's number is used to look
        // up its entry.
        EXPECT_EQ(info.action, action) << info.name;
        EXPECT_EQ(key_action_named(info.name), action);
        EXPECT_FALSE(defaults.of(action).empty()) << info.name;
        for (const KeyChord& chord : defaults.of(action)) {
            // emplace leaves an existing entry alone and returns it, so on a clash the message can
            // name both the first owner and the second.
            const auto [at, fresh] = owner.emplace(std::pair{chord.key, chord.modifiers}, info.name);
            EXPECT_TRUE(fresh) << key_chord_name(chord) << " is bound to " << at->second << " and " << info.name;
        }
    }
    // KeyAction::count doubles as the answer for an unknown name, so callers must check for it
    // before using the result as an index.
    EXPECT_EQ(key_action_named("cursor_sideways"), KeyAction::count);
    EXPECT_TRUE(defaults.binds(KeyAction::uncover, {keySpace, 0}));
    EXPECT_TRUE(defaults.binds(KeyAction::cursorRightFar, {'l', keyModShift}));
    // Modifiers must match exactly: Shift+L is the far move and does not also count as the plain
    // one.
    EXPECT_FALSE(defaults.binds(KeyAction::cursorRight, {'l', keyModShift}));
}

TEST(KeyBindingTable, AKeyThePlayerGivesOneActionLeavesTheDefaultsOfItsContext)
{
    KeyBindings bindings = key_bindings_default();
    // One flag per action tells key_bindings_assign which lists come from the player. Both actions
    // are marked before the first call.
    std::array<bool, keyActionCount> chosen{};
    chosen[static_cast<std::size_t>(KeyAction::flag)] = true;
    chosen[static_cast<std::size_t>(KeyAction::uncover)] = true;
    // Space flags now; the uncover keeps Return and takes F, which the flag no longer has.
    key_bindings_assign(bindings, KeyAction::flag, {{keySpace, 0}}, chosen);
    key_bindings_assign(bindings, KeyAction::uncover, {{keyReturn, 0}, {'f', 0}}, chosen);
    // The flag's list survives the second call, and each assigned list replaces the old one whole,
    // in the order given.
    EXPECT_EQ(bindings.of(KeyAction::flag), (std::vector<KeyChord>{{keySpace, 0}}));
    EXPECT_EQ(bindings.of(KeyAction::uncover), (std::vector<KeyChord>{{keyReturn, 0}, {'f', 0}}));
    // The cursor's defaults lose the key a player gives the back action, which acts everywhere.
    chosen[static_cast<std::size_t>(KeyAction::back)] = true;
    key_bindings_assign(bindings, KeyAction::back, {{'h', 0}}, chosen);
    EXPECT_FALSE(bindings.binds(KeyAction::cursorLeft, {'h', 0}));
    // Only the clashing chord is taken away; the action keeps its other defaults.
    EXPECT_TRUE(bindings.binds(KeyAction::cursorLeft, {'a', 0}));

    // Duplicates are found after parsing, so "Shift+Tab" repeats "shift+tab" and is dropped. An
    // unknown name is set aside for reporting and does not spoil the rest of the list.
    const KeyListRead read = key_list_parse({"shift+tab", "nope", "Shift+Tab", "?"});
    EXPECT_EQ(read.keys, (std::vector<KeyChord>{{keyTab, keyModShift}, {'?', 0}}));
    EXPECT_EQ(read.unknown, (std::vector<std::string>{"nope"}));
    EXPECT_EQ(key_list_names(read.keys), (std::vector<std::string>{"shift+tab", "?"}));
}

} // namespace
} // namespace vornisk
