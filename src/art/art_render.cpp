// Makes a picture's frame: the picture's own drawing at full size, then, for pictures with
// levels of detail, halved by the box filter once per level.
#include <algorithm>

#include "art/art.hpp"
#include "art/art_pieces.hpp"
#include "art/sdf.hpp"

namespace vornisk {

namespace {

Image draw_full_size(Sprite sprite, int frame)
{
    using namespace art;
    switch (sprite) {
    case Sprite::sMask: return draw_cell_mask();
    case Sprite::sSquare: return draw_square();
    case Sprite::sSquareSlightRot: return draw_square_slight_rot();
    case Sprite::sMine: return draw_mine();
    case Sprite::sFlag: return draw_flag();
    case Sprite::sFlagPole: return draw_flag_pole();
    case Sprite::sFlagStand: return draw_flag_stand();
    case Sprite::sBackGearAnimation: return draw_back_gear(frame);
    case Sprite::sCircle: return draw_circle();
    case Sprite::sCircleShadow: return draw_circle_shadow();
    case Sprite::sBigFlag: return draw_big_flag();
    case Sprite::sButtonCorner: return draw_button_corner();
    case Sprite::sButtonMiddle: return draw_button_middle();
    case Sprite::sSmallBoxStraight: return draw_small_box_straight();
    case Sprite::sSliderMask: return draw_slider_mask();
    case Sprite::sSliderLine: return draw_slider_line();
    case Sprite::sToggleLine: return draw_toggle_line();
    case Sprite::sCircleSmall: return draw_circle_small();
    case Sprite::sIconFlag: return draw_icon_flag();
    case Sprite::sIconSquare: return draw_icon_square();
    case Sprite::sIconTimer: return draw_icon_timer();
    case Sprite::sIconRecord: return draw_icon_record();
    case Sprite::sDivider: return draw_divider();
    case Sprite::sDropshadow: return draw_dropshadow();
    case Sprite::sCard: return draw_card();
    case Sprite::count: break;
    }
    return {};
}

} // namespace

Image art_render(Sprite sprite, int frame)
{
    const SpriteInfo& info = sprite_info(sprite);
    frame = std::clamp(frame, 0, info.frames - 1);
    if (!info.levelsOfDetail) {
        return draw_full_size(sprite, frame);
    }
    // Frames are usually asked for in order, so the last level made is kept to start the
    // next one from (each level is the one before halved: the same pixels either way).
    struct Last {
        Sprite sprite = Sprite::count;
        int frame = -1;
        Image image;
    };
    thread_local Last last;
    Image image;
    int level = 0;
    if (last.sprite == sprite && last.frame <= frame) {
        image = last.image;
        level = last.frame;
    } else {
        image = draw_full_size(sprite, 0);
    }
    for (; level < frame; ++level) {
        image = art::box_half(image);
    }
    last = {sprite, frame, image};
    return image;
}

} // namespace vornisk
