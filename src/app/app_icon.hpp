// The application icon written by --icon SIZE FILE (the build makes the installed icons so).
#pragma once

#include <string>

namespace vornisk {

// The sizes --icon takes, in pixels.
inline constexpr int appIconMinSize = 16;
inline constexpr int appIconMaxSize = 1024;

// Writes the icon, size x size pixels, in the Default theme's colours to the PNG `path`.
// Returns the exit code: 0, or 1 with a message.
int write_app_icon(int size, const std::string& path);

} // namespace vornisk
