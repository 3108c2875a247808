// The art floor, over core.
// The art: the size, origin and frames of every picture, the fonts, and the code that makes
// each picture's pixels. Pure pixel code, no SDL: the renderer packs what this makes.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art_ids.hpp"
#include "core/color.hpp"

namespace vornisk {

struct SpriteInfo {
    const char* name;
    // Frame 0's size and origin, in its own pixels (for board pieces one world unit each).
    int width;
    int height;
    double originX;
    double originY;
    int frames;
    // Frames are levels of detail: frame k is frame 0 at 1/2^k of its resolution. Otherwise
    // every frame has frame 0's size (an animation).
    bool levelsOfDetail;
};

const SpriteInfo& sprite_info(Sprite sprite);
// The size of one frame in its own pixels, and its origin.
int sprite_frame_width(Sprite sprite, int frame);
int sprite_frame_height(Sprite sprite, int frame);
double sprite_frame_origin_x(Sprite sprite, int frame);
double sprite_frame_origin_y(Sprite sprite, int frame);

// Straight-alpha RGBA pixels, row by row from the top. Pictures are white or grey so that
// the colour they are drawn with tints them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Makes one frame of a picture (the same pixels every time).
Image art_render(Sprite sprite, int frame);

// The application's icon, `size` pixels square: a covered cell in `tile` with a flag in
// `flag`, coloured (not a tinted white picture), straight alpha, transparent around the tile.
// Drawn from the board's own shapes at the icon's resolution, so it is crisp at every size.
Image art_app_icon(int size, Color tile, Color flag);

struct FontInfo {
    const char* name;
    // A file of the font folder (assets/fonts in the build).
    const char* file;
    // Pixel size of the lettering drawn at scale 1.
    double size;
};

const FontInfo& font_info(Font font);

} // namespace vornisk
