// 24-bit RGB colours, blended channel by channel.
#pragma once

#include <cstdint>
#include <string>

namespace vornisk {

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color color_hex(std::uint32_t rgb)
{
    return Color{static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                 static_cast<std::uint8_t>(rgb & 0xFF)};
}

inline constexpr Color colorWhite = color_hex(0xFFFFFF);

// #RRGGBB
std::string color_to_text(Color c);

// Channel-wise blend start + (end - start) * t, rounded to the nearest whole value.
Color color_blend(Color start, Color end, double t);

} // namespace vornisk
