// The global record.
#include "core/globals.hpp"

#include <nlohmann/json.hpp>

namespace vornisk {

// Holds the program's one shared record of settings and state, and gives indexed access to its
// theme colours. color_roles points into the live record and theme_colors into a given theme, both
// in the order of colorRoleNames, so one index means the same colour in all three. A change to
// that order must be made in all of them together.
Globals global;

const char* const colorRoleNames[colorRoleCount] = {"backColor",       "solidColor", "clearedColor",
                                                    "textColor",       "buttonTextColor", "mineColor",
                                                    "buttonColor",     "flagColor",  "cardColor"};

// Writing through these pointers changes the live colours. They stay valid after global_reset,
// which assigns to the record in place.
std::array<Color*, colorRoleCount> color_roles()
{
    Globals& g = global;
    return {&g.backColor,  &g.solidColor,  &g.clearedColor, &g.textColor, &g.buttonTextColor,
            &g.mineColor,  &g.buttonColor, &g.flagColor,    &g.cardColor};
}

// The pointers lead into t itself, so the theme must outlive their use.
std::array<const Color*, colorRoleCount> theme_colors(const Theme& t)
{
    return {&t.backColor, &t.solidColor,  &t.clearedColor, &t.textColor, &t.buttonTextColor,
            &t.mineColor, &t.buttonColor, &t.flagColor,    &t.cardColor};
}

void global_reset()
{
    // Also empties the scores, the themes and the menu stack, since a fresh record has none.
    global = Globals{};
}

// Adds its keys to out, which must be null or already an object; other keys in it are kept.
void global_dump(nlohmann::json& out)
{
    const Globals& g = global;
    out["osType"] = os_kind_name(g.osType);
    out["deviceType"] = g.deviceType == DeviceKind::other ? "other" : (g.deviceType == DeviceKind::ipad ? "ipad" : "ipadPro");
    out["onPhone"] = g.onPhone;
    out["internalWidth"] = g.internalWidth;
    out["internalHeight"] = g.internalHeight;
    out["displayRatio"] = g.displayRatio;
    out["windowWidth"] = g.windowWidth;
    out["windowHeight"] = g.windowHeight;
    out["guiWidth"] = g.guiWidth;
    out["guiHeight"] = g.guiHeight;
    out["dpi"] = g.dpi;
    out["dpiScaleFactor"] = g.dpiScaleFactor;
    out["dpiScale"] = g.dpiScale;
    out["forceWindowX"] = g.forceWindowX;
    out["forceWindowY"] = g.forceWindowY;
    out["lastWindowX"] = g.lastWindowX;
    out["lastWindowY"] = g.lastWindowY;

    out["vibrate"] = g.vibrate;
    out["audioVolume"] = g.audioVolume;
    out["clearAnimation"] = g.clearAnimation;
    out["tweenEnabled"] = g.tweenEnabled;
    out["showTimer"] = g.showTimer;
    out["showTimerMenu"] = g.showTimerMenu;
    out["switchedControls"] = g.switchedControls;
    out["showSwitchButton"] = g.showSwitchButton;
    out["showMines"] = g.showMines;
    out["noGuess"] = g.noGuess;
    out["gridWidth"] = g.gridWidth;
    out["gridHeight"] = g.gridHeight;
    out["mineCount"] = g.mineCount;
    out["presetGrid"] = g.presetGrid;
    out["currentTheme"] = g.currentTheme;

    // Set before the loop so that an empty score table still appears, as an empty object.
    out["highScores"] = nlohmann::json::object();
    for (const auto& [label, time] : g.highScores) {
        out["highScores"][label] = time;
    }
    out["saveVersion"] = g.saveVersion;
    out["oldSaveExists"] = g.oldSaveExists;
    out["saveExists"] = g.saveExists;

    out["deltaTimeGameS"] = g.deltaTimeGameS;
    out["deltaTimeGame"] = g.deltaTimeGame;
    out["deltaTimeGameUS"] = g.deltaTimeGameUS;
    out["menuStack"] = g.menuStack;

    out["themeNames"] = g.themeNames;
    const auto roles = color_roles();
    for (int i = 0; i < colorRoleCount; ++i) {
        // Written under the role's name as hex text, so a colour still at its default reads
        // #FFFFFF.
        out[colorRoleNames[i]] = color_to_text(*roles[static_cast<std::size_t>(i)]);
    }

    out["mipMap"] = g.mipMap;
    out["mipMapScale"] = g.mipMapScale;
}

} // namespace vornisk
