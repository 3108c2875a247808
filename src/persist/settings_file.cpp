// The settings file "save.json".
#include "persist/settings_file.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "persist/file_care.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
using nlohmann::json;

const char* const settingsFile = "save.json";

// Thousands of records take a few hundred KB; a file far beyond that is not a settings file.
constexpr JsonLimits settingsLimits{4u << 20, 200'000, 32};

// The board sides and mine counts the game offers; larger ones in the file are taken at the
// nearest playable value.
constexpr long long maxSettingsSide = 200;
constexpr long long maxSettingsMines = 9999;

// Window sides a canvas can be made for; a larger value in the file is damage.
constexpr long long maxWindowSide = 8192;
// Window positions beyond this lie on no display.
constexpr long long maxWindowOffset = 1'000'000;

long long whole_of(double value)
{
    return std::isfinite(value) ? std::llround(std::clamp(value, -9e15, 9e15)) : 0;
}

// A 0/1 setting: a JSON boolean, or a whole number taken as it stands.
void read_flag(const json& object, const char* key, int& setting, const std::string& where, ReadResult& result)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if (found->is_boolean()) {
        setting = found->get<bool>() ? 1 : 0;
    } else if (const auto v = json_whole(*found, INT_MIN, INT_MAX)) {
        setting = static_cast<int>(*v);
    } else {
        result.ignore(where + key);
    }
}

// A whole-number setting within [low, high]: nothing when missing or unusable (noted).
std::optional<long long> read_whole(const json& object, const char* key, long long low, long long high,
                                    const std::string& where, ReadResult& result)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    const auto v = json_whole(*found, low, high);
    if (!v) {
        result.ignore(where + key);
    }
    return v;
}

// The object under key, or nothing when it is missing or no object (noted).
const json* read_object(const json& object, const char* key, ReadResult& result)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return nullptr;
    }
    if (!found->is_object()) {
        result.ignore(key);
        return nullptr;
    }
    return &*found;
}

// A whole number within [low, high]: a larger or smaller one is taken at the nearest bound
// (and noted as changed), anything else is ignored.
std::optional<long long> read_clamped(const json& object, const char* key, long long low, long long high,
                                      const std::string& where, ReadResult& result)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    const auto v = json_whole(*found, -(1LL << 53), 1LL << 53);
    if (!v) {
        result.ignore(where + key);
        return std::nullopt;
    }
    const long long taken = std::clamp(*v, low, high);
    if (taken != *v) {
        result.change(where + key + " " + std::to_string(*v) + " as " + std::to_string(taken));
    }
    return taken;
}

void read_grid_size(const json& file, ReadResult& result)
{
    Globals& g = global;
    const json* grid = read_object(file, "grid_size", result);
    if (grid != nullptr) {
        if (const auto width = read_clamped(*grid, "width", 1, maxSettingsSide, "grid_size ", result)) {
            g.gridWidth = static_cast<int>(*width);
        }
        if (const auto height = read_clamped(*grid, "height", 1, maxSettingsSide, "grid_size ", result)) {
            g.gridHeight = static_cast<int>(*height);
        }
    }
    if (static_cast<long long>(g.gridWidth) * g.gridHeight < 2) {
        // A board of one cell has no room for a mine beside the first press, and the sliders
        // offer no board without mines: such a board could only be lost at the first press.
        // It is taken as the default board.
        const Globals defaults;
        result.change("grid_size " + std::to_string(g.gridWidth) + " x " + std::to_string(g.gridHeight) + " as " +
                      std::to_string(defaults.gridWidth) + " x " + std::to_string(defaults.gridHeight) + " with " +
                      std::to_string(defaults.mineCount) + " mines (no room for a mine beside the first press)");
        g.gridWidth = defaults.gridWidth;
        g.gridHeight = defaults.gridHeight;
        g.mineCount = defaults.mineCount;
        if (grid != nullptr) {
            read_flag(*grid, "preset", g.presetGrid, "grid_size ", result);
        }
        return;
    }
    // At least one cell stays free of mines for the first press.
    const long long cells = static_cast<long long>(g.gridWidth) * g.gridHeight;
    const long long most = std::min(maxSettingsMines, std::max(cells - 1, 1LL));
    if (grid != nullptr) {
        if (const auto mines = read_clamped(*grid, "mines", 1, most, "grid_size ", result)) {
            g.mineCount = static_cast<int>(*mines);
        }
        read_flag(*grid, "preset", g.presetGrid, "grid_size ", result);
    }
    if (g.mineCount > most) {
        result.change("grid_size mines " + std::to_string(g.mineCount) + " as " + std::to_string(most));
        g.mineCount = static_cast<int>(most);
    }
}

