// Parsing of headless scripts.
#include "platform/headless/script.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "core/number_text.hpp"
#include "core/printable.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {

// An error shows at most this much of its line.
constexpr std::size_t maxShownBytes = 200;

// Splits at whitespace, so a run of blanks counts as one separator and no word is ever empty.
std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// On failure `value` keeps what it held, because value_or() falls back to it; the result alone
// tells whether the word was a number.
bool parse_real(const std::string& word, double& value)
{
    const std::optional<double> number = finite_number(word);
    value = number.value_or(value);
    return number.has_value();
}

// The whole word must be used up: "12x" stops at the x and fails, although `value` already holds
// 12. An empty word, a leading "+" or a number too large for long fails too.
bool parse_whole(const std::string& word, long& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Checks one line; fills `command` or returns what is wrong.
std::string parse_line(const std::string& raw, ScriptCommand& command)
{
    // Works on a copy, since the caller still shows the raw line in its error. getline() leaves
    // the '\r' of a CRLF ending in place, and it would otherwise stick to the last word or to the
    // text.
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
        command.op = ScriptOp::frames;
        // script_parse() drops a frames command with a negative count. The `frames` command below
        // refuses negative counts, so a blank or comment line can't be confused with a real one.
        command.count = -1;  // nothing to do
        return {};
    }
    line = line.substr(first);
    const auto space = line.find_first_of(" \t");
    // Without a blank, `space` is npos and the whole line is the name. The name is taken before
    // the comment is cut, so "pause #x" is a pause but "pause#x" is an unknown command.
    const std::string name = line.substr(0, space);
    // `text` takes the rest of the line literally, '#' included.
    if (name == "text") {
        command.op = ScriptOp::text;
        // Only the one blank after the name is dropped: "text  hi" gives " hi", with its second
        // space kept.
        command.text = space == std::string::npos ? "" : line.substr(space + 1);
        return {};
    }
    // From here on '#' ends the line wherever it stands, so no argument of the commands below can
    // contain one.
    const auto hash = line.find('#');
    const auto words = words_of(hash == std::string::npos ? line : line.substr(0, hash));
    // `words` includes the command's name, hence n + 1: "move 0 10 20" has four words and passes
    // expect(3). The callers return its message before they index `words`, which keeps words[1] to
    // words[n] in range.
    const auto expect = [&](std::size_t n) -> std::string {
        if (words.size() != n + 1) {
            return "'" + name + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        }
        return {};
    };

    if (name == "dt") {
        command.op = ScriptOp::dt;
        if (auto e = expect(1); !e.empty()) return e;
        // Accepts 0 < seconds <= 3600; the checks run left to right, so the range is tested only
        // on a parsed value.
        if (!parse_real(words[1], command.seconds) || command.seconds <= 0 || command.seconds > 3600) {
            return "dt needs a duration in seconds above 0";
        }
        return {};
    }
    if (name == "frames") {
        command.op = ScriptOp::frames;
        if (auto e = expect(1); !e.empty()) return e;
        if (!parse_whole(words[1], command.count) || command.count < 0 || command.count > 100'000'000) {
            return "frames needs a whole number of frames, 0 or more";
        }
        return {};
    }
    if (name == "down" || name == "move" || name == "up") {
        command.op = name == "down" ? ScriptOp::down : (name == "move" ? ScriptOp::move : ScriptOp::up);
        if (auto e = expect(3); !e.empty()) return e;
        long slot = 0;
        // The range is checked while the slot is still a long, so the cast to int below can't
        // change its value.
        if (!parse_whole(words[1], slot) || slot < 0 || slot >= pointerSlots) {
            return "pointer slot must be 0 to 4";
        }
        command.slot = static_cast<int>(slot);
        if (!parse_real(words[2], command.x) || !parse_real(words[3], command.y)) {
            return "position must be two numbers";
        }
        return {};
    }
    if (name == "right") {
        command.op = ScriptOp::right;
        if (auto e = expect(2); !e.empty()) return e;
        if (!parse_real(words[1], command.x) || !parse_real(words[2], command.y)) {
            return "position must be two numbers";
        }
        return {};
    }
    if (name == "wheel") {
        command.op = ScriptOp::wheel;
        if (auto e = expect(1); !e.empty()) return e;
        if (words[1] != "up" && words[1] != "down") {
            return "wheel takes up or down";
        }
        command.wheel = words[1] == "up" ? 1 : -1;
        return {};
    }
    if (name == "key" || name == "keydown" || name == "keyup") {
        command.op = name == "key" ? ScriptOp::key : (name == "keydown" ? ScriptOp::keyHold : ScriptOp::keyLetGo);
        // A name of two words ("page up", "keypad +") is one name.
        if (words.size() < 2 || words.size() > 3) {
            return "'" + name + "' takes a key name (right, space, f, shift+tab, page up, ...)";
        }
        // A name of two words is joined with one space, however many stood between them in the
        // script: "page   up" becomes "page up".
        const std::string key = words.size() == 2 ? words[1] : words[1] + " " + words[2];
        const auto chord = key_chord_parse(key);
        // The modifier keys themselves are no chord, but can be pressed, held and let go.
        const auto modifierKey = key_code_of(key);
        // A chord wins; the plain key code is used only when the name doesn't parse as a chord.
        if (chord) {
            command.key = chord->key;
            command.keyModifiers = chord->modifiers;
        } else if (modifierKey) {
            command.key = *modifierKey;
        } else {
            return "no key is named '" + key + "' (names are SDL's in lower case: right, space, f, tab, "
                   "shift+right, page up, f1, ?)";
        }
        return {};
    }
    // The player's request for a hint: the first key bound to the hint, in the next frame.
    if (name == "hint") {
        command.op = ScriptOp::hint;
        // expect() gives the empty string when no argument follows, which is also this function's
        // success value.
        return expect(0);
    }
    if (name == "solve-step") {
        command.op = ScriptOp::solveStep;
        // The count when no argument is given. "solve-step" alone presses once and "solve-step 5"
        // five times, while "solve-step 0" is refused.
        command.count = 1;
        if (words.size() > 2) {
            return "'solve-step' takes at most 1 argument";
        }
        if (words.size() == 2 && (!parse_whole(words[1], command.count) || command.count < 1 ||
                                  command.count > 100'000'000)) {
            return "solve-step takes a whole number of presses, 1 or more";
        }
        return {};
    }
    if (name == "resize") {
        command.op = ScriptOp::resize;
        if (auto e = expect(2); !e.empty()) return e;
        long w = 0;
        long h = 0;
        // Both sizes are bounded as longs before they are narrowed to int.
        if (!parse_whole(words[1], w) || !parse_whole(words[2], h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
            return "resize takes a width and a height from 1 to 16384";
        }
        command.width = static_cast<int>(w);
        command.height = static_cast<int>(h);
        return {};
    }
    if (name == "pause" || name == "quit") {
        command.op = name == "pause" ? ScriptOp::pause : ScriptOp::quit;
        return expect(0);
    }
    if (name == "dump" || name == "screenshot") {
        command.op = name == "dump" ? ScriptOp::dump : ScriptOp::screenshot;
        // The argument is a single word, so a name with a blank in it is refused as two arguments.
        if (auto e = expect(1); !e.empty()) return e;
        command.text = words[1];
        return {};
    }
    return "unknown command '" + name + "'";
}

} // namespace

// Stops at the first bad line. The result then holds an error and no commands, so a caller never
// gets the first half of a broken script.
ScriptParse script_parse(const std::string& source)
{
    ScriptParse result;
    std::istringstream in(source);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        ScriptCommand command;
        command.line = number;
        if (const std::string error = parse_line(line, command); !error.empty()) {
            // The line as it stands, escaped: a script's bytes never reach the terminal raw.
            result.error = "line " + std::to_string(number) + ": " + printable_text(error, maxShownBytes) + ": \"" +
                           printable_text(line, maxShownBytes) + "\"";
            result.commands.clear();
            return result;
        }
        // The mark parse_line() leaves for a line with nothing to do.
        if (command.op == ScriptOp::frames && command.count < 0) {
            continue;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

} // namespace vornisk
