// The application icon as a PNG file.
#include "app/app_icon.hpp"

#include <cstdio>

#include "core/globals.hpp"
#include "art/art.hpp"
#include "look/themes.hpp"
#include "platform/sdl/sdl_png.hpp"

namespace vornisk {

// Draws the icon from two colours of the Default theme and saves it as a PNG. The themes are
// created first, since the lookup by name throws when the theme is not there.
int write_app_icon(int size, const std::string& path)
{
    scr_themes_create();
    const Theme& theme = global.themes.at("Default");
    const Image icon = art_app_icon(size, theme.solidColor, theme.flagColor);
    std::string error;
    if (!save_png(path, icon.width, icon.height, icon.rgba.data(), error)) {
        std::fprintf(stderr, "vornisk: cannot write the icon %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace vornisk
