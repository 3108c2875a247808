// The drawing functions of the individual pictures, each making one frame at full size.
// art_render picks one of these and makes the smaller frames from it.
#pragma once

#include "art/art.hpp"
#include "art/sdf.hpp"

namespace vornisk::art {

// The whole flag (pole, cloth and stand) as a signed distance in board units measured from
// the foot of its pole, y up negative, and its bounding box in the same units.
double flag_distance(Vec q);
inline constexpr double flagBoxLeft = -22;
inline constexpr double flagBoxRight = 47;
inline constexpr double flagBoxTop = -77;
inline constexpr double flagBoxBottom = 4;
inline constexpr double flagBoxHeight = flagBoxBottom - flagBoxTop;
inline constexpr Vec flagBoxCentre{(flagBoxLeft + flagBoxRight) / 2, (flagBoxTop + flagBoxBottom) / 2};
// The cell's rounded square: half its side and its corner radius, in board units.
inline constexpr double squareHalfSide = 74;
inline constexpr double squareCornerRadius = 22;

// The board (frame 0, one pixel per world unit).
Image draw_cell_mask();
Image draw_square();
Image draw_square_slight_rot();
Image draw_mine();
Image draw_flag();
Image draw_flag_pole();
Image draw_flag_stand();
Image draw_big_flag();

// The overlay's settings gear turning into the back arrow; frame 0 to 13.
Image draw_back_gear(int frame);

// Discs, boxes and lines of the overlay and the menus.
Image draw_circle();
Image draw_circle_shadow();
Image draw_button_corner();
Image draw_button_middle();
Image draw_small_box_straight();
Image draw_slider_mask();
Image draw_slider_line();
Image draw_toggle_line();
Image draw_circle_small();
Image draw_divider();
Image draw_dropshadow();
Image draw_card();

// Menu icons on a 128 x 128 grid.
Image draw_icon_flag();
Image draw_icon_square();
Image draw_icon_timer();
Image draw_icon_record();

} // namespace vornisk::art
