// The overlay's density scale, shrunk on tiny windows.
#include "core/overlay_scale.hpp"

#include <algorithm>

#include "core/globals.hpp"

namespace vornisk {

double scr_overlay_scale()
{
    const double dpi = global.dpiScale;
    const double side = std::min(global.guiWidth, global.guiHeight);
    if (!(dpi > 0) || !(side > 0)) {
        return dpi;
    }
    return dpi * std::min(1.0, side / (overlayRoom * dpi));
}

} // namespace vornisk