void read_window_size(const json& file, ReadResult& result)
{
    const json* window = read_object(file, "window_size", result);
    if (window == nullptr) {
        return;
    }
    Globals& g = global;
    const Display& display = *platform().display;
    const auto x = read_whole(*window, "x", -maxWindowOffset, maxWindowOffset, "window_size ", result);
    const auto y = read_whole(*window, "y", -maxWindowOffset, maxWindowOffset, "window_size ", result);
    g.forceWindowX = static_cast<double>(x.value_or(display.window_x()));
    g.forceWindowY = static_cast<double>(y.value_or(display.window_y()));
    // A window larger than the display could not be seen whole; it opens at the display's size.
    const auto side = [&](const char* key, int displaySide, double& setting) {
        const long long most = displaySide > 0 ? std::min<long long>(displaySide, maxWindowSide) : maxWindowSide;
        if (const auto v = read_clamped(*window, key, 1, most, "window_size ", result)) {
            setting = static_cast<double>(*v);
        }
    };
    side("width", display.display_width(), g.windowWidth);
    side("height", display.display_height(), g.windowHeight);
}

void read_highscores(const json& file, ReadResult& result)
{
    const json* scores = read_object(file, "highscores", result);
    if (scores == nullptr) {
        return;
    }
    int bad = 0;
    for (const auto& [key, value] : scores->items()) {
        // A measured time is never negative; such a record could never be beaten.
        const auto time = json_number(value);
        if (time && *time >= 0) {
            global.highScores[key] = *time;
        } else {
            ++bad;
        }
    }
    if (bad > 0) {
        result.ignore(std::to_string(bad) + " highscores entries");
    }
}

void read_look_and_feel(const json& file, ReadResult& result)
{
    Globals& g = global;
    read_flag(file, "vibrate", g.vibrate, "", result);
    if (const auto found = file.find("volume"); found != file.end()) {
        if (found->is_boolean()) {
            g.audioVolume = found->get<bool>() ? 1 : 0;
        } else if (const auto v = json_number(*found)) {
            g.audioVolume = *v;
        } else {
            result.ignore("volume");
        }
    }
    if (const auto found = file.find("theme"); found != file.end()) {
        if (found->is_string()) {
            g.currentTheme = found->get<std::string>();
        } else {
            result.ignore("theme");
        }
    }
    read_flag(file, "clear_animation", g.clearAnimation, "", result);
    read_flag(file, "tween", g.tweenEnabled, "", result);
    read_flag(file, "timer", g.showTimer, "", result);
    read_flag(file, "timer_menu", g.showTimerMenu, "", result);
    read_flag(file, "switched_controls", g.switchedControls, "", result);
    read_flag(file, "switch_button", g.showSwitchButton, "", result);
    read_flag(file, "no_guess", g.noGuess, "", result);

    g.showMines = showMinesFive;
    if (const auto found = file.find("show_mines"); found != file.end()) {
        const std::string text = found->is_string() ? found->get<std::string>() : std::string();
        if (text == "never") {
            g.showMines = showMinesNever;
        } else if (text == "always") {
            g.showMines = showMinesAlways;
        } else if (text != "five") {
            result.ignore("show_mines");
        }
    }
}
// The keys of the actions the file names; the others keep theirs. A name no key has is
// left out of its list; a list of which no name could be read keeps the action's keys.
void read_key_bindings(const json& file, ReadResult& result)
{
    const json* keys = read_object(file, "keys", result);
    if (keys == nullptr) {
        return;
    }
    std::array<bool, keyActionCount> chosen{};
    std::vector<std::pair<KeyAction, std::vector<KeyChord>>> taken;
    for (const auto& [name, value] : keys->items()) {
        const KeyAction action = key_action_named(name);
        if (action == KeyAction::count) {
            result.ignore("keys " + name.substr(0, 40) + " (no such action)");
            continue;
        }
        std::vector<std::string> names;
        bool listOfNames = value.is_array();
        for (const json& entry : value.is_array() ? value : json::array()) {
            if (entry.is_string()) {
                names.push_back(entry.get<std::string>());
            } else {
                listOfNames = false;
            }
        }
        if (!listOfNames) {
            result.ignore("keys " + name + " (not a list of key names)");
            continue;
        }
        KeyListRead read = key_list_parse(names);
        for (const std::string& unknown : read.unknown) {
            result.ignore("keys " + name + " \"" + unknown.substr(0, 40) + "\" (no such key)");
        }
        // An empty list unbinds the action; a list of typing errors alone does not.
        if (read.keys.empty() && !names.empty()) {
            continue;
        }
        chosen[static_cast<std::size_t>(action)] = true;
        taken.emplace_back(action, std::move(read.keys));
    }
    for (auto& [action, chords] : taken) {
        key_bindings_assign(global.keyBindings, action, std::move(chords), chosen);
    }
}
} // namespace

