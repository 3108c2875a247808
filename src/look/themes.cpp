// The six colour themes and the colour index.
#include "look/themes.hpp"

#include "look/color_changer.hpp"

namespace vornisk {

// Builds the table of built-in themes and brings the global colour roles to a theme, at once or
// through a fader object. scr_themes_create has to run before scr_theme_apply can find a name.
// scr_fade_theme goes through scr_fade_colors to a new oColorChanger, which moves the roles over
// its following steps. scr_get_color reads the roles as they stand, so during a fade it returns
// blended colours.
Theme scr_theme_create(const std::string& name, Color back, Color solid, Color cleared, Color text, Color buttonText,
                       Color mine, Color button, Color flag, Color card)
{
    return Theme{name, back, solid, cleared, text, buttonText, mine, button, flag, card};
}

void scr_themes_create()
{
    const auto c = color_hex;
    const Theme list[] = {
        scr_theme_create("Default", c(0xFFFFFF), c(0x00C853), c(0xB9F6CA), c(0x333333), c(0x000000), c(0x000000),
                         c(0x47E049), c(0xFFFFFF), c(0xEEEEEE)),
        scr_theme_create("Dark", c(0x000000), c(0x1B5E20), c(0x232323), c(0xFFFFFF), c(0xFFFFFF), c(0xFFFFFF),
                         c(0x1B5E20), c(0xFFFFFF), c(0x222222)),
        scr_theme_create("Red", c(0xFFFFFF), c(0xE53935), c(0xDDDDDD), c(0x000000), c(0xFFFFFF), c(0x000000),
                         c(0xE53935), c(0xFFFFFF), c(0xEEEEEE)),
        scr_theme_create("Contrast", c(0xFFFFFF), c(0x000000), c(0xDDDDDD), c(0x000000), c(0xFFFFFF), c(0xFFFFFF),
                         c(0x000000), c(0xFFFFFF), c(0xFFFFFF)),
        scr_theme_create("Night", c(0x000000), c(0x222222), c(0x000000), c(0xDDDDDD), c(0x000000), c(0xFFFFFF),
                         c(0xAAAAAA), c(0xDDDDDD), c(0x333333)),
        scr_theme_create("Tovi", c(0xFFFFFF), c(0x00C853), c(0xFFFFFF), c(0x333333), c(0x000000), c(0x000000),
                         c(0x47E049), c(0xFFFFFF), c(0xEEEEEE)),
    };
    // Emptied first, so that building the themes again does not list each name twice.
    global.themes.clear();
    global.themeNames.clear();
    for (const Theme& theme : list) {
        global.themes[theme.name] = theme;
        global.themeNames.push_back(theme.name);
    }
}

void scr_theme_apply(const std::string& name)
{
    auto found = global.themes.find(name);
    if (found == global.themes.end()) {
        found = global.themes.find("Default");
        // Before the themes are built even "Default" is missing; the roles and currentTheme then
        // stay as they are.
        if (found == global.themes.end()) {
            return;
        }
    }
    const Theme& theme = found->second;
    // Takes the name from the theme found, so after the fallback currentTheme reads "Default" and
    // not the unknown name.
    global.currentTheme = theme.name;
    const auto roles = color_roles();
    const auto colors = theme_colors(theme);
    // The two lists are paired by position, so both must name the roles in the same order.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        *roles[i] = *colors[i];
    }
}

void scr_fade_theme(const Theme& theme)
{
    scr_fade_colors(theme.solidColor, theme.backColor, theme.clearedColor, theme.textColor, theme.buttonTextColor,
                    theme.mineColor, theme.buttonColor, theme.flagColor, theme.cardColor);
}

void scr_fade_colors(Color solid, Color back, Color cleared, Color text, Color buttonText, Color mine, Color button,
                     Color flag, Color card)
{
    auto& fader = runtime().create<oColorChanger>(0);
    // Set after creation, because on_create fills end with the current colours. The order changes
    // here: the parameters begin with solid, the array with back.
    fader.end = {back, solid, cleared, text, buttonText, mine, button, flag, card};
}

Color scr_get_color(int index)
{
    // This numbering leaves the fader's role order from 5 on: 5 is the mine colour here, while the
    // fifth entry of the fader's arrays is the button text.
    switch (index) {
    case 1: return global.backColor;
    case 2: return global.solidColor;
    case 3: return global.clearedColor;
    case 4: return global.textColor;
    case 5: return global.mineColor;
    case 6: return global.buttonColor;
    case 7: return global.flagColor;
    case 8: return global.cardColor;
    case 9: return global.buttonTextColor;
    default: return colorWhite;
    }
}

} // namespace vornisk
