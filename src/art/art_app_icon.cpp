// The application icon: a covered cell of the board, its rounded square filling the icon,
// with the board's flag standing on it.
#include "art/art_pieces.hpp"

namespace vornisk {

namespace {

// The tile leaves a margin of 1/16 of the icon, as desktop icons of one family do.
constexpr double marginShare = 1.0 / 16;
// The flag's height (its bounding box) as a share of the tile's side.
constexpr double flagShare = 0.66;
// Below this half width in pixels the pole would fade into its neighbours' grey: the whole
// flag is thickened to keep it (it matters at 16 and 32 pixels).
constexpr double minPoleHalfPx = 0.85;
constexpr double poleHalfUnits = 4;

std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t)
{
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

} // namespace

Image art_app_icon(int size, Color tile, Color flag)
{
    using namespace art;
    const double side = size * (1 - 2 * marginShare);
    const Vec centre{size / 2.0, size / 2.0};
    // Board units to pixels: the tile is the cell's rounded square.
    const double tileScale = side / (2 * squareHalfSide);
    const Mask tileMask = rasterize(size, size, [&](Vec p) {
        return sd_round_box(p, centre, side / 2, side / 2, squareCornerRadius * tileScale);
    });
    const double flagScale = side * flagShare / flagBoxHeight;
    const double thicken = std::max(0.0, minPoleHalfPx - poleHalfUnits * flagScale);
    const Mask flagMask = rasterize(size, size, [&](Vec p) {
        const Vec q = (p - centre) * (1 / flagScale) + flagBoxCentre;
        return flag_distance(q) * flagScale - thicken;
    });
    Image image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (std::size_t i = 0; i < tileMask.alpha.size(); ++i) {
        // The flag lies inside the tile: its coverage picks the colour, the tile's the opacity.
        const double f = flagMask.alpha[i];
        std::uint8_t* out = &image.rgba[i * 4];
        out[0] = mix(tile.r, flag.r, f);
        out[1] = mix(tile.g, flag.g, f);
        out[2] = mix(tile.b, flag.b, f);
        out[3] = static_cast<std::uint8_t>(std::lround(std::max(static_cast<double>(tileMask.alpha[i]), f) * 255));
    }
    return image;
}

} // namespace vornisk