bool boolify(double value)
{
    return value == 1;
}

std::string scr_showmines_get_string(int value)
{
    if (value == showMinesAlways) {
        return "always";
    }
    if (value == showMinesNever) {
        return "never";
    }
    return "five";
}

std::string scr_settings_text()
{
    const Globals& g = global;
    json file = json::object();
    file["grid_size"] = {{"width", g.gridWidth}, {"height", g.gridHeight}, {"mines", g.mineCount},
                         {"preset", boolify(g.presetGrid)}};
    if (!g.onPhone) {
        file["window_size"] = {{"x", whole_of(g.lastWindowX)},
                               {"y", whole_of(g.lastWindowY)},
                               {"width", whole_of(g.windowWidth)},
                               {"height", whole_of(g.windowHeight)}};
    }
    json scores = json::object();
    for (const auto& [key, time] : g.highScores) {
        scores[key] = time;
    }
    file["highscores"] = std::move(scores);
    file["theme"] = g.currentTheme;
    file["volume"] = g.audioVolume;
    file["vibrate"] = boolify(g.vibrate);
    file["clear_animation"] = boolify(g.clearAnimation);
    file["tween"] = boolify(g.tweenEnabled);
    file["timer"] = boolify(g.showTimer);
    file["timer_menu"] = boolify(g.showTimerMenu);
    file["switch_button"] = boolify(g.showSwitchButton);
    file["switched_controls"] = boolify(g.switchedControls);
    file["show_mines"] = scr_showmines_get_string(g.showMines);
    file["no_guess"] = boolify(g.noGuess);
    // Every action with its keys, so that a player who edits the file finds them all.
    json keys = json::object();
    for (int i = 0; i < keyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        keys[key_action_info(action).name] = key_list_names(g.keyBindings.of(action));
    }
    file["keys"] = std::move(keys);
    return json_text(file);
}

ReadResult scr_settings_read(std::string_view text)
{
    ReadResult result;
    const std::optional<json> file = parse_json_object(text, settingsLimits, result);
    if (file) {
        result.read = true;
        read_grid_size(*file, result);
        if (!global.onPhone) {
            read_window_size(*file, result);
        }
        read_highscores(*file, result);
        read_look_and_feel(*file, result);
        read_key_bindings(*file, result);
    }
    if (!global.themes.contains(global.currentTheme)) {
        result.ignore("theme \"" + global.currentTheme.substr(0, 40) + "\" (no such theme)");
        global.currentTheme = "Default";
    }
    // The next write builds the file from what was taken: whatever was ignored would be gone,
    // so the file as it was is kept aside first.
    result.keepFile = result.read && !result.ignored.empty();
    return result;
}

void scr_load_settings()
{
    care_reset();
    ReadResult result;
    const FileRead file = care_load(settingsFile, settingsLimits.maxBytes, result);
    if (file.status == ReadStatus::missing) {
        return;
    }
    if (file.ok()) {
        result = scr_settings_read(file.content);
    }
    if (!result.read || result.keepFile) {
        care_keep(settingsFile, file.status, result);
    }
    log_read_result(settingsFile, result);
}

bool scr_settings_write()
{
    // A file the start-up could not open is the player's and stays as it is (said at start-up).
    if (!care_may_replace(settingsFile)) {
        return false;
    }
    // The text is taken from the settings of this frame; the writer writes and syncs it, and a
    // newer one handed over before it is written takes its place.
    return platform().files->replace_in_background(settingsFile, [text = scr_settings_text()] { return text; });
}

} // namespace vornisk
