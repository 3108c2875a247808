// The drawing functions of the individual pictures, each making one frame at full size.
// art_render picks one of these and makes the smaller frames from it.
#pragma once

#include "look/art/art.hpp"

namespace vornisk::art {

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
