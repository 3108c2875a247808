// 24-bit RGB colours.
#include "core/color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vornisk {

// Formats colours as hex text and blends pairs of them, keeping no state.
std::string color_to_text(Color c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

Color color_blend(Color start, Color end, double t)
{
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        const double v = a + (static_cast<double>(b) - a) * t;
        // With t outside 0 to 1 the value can leave the byte range; without the clamp, 300 would
        // wrap to 44.
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return Color{channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b)};
}

} // namespace vornisk
