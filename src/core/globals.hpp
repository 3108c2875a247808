// The global record: platform profile, settings, records, frame time, menu stack and
// theme colours. One struct, reached as `global` everywhere; tests reset it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/color.hpp"
#include "core/profile_kind.hpp"

namespace vornisk {

using ObjectId = std::int64_t;
inline constexpr ObjectId noObject = -1;

// Mines-left counter modes.
inline constexpr int showMinesAlways = 0;
inline constexpr int showMinesFive = 1;
inline constexpr int showMinesNever = 2;

struct Theme {
    std::string name;
    Color backColor;
    Color solidColor;
    Color clearedColor;
    Color textColor;
    Color buttonTextColor;
    Color mineColor;
    Color buttonColor;
    Color flagColor;
    Color cardColor;
};

struct Globals {
    // Platform profile.
    OsKind osType = OsKind::gnuLinux;
    DeviceKind deviceType = DeviceKind::other;
    int onPhone = 0;
    double internalWidth = 0;
    double internalHeight = 0;
    double displayRatio = 1;
    double windowWidth = 0;
    double windowHeight = 0;
    double guiWidth = 0;
    double guiHeight = 0;
    double dpi = 96;
    double dpiScaleFactor = 1;
    double dpiScale = 1;
    double forceWindowX = -1;
    double forceWindowY = -1;
    double lastWindowX = 0;
    double lastWindowY = 0;

    // Settings.
    int vibrate = 1;
    double audioVolume = 1;
    int clearAnimation = 1;
    int tweenEnabled = 1;
    int showTimer = 1;
    int showTimerMenu = 1;
    int switchedControls = 0;
    int showSwitchButton = 0;
    int showMines = showMinesFive;
    // Boards that logic alone clears from the first press; off, the first press places the
    // mines at random away from it.
    int noGuess = 0;
    int gridWidth = 7;
    int gridHeight = 10;
    int mineCount = 10;
    int presetGrid = 1;
    std::string currentTheme = "Default";

    // Records and saved-file flags.
    std::map<std::string, double> highScores;
    int saveVersion = 0;
    int oldSaveExists = 0;
    int saveExists = 0;

    // Frame time of the current frame, in seconds, milliseconds and microseconds.
    double deltaTimeGameS = 0.1 / 1'000'000;
    double deltaTimeGame = 0.1 / 1000;
    double deltaTimeGameUS = 0.1;

    // Open menus, front first.
    std::vector<ObjectId> menuStack;

    // Themes and the nine colour roles.
    std::map<std::string, Theme> themes;
    std::vector<std::string> themeNames;
    Color backColor = colorWhite;
    Color solidColor = colorWhite;
    Color clearedColor = colorWhite;
    Color textColor = colorWhite;
    Color buttonTextColor = colorWhite;
    Color mineColor = colorWhite;
    Color buttonColor = colorWhite;
    Color flagColor = colorWhite;
    Color cardColor = colorWhite;

    // Level of detail of the board drawing.
    int mipMap = 1;
    double mipMapScale = 2;
};

extern Globals global;

// The nine colour roles in one fixed order, with their names.
inline constexpr int colorRoleCount = 9;
extern const char* const colorRoleNames[colorRoleCount];
std::array<Color*, colorRoleCount> color_roles();
std::array<const Color*, colorRoleCount> theme_colors(const Theme& theme);

// Puts every global value back to its value before start-up.
void global_reset();

// The record as one JSON object, field names as above (for dumps).
void global_dump(nlohmann::json& out);

} // namespace vornisk
