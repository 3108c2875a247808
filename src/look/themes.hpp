// The look floor, over platform, art and core.
// The six colour themes, the nine colour roles they set, and the colour index of menu sprites.
#pragma once

#include <string>

#include "core/color.hpp"
#include "core/globals.hpp"

namespace vornisk {

Theme scr_theme_create(const std::string& name, Color back, Color solid, Color cleared, Color text, Color buttonText,
                       Color mine, Color button, Color flag, Color card);

// Builds `themes` and `themeNames` from the six built-in themes.
void scr_themes_create();

// Sets `currentTheme` and the nine roles to the named theme at once. A name that names no
// theme applies "Default".
void scr_theme_apply(const std::string& name);

// Starts a cross-fade of the nine roles to the theme's colours (currentTheme is the caller's).
void scr_fade_theme(const Theme& theme);

// Creates the fader and hands it the nine end colours (note: solid colour first).
void scr_fade_colors(Color solid, Color back, Color cleared, Color text, Color buttonText, Color mine, Color button,
                     Color flag, Color card);

// The role named by a menu sprite's colour index 1..9; white for any other index.
Color scr_get_color(int index);

} // namespace vornisk
