// Drawing of menus and their items, in GUI units, through the platform's Draw interface.
//
// Each item routine draws on behalf of the menu that owns the item: it reads that menu's
// opacity `alpha`, its clock `menuTime`, its `width` and its press colours. (cx, cy) is the
// item's anchor and (w, h) its size, both in GUI units (menu_item_rect gives them).
#pragma once

#include "core/color.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

// An item's anchor and size in GUI units, from its menu's rectangle.
struct MenuItemRect {
    double cx = 0;
    double cy = 0;
    double w = 0;
    double h = 0;
};
MenuItemRect menu_item_rect(const oMenuControl& menu, const oMenuObject& item);

// A filled box with rounded corners (radius 64/270 of the shorter side) from four
// non-overlapping corner pieces and three straight pieces, so a translucent box is even.
void draw_rounded_box(double x0, double y0, double x1, double y1, Color color, double alpha);
// The same with corners of the given radius (at most half the shorter side): a large panel
// keeps small corners.
void draw_rounded_box_radius(double x0, double y0, double x1, double y1, double radius, Color color, double alpha);

// The outline of a rounded box, `thickness` wide inside (x0, y0)-(x1, y1), its corners as
// round as the box's. Draws into a canvas: the corners' inner parts are erased.
void draw_rounded_ring(double x0, double y0, double x1, double y1, double thickness, Color color);

// A label's text is drawn h / 84 tall, narrowed to fit the label's width when it is wider.
double scr_menu_label_scale(const oMenuObjectLabel& label, double w, double h);
// Where a label's text lies, by its alignment around the anchor (its measured line box).
MenuItemRect menu_label_text_rect(const oMenuControl& menu, const oMenuObjectLabel& label);

void scr_menu_draw_button(const oMenuObjectButton& button, double cx, double cy, double w, double h);
void scr_menu_draw_label(const oMenuObjectLabel& label, double cx, double cy, double w, double h);
void scr_menu_draw_sprite(const oMenuObjectSprite& sprite, double cx, double cy, double w, double h);
// Renders the strip of entries into the slider's own canvas (created, recreated or resized
// to w x h as needed).
void scr_menu_draw_slider_text(oMenuObjectSlider& slider, double w, double h);
// Erases both ends of the strip; expects the erasing blend mode to be set.
void scr_menu_draw_slider_mask(oMenuObjectSlider& slider, double w, double h);
void scr_menu_draw_slider_lines(const oMenuObjectSlider& slider, double cx, double cy, double w, double h);
void scr_menu_draw_toggle(const oMenuObjectToggle& toggle, double cx, double cy, double w, double h);

// Releases the slider's canvas (when the slider is destroyed).
void scr_menu_slider_free_canvas(oMenuObjectSlider& slider);

} // namespace vornisk
