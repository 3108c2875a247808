// Provisional pixels: every picture as a soft-edged rounded box filling its frame, until
// each picture's own drawing code is written.
#include <algorithm>
#include <cmath>

#include "look/art/art.hpp"

namespace vornisk {

// Fills the sprite's frame with white and cuts a rounded box out of it through the alpha channel
// alone. Sprite and frame number decide nothing but the size.
Image art_render(Sprite sprite, int frame)
{
    Image image;
    image.width = sprite_frame_width(sprite, frame);
    image.height = sprite_frame_height(sprite, frame);
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 255);
    const double hw = image.width / 2.0;
    const double hh = image.height / 2.0;
    const double radius = std::min(hw, hh) * 0.3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double qx = std::max(std::abs(x + 0.5 - hw) - (hw - radius - 1), 0.0);
            const double qy = std::max(std::abs(y + 0.5 - hh) - (hh - radius - 1), 0.0);
            // Distance to the outline, negative inside. In a 100 x 100 frame the radius is 15:
            // halfway down, x = 0 gives 15.5 - 15 = 0.5 and alpha 0, x = 1 gives -0.5 and full
            // alpha.
            const double d = std::hypot(qx, qy) - radius;
            const double a = std::clamp(0.5 - d, 0.0, 1.0);
            image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return image;
}

} // namespace vornisk
