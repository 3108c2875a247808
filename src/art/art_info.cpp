// Sizes, origins and frame counts of the pictures, and the fonts: the data the drawing
// routines scale by.
#include "art/art.hpp"

#include <array>
#include <cmath>

namespace vornisk {

namespace {

// Board pieces are measured in world units (a cell is 160) at frame 0. The flag pieces'
// origin is the foot of the pole, placed 30 units below the cell's centre; their box holds
// the flag closely (its sides multiples of 8, so every level of detail has the same box),
// so that turned and overshooting it stays within the cell.
constexpr std::array<SpriteInfo, spriteCount> sprites{{
    {"sMask", 160, 160, 80, 80, 4, true},
    {"sSquare", 160, 160, 80, 80, 4, true},
    {"sSquareSlightRot", 192, 192, 96, 96, 1, false},
    {"sMine", 160, 160, 80, 80, 4, true},
    {"sFlag", 80, 88, 32, 78, 4, true},
    {"sFlagPole", 80, 88, 32, 78, 4, true},
    {"sFlagStand", 80, 88, 32, 78, 4, true},
    {"sBackGearAnimation", 128, 128, 64, 64, 14, false},
    {"sCircle", 256, 256, 128, 128, 1, false},
    {"sCircleShadow", 320, 320, 160, 160, 1, false},
    {"sBigFlag", 256, 256, 128, 128, 1, false},
    // A quarter disc filling the upper-right quadrant of its origin.
    {"sButtonCorner", 64, 64, 0, 64, 1, false},
    {"sButtonMiddle", 256, 256, 128, 128, 1, false},
    {"sSmallBoxStraight", 374, 84, 187, 42, 1, false},
    {"sSliderMask", 1024, 128, 512, 64, 1, false},
    {"sSliderLine", 512, 32, 256, 16, 1, false},
    {"sToggleLine", 224, 64, 112, 32, 1, false},
    {"sCircleSmall", 80, 80, 40, 40, 1, false},
    {"sIconFlag", 128, 128, 64, 64, 1, false},
    {"sIconSquare", 128, 128, 64, 64, 1, false},
    {"sIconTimer", 128, 128, 64, 64, 1, false},
    {"sIconRecord", 128, 128, 64, 64, 1, false},
    {"sDivider", 512, 16, 256, 8, 1, false},
    // The shadow falls off from its origin edge (x = 0) toward +x.
    {"sDropshadow", 32, 256, 0, 128, 1, false},
    {"sCard", 512, 512, 256, 256, 1, false},
}};

constexpr std::array<FontInfo, fontCount> fonts{{
    {"fMineTextMip0", "Roboto-Medium.ttf", 136},
    {"fMineTextMip1", "Roboto-Medium.ttf", 68},
    {"fMineTextMip2", "Roboto-Medium.ttf", 34},
    {"fMineTextMip3", "Roboto-Medium.ttf", 17},
    {"fLightMenu", "Roboto-Light.ttf", 48},
    {"fMenu", "Roboto-Regular.ttf", 56},
    {"fMenuDefault", "Roboto-Regular.ttf", 56},
    {"fMenuTitle", "Roboto-Light.ttf", 96},
    {"fMenuScore", "Roboto-Light.ttf", 72},
}};

int level_divisor(Sprite sprite, int frame)
{
    const SpriteInfo& info = sprite_info(sprite);
    return info.levelsOfDetail && frame > 0 ? 1 << frame : 1;
}

} // namespace

const SpriteInfo& sprite_info(Sprite sprite)
{
    return sprites[static_cast<std::size_t>(sprite)];
}

int sprite_frame_width(Sprite sprite, int frame)
{
    return sprite_info(sprite).width / level_divisor(sprite, frame);
}

int sprite_frame_height(Sprite sprite, int frame)
{
    return sprite_info(sprite).height / level_divisor(sprite, frame);
}

double sprite_frame_origin_x(Sprite sprite, int frame)
{
    return sprite_info(sprite).originX / level_divisor(sprite, frame);
}

double sprite_frame_origin_y(Sprite sprite, int frame)
{
    return sprite_info(sprite).originY / level_divisor(sprite, frame);
}

const FontInfo& font_info(Font font)
{
    return fonts[static_cast<std::size_t>(font)];
}

} // namespace vornisk
