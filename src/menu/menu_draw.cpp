// The overlay draw of oMenuControl and the drawing routine of each item kind.
#include "menu/menu_draw.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/easing.hpp"
#include "core/globals.hpp"
#include "core/overlay_scale.hpp"
#include "core/numeric.hpp"
#include "art/art.hpp"
#include "look/themes.hpp"
#include "menu/menu_focus.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {

// Dereferences the platform's draw pointer untested, so whatever calls this needs a renderer in
// place. scr_menu_slider_free_canvas tests the pointer itself and does not come through here.
Draw& drawer()
{
    return *platform().draw;
}

// Text sizes are given against a reference item of 374 x 84 GUI units.
constexpr double referenceWidth = 374;
// Item size divided by these gives the text scale: an item 42 units tall draws its text at 42 / 84
// = 0.5.
constexpr double referenceHeight = 84;

// An item without a menu counts as fully opaque here, and menu_time gives it a clock of 0, so the
// item routines can draw one that has no owner.
double menu_alpha(const oMenuObject& item)
{
    return item.menu != nullptr ? item.menu->alpha : 1;
}

double menu_time(const oMenuObject& item)
{
    return item.menu != nullptr ? item.menu->menuTime : 0;
}

double picture_width(Sprite sprite)
{
    return sprite_info(sprite).width;
}

double picture_height(Sprite sprite)
{
    return sprite_info(sprite).height;
}

// The text of the entry at index k without copying it (the strip is drawn every frame): a
// view into the entry texts, or the number written into `buffer`.
std::string_view entry_text(const oMenuObjectSlider& slider, int k, std::array<char, 16>& buffer)
{
    // The strip asks for indexes below 0 and past the last entry, so k is wrapped before it is
    // used as an index. A returned view lives no longer than the entry text or `buffer` it points
    // into, and for numbers the next call with the same buffer overwrites it.
    if (slider.usesData != 0) {
        const int n = static_cast<int>(slider.data.size());
        return n > 0 ? std::string_view(slider.data[static_cast<std::size_t>(mod_negative(k, n))]) : std::string_view();
    }
    // Both bounds are entries, hence the + 1: bounds 3 to 7 give n = 5, and k = 6 wraps to 1 and
    // yields 4. Reversed bounds can bring n to 0 or less, which would be no valid divisor for the
    // wrap.
    const int n = slider.boundHigher - slider.boundLower + 1;
    if (n <= 0) {
        return {};
    }
    const int value = mod_negative(k, n) + slider.boundLower;
    // A 32-bit int takes at most 11 characters with its sign, so the 16 in the buffer suffice and
    // the error code need not be read.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

// Makes `canvas` exist at cw x ch: made when it was lost or never made, resized when its
// size differs. False (and noCanvas) when the renderer cannot make it.
bool keep_canvas(CanvasId& canvas, int cw, int ch)
{
    Draw& d = drawer();
    if (!d.canvas_exists(canvas)) {
        // Lost (or never made): release whatever is left of it and make a new one.
        d.canvas_free(canvas);
        canvas = d.canvas_create(cw, ch);
    } else if (d.canvas_width(canvas) != cw || d.canvas_height(canvas) != ch) {
        // A failed resize falls back to a fresh canvas. Success of all three paths is then judged
        // once, by the existence test below. Contents are not promised to survive, so callers
        // clear the canvas before drawing.
        if (!d.canvas_resize(canvas, cw, ch)) {
            d.canvas_free(canvas);
            canvas = d.canvas_create(cw, ch);
        }
    }
    if (!d.canvas_exists(canvas)) {
        canvas = noCanvas;
        return false;
    }
    return true;
}

// The filled button's ripple, kept inside its rounded box: the box's shape is written into
// the alpha channel of the drawing area, then the disc is drawn through that alpha.
void draw_clipped_ripple(double x0, double y0, double x1, double y1, double px,
                         double py, double r, Color color, double opacity)
{
    Draw& d = drawer();
    d.set_blend(Blend::alphaOnly);
    // Wipes the alpha of the whole area to 0 first, so that afterwards only the box lets the disc
    // through. The larger of the internal and GUI sizes is taken on each axis so the wipe covers
    // either one.
    d.fill_rect(0, 0, std::max(global.internalWidth, global.guiWidth), std::max(global.internalHeight, global.guiHeight),
                colorWhite, 0);
    // The opacity goes in here, as the box's alpha, and the disc below is drawn with alpha 1.
    // Passing it to both would apply it twice.
    draw_rounded_box(x0, y0, x1, y1, colorWhite, opacity);
    d.set_blend(Blend::destAlpha);
    d.set_alpha_test(true);
    // The disc's radius is half its picture, so this scale makes the drawn radius r: a picture 200
    // wide and r = 50 give 0.5.
    const double scale = r / (picture_width(Sprite::sCircle) / 2);
    d.picture(Sprite::sCircle, 0, px, py, scale, scale, 0, color, 1);
    d.set_alpha_test(false);
    d.set_blend(Blend::normal);
}

// The part of the ripple disc (radius r around (px, py)) that lies inside the rectangle,
// cut from the picture so nothing is drawn outside the button.
void draw_cut_ripple(double x0, double y0, double x1, double y1, double px, double py, double r, Color color,
                     double opacity)
{
    const double size = picture_width(Sprite::sCircle);
    const double half = size / 2;
    // Turns the rectangle's edges into picture coordinates, where px lies at half and px - r at 0.
    // With half 100, r 50 and x0 = px - 20, left is -20 * 100 / 50 + 100 = 60; with x1 = px + 30
    // the part is 160 - 60 = 100 wide. It divides by r, so r must be above 0, which
    // scr_menu_draw_button checks.
    const double left = std::clamp((x0 - px) * half / r + half, 0.0, size);
    const double top = std::clamp((y0 - py) * half / r + half, 0.0, size);
    const double partWidth = std::clamp((x1 - px) * half / r + half - left, 0.0, size - left);
    const double partHeight = std::clamp((y1 - py) * half / r + half - top, 0.0, size - top);
    if (partWidth <= 0 || partHeight <= 0) {
        return;
    }
    const double scale = r / half;
    // Places the part back where it was cut from. In the example above, px - 50 + 60 * 0.5 is px -
    // 20, which is x0 again.
    drawer().picture_part(Sprite::sCircle, 0, left, top, partWidth, partHeight, px - r + left * scale,
                          py - r + top * scale, scale, scale, color, opacity);
}

// Whatever the strip's canvas is drawn from: its size, where the entries stand, their colour.
oMenuObjectSlider::Strip slider_strip(const oMenuObjectSlider& slider, double w, double h)
{
    // The shift is 0 when positionX is the negated selectedIndex and no key glide is left: index 3
    // at positionX -2.6 gives 0.4, drawn 0.4 of an entry spacing to the right. Only these five
    // values are compared from frame to frame, so a change to the entries, font, alignment or
    // sample text shows up only if updatedDraw is set as well.
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
            slider.positionX + slider.selectedIndex + slider.keyOffset, slider.selectedIndex, global.textColor};
}

} // namespace

// The menu's x and y are its top left corner, while an item's are its anchor. On an overlay 1000
// wide, a menu at x 0.1 with width 0.5 spans 100 to 600, and its item at x 0.5 with width 0.6 gets
// cx 350 and w 300.
MenuItemRect menu_item_rect(const oMenuControl& menu, const oMenuObject& item)
{
    const double left = menu.x * global.guiWidth;
    const double top = menu.y * global.guiHeight;
    const double width = menu.width * global.guiWidth;
    const double height = menu.height * global.guiHeight;
    return {left + item.x * width, top + item.y * height, item.width * width, item.height * height};
}

// The radius is taken from the rounded edges, the same ones draw_rounded_box_radius will use, so
// it matches the box actually drawn. A shorter side of 135 gives 135 * 64 / 270 = 32.
void draw_rounded_box(double x0, double y0, double x1, double y1, Color color, double alpha)
{
    draw_rounded_box_radius(x0, y0, x1, y1, std::min(std::round(x1) - std::round(x0), std::round(y1) - std::round(y0)) * 64 / 270,
                            color, alpha);
}

void draw_rounded_box_radius(double x0, double y0, double x1, double y1, double radius, Color color, double alpha)
{
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
    const double bw = x1 - x0;
    const double bh = y1 - y0;
    if (bw <= 0 || bh <= 0) {
        return;
    }
    Draw& d = drawer();
    // Capped at half the shorter side, beyond which the corners would overlap and the middle piece
    // would get a negative height.
    const double cr = std::clamp(radius, 0.0, std::min(bw, bh) / 2);
    const double corner = cr / picture_width(Sprite::sButtonCorner);
    // One corner picture serves all four by rotation. Each is anchored at the centre of its arc,
    // cr in from both edges, and unrotated it is the top right one.
    d.picture(Sprite::sButtonCorner, 0, x0 + cr, y0 + cr, corner, corner, 90, color, alpha);
    d.picture(Sprite::sButtonCorner, 0, x1 - cr, y0 + cr, corner, corner, 0, color, alpha);
    d.picture(Sprite::sButtonCorner, 0, x1 - cr, y1 - cr, corner, corner, 270, color, alpha);
    d.picture(Sprite::sButtonCorner, 0, x0 + cr, y1 - cr, corner, corner, 180, color, alpha);

    const double mw = picture_width(Sprite::sButtonMiddle);
    const double mh = picture_height(Sprite::sButtonMiddle);
    const double cx = (x0 + x1) / 2;
    // A full-width band between the corner rows, then a top and a bottom strip between the
    // corners. For a box of 400 x 270 with cr 64 the band is 400 x 142 and each strip 272 x 64.
    // The pieces must meet without overlapping, or a translucent box would show darker seams.
    d.picture(Sprite::sButtonMiddle, 0, cx, (y0 + y1) / 2, bw / mw, (bh - 2 * cr) / mh, 0, color, alpha);
    d.picture(Sprite::sButtonMiddle, 0, cx, y0 + cr / 2, (bw - 2 * cr) / mw, cr / mh, 0, color, alpha);
    d.picture(Sprite::sButtonMiddle, 0, cx, y1 - cr / 2, (bw - 2 * cr) / mw, cr / mh, 0, color, alpha);
}

// Chooses the background from two values: t, the menu time since the press, and f, the highlight's
// strength, 1 while held and clickedFade after that. While t is below 1 a ripple of radius r
// spreads from the press point; from 1 on a flat highlight takes its place. The caption is drawn
// last, over either.
void scr_menu_draw_button(const oMenuObjectButton& button, double cx, double cy, double w, double h)
{
    const oMenuControl* menu = button.menu;
    // A menu's opacity multiplies every item's, the highlights included.
    const double a = menu_alpha(button) * button.alpha;
    const double t = menu_time(button) - button.pressedTime;
    const double f = button.pressed != 0 ? 1 : button.clickedFade;
    const double menuWidth = menu != nullptr ? menu->width : 1;
    const Color pressColorFilled = menu != nullptr ? menu->pressColorFilled : menuPressColorFilled;
    const Color pressColor = menu != nullptr ? menu->pressColor : menuPressColor;
    const double r = ease_quadIn(0, menuWidth * 2 * referenceWidth * 5, t, 1);
    const double x0 = cx - w / 2;
    const double y0 = cy - h / 2;
    const double x1 = cx + w / 2;
    const double y1 = cy + h / 2;
    // The press point is stored as a fraction of the button's size, measured from its anchor:
    // pressedX 0.25 on a button 400 wide is 100 units right of cx. It therefore stays in place if
    // the button is resized.
    const double px = cx + button.pressedX * w;
    const double py = cy + button.pressedY * h;
    Draw& d = drawer();

    if (button.filled != 0) {
        if (f >= 0 && t >= 1) {
            draw_rounded_box(x0, y0, x1, y1, color_blend(global.buttonColor, pressColorFilled, 0.2 * f), a);
        } else if (f >= 0) {
            draw_rounded_box(x0, y0, x1, y1, global.buttonColor, a);
            // At f 0 the ripple has the box's own colour: nothing to show.
            if (f > 0 && r > 0) {
                // The tint weakens as the disc grows: with f 1, the blend factor is 0.5 at t = 0
                // and 0.3 at t = 0.5. The plain box above must be drawn first, since the ripple
                // covers only part of it.
                draw_clipped_ripple(x0, y0, x1, y1, px, py, r,
                                    color_blend(global.buttonColor, pressColorFilled, (0.5 - 0.4 * t) * f), a);
            }
        } else {
            draw_rounded_box(x0, y0, x1, y1, global.buttonColor, a);
        }
    } else if (f >= 0 && t >= 1) {
        // An unfilled button has no box of its own, only this faint highlight, so at f 0 just its
        // caption is visible.
        d.picture(Sprite::sSmallBoxStraight, 0, cx, cy, w / picture_width(Sprite::sSmallBoxStraight),
                  h / picture_height(Sprite::sSmallBoxStraight), 0, pressColor, 0.05 * f * a);
    } else if (f > 0 && r > 0) {
        // By t = 1 the factor has fallen to 0.3 - 0.25 = 0.05, the strength of the flat highlight
        // that follows, so the handover makes no jump.
        draw_cut_ripple(x0, y0, x1, y1, px, py, r, pressColor, (0.3 - 0.25 * t) * f * a);
    }

    if (!button.text.empty()) {
        double scale = std::min(h / referenceHeight, w / referenceWidth);
        // A caption longer than its button is narrowed to the button's width rather than
        // spilling out of its box.
        const double drawnWidth = d.measure_text(button.font, button.text).width * scale;
        if (drawnWidth > w && drawnWidth > 0) {
            // Shrinks both axes, so the letters keep their proportions. On a 374 x 84 button the
            // scale starts at 1, and a caption measuring 748 is brought down to 0.5.
            scale *= w / drawnWidth;
        }
        // Alignment is state kept by the drawing interface, so it is set before each text. It
        // works around the anchor (cx, cy) and not the button's edges: left-aligned text starts at
        // cx.
        d.set_text_align(button.halign, button.valign);
        d.text(button.font, cx, cy, button.text, scale, scale, 0,
               button.filled != 0 ? global.buttonTextColor : global.textColor, a);
    }
}

// Height alone sets the starting scale, unlike a button's, where a narrow width lowers it even for
// a short caption. Both the drawing and menu_label_text_rect use this result, so the reported
// rectangle agrees with the text on screen.
double scr_menu_label_scale(const oMenuObjectLabel& label, double w, double h)
{
    double scale = h / referenceHeight;
    const double drawnWidth = drawer().measure_text(label.font, label.text).width * scale;
    if (drawnWidth > w && drawnWidth > 0) {
        scale *= w / drawnWidth;
    }
    return scale;
}

MenuItemRect menu_label_text_rect(const oMenuControl& menu, const oMenuObjectLabel& label)
{
    const MenuItemRect r = menu_item_rect(menu, label);
    const double scale = scr_menu_label_scale(label, r.w, r.h);
    const TextSize size = drawer().measure_text(label.font, label.text);
    const double w = size.width * scale;
    const double h = size.height * scale;
    // The result holds the centre of the text, whereas menu_item_rect gives the anchor.
    // Left-aligned text begins at the anchor, so with r.cx 100 and w 60 its centre is 130.
    const double cx = label.halign == HAlign::left ? r.cx + w / 2 : label.halign == HAlign::right ? r.cx - w / 2 : r.cx;
    const double cy = label.valign == VAlign::top ? r.cy + h / 2 : label.valign == VAlign::bottom ? r.cy - h / 2 : r.cy;
    return {cx, cy, w, h};
}

void scr_menu_draw_label(const oMenuObjectLabel& label, double cx, double cy, double w, double h)
{
    if (label.text.empty()) {
        return;
    }
    Draw& d = drawer();
    const double scale = scr_menu_label_scale(label, w, h);
    d.set_text_align(label.halign, label.valign);
    d.text(label.font, cx, cy, label.text, scale, scale, 0, global.textColor, menu_alpha(label) * label.alpha);
}

// Width and height are scaled separately, so the picture fills the item exactly and is stretched
// when the proportions differ.
void scr_menu_draw_sprite(const oMenuObjectSprite& item, double cx, double cy, double w, double h)
{
    drawer().picture(item.sprite, 0, cx, cy, w / picture_width(item.sprite), h / picture_height(item.sprite), 0,
                     scr_get_color(item.color), item.alpha * menu_alpha(item));
}

void scr_menu_draw_slider_text(oMenuObjectSlider& slider, double w, double h)
{
    Draw& d = drawer();
    const oMenuObjectSlider::Strip strip = slider_strip(slider, w, h);
    const int cw = strip.width;
    const int ch = strip.height;
    // A size that rounds to 0 cannot have a canvas. Leaving here also keeps w away from 0 for the
    // divisions below.
    if (cw < 1 || ch < 1) {
        return;
    }
    if (!keep_canvas(slider.surf, cw, ch)) {
        return;
    }

    // From here until the target is reset, drawing lands in the slider's canvas at coordinates
    // starting from 0. Any return added in between must reset it, or the rest of the menu would be
    // drawn into the strip.
    d.set_target(slider.surf);
    // Transparent in the text's own colour, so the letters' soft edges keep their colour.
    d.clear(global.textColor, 0);
    d.set_text_align(slider.halign, slider.valign);

    const double digitHeight = d.measure_text(slider.font, "1").height;
    // Makes a line of text half the strip's height: with h 84 and a digit 30 tall, k is 84 / 60 =
    // 1.4 and the text 42 tall.
    const double k = digitHeight > 0 ? h / (2 * digitHeight) : 1;
    const double sep = d.measure_text(slider.font, slider.standardSeperation).width * k + w / 10;
    // Stores the spacing as a fraction of the slider's width, as a side effect of rendering. With
    // w 400, k 1.4 and a sample text 50 wide, sep is 70 + 40 = 110 and this becomes 0.275. It
    // keeps its former value while no render takes place.
    slider.entrySeperation = sep / w;

    const double bx = w / 2 + strip.shift * sep;
    std::array<char, 16> number{};
    // Draws the selected entry and three on either side. Because entry_text wraps, a list of fewer
    // than seven entries repeats along the strip.
    for (int i = -3; i <= 3; ++i) {
        const std::string_view text = entry_text(slider, slider.selectedIndex + i, number);
        if (text.empty()) {
            continue;
        }
        const double ex = bx + i * sep;
        // Entries shrink away from the middle, down to 0.7: one 0.2 of the width off centre is
        // drawn at 0.8, and from 0.3 outwards the size stays at 0.7.
        const double size = std::clamp(1 - std::abs(w / 2 - ex) / w, 0.7, 1.0);
        // Drawn at full alpha, because draw_gui applies the menu's and the slider's opacity when
        // it puts the canvas on screen.
        d.text(slider.font, ex, h / 2, text, k * size, k * size, 0, global.textColor, 1);
    }
    d.set_target(noCanvas);
}

void scr_menu_draw_slider_mask(oMenuObjectSlider& slider, double w, double h)
{
    Draw& d = drawer();
    if (!d.canvas_exists(slider.surf)) {
        return;
    }
    d.set_target(slider.surf);
    const double xs = w / picture_width(Sprite::sSliderMask);
    const double ys = h / picture_height(Sprite::sSliderMask);
    d.picture(Sprite::sSliderMask, 0, w / 2, h / 2, xs, ys, 0, colorWhite, 1);
    // The negative horizontal scale mirrors the picture about the centre, so one mask picture
    // treats both ends.
    d.picture(Sprite::sSliderMask, 0, w / 2, h / 2, -xs, ys, 0, colorWhite, 1);
    d.set_target(noCanvas);
}

void scr_menu_draw_slider_lines(const oMenuObjectSlider& slider, double cx, double cy, double w, double h)
{
    // linesMod divides the height, so 0 has to mean no lines. With 2.2 and h 84 they lie about 38
    // units above and below the anchor, just inside the edges at 42.
    if (slider.linesMod == 0) {
        return;
    }
    Draw& d = drawer();
    const double scale = w / picture_width(Sprite::sSliderLine);
    const double alpha = slider.alpha * menu_alpha(slider) * 0.5;
    d.picture(Sprite::sSliderLine, 0, cx, cy - h / slider.linesMod, scale, scale, 0, global.textColor, alpha);
    d.picture(Sprite::sSliderLine, 0, cx, cy + h / slider.linesMod, scale, scale, 0, global.textColor, alpha);
}

// Everything is sized from the width; the height is ignored. For w 150, tw is 100, the track is
// drawn 120 wide, and an eased value of 1 or -1 puts the knob 32 units right or left of the
// centre.
void scr_menu_draw_toggle(const oMenuObjectToggle& toggle, double cx, double cy, double w, double)
{
    Draw& d = drawer();
    const double a = menu_alpha(toggle) * toggle.alpha;
    const double tw = w / 1.5;
    const double s = tw / picture_width(Sprite::sToggleLine) * 1.2;
    const Color off = color_blend(global.textColor, global.backColor, 0.7);
    d.picture(Sprite::sToggleLine, 0, cx, cy, s, s, 0, color_blend(off, global.buttonColor, toggle.checkedTimer), a);

    const double dx = tw * 0.32 * ease_quadInOut(-1, 1, toggle.checkedTimer, 1);
    // The halo's progress runs at twice the menu clock, so it is complete 0.5 after the press. A
    // toggle not pressed yet holds a huge pressedTime, which makes the difference negative and
    // clamps u to 0.
    const double u = std::clamp((menu_time(toggle) - toggle.pressedTime) * 2, 0.0, 1.0);
    const double size = ease_quadOut(0.1, 0.5, 2 * u, 2);
    // The first term is the passing flash; the second grows with u and lasts as long as
    // clickedFade does, reaching 0.1 at most when that is 1.
    const double o = ease_quadInOut_peek(0, 0.2, u, 0.5, 1) + 0.1 * u * toggle.clickedFade;
    if (o > 0) {
        d.picture(Sprite::sCircle, 0, cx + dx, cy, s * size, s * size, 0,
                  color_blend(global.backColor, global.textColor, 0.6), a * o);
    }
    // The knob comes last so that it covers the middle of the halo.
    d.picture(Sprite::sCircleSmall, 0, cx + dx, cy, s, s, 0, global.backColor, a);
}

// ---- the focus ring ----------------------------------------------------------------------

namespace {

// The ring's canvas grows in steps, so a ring gliding between items of other sizes does not
// make a texture of every size on the way.
constexpr int ringCanvasStep = 64;

int canvas_side(double extent)
{
    // Rounds to a multiple of 64 that is strictly larger than the extent: 100 gives 128, and 128
    // gives 192.
    return (static_cast<int>(std::ceil(extent)) / ringCanvasStep + 1) * ringCanvasStep;
}

} // namespace

void draw_rounded_ring(double x0, double y0, double x1, double y1, double thickness, Color color)
{
    const double bw = x1 - x0;
    const double bh = y1 - y0;
    // Limited to half of each side, so opposite bars can meet but not cross on a very small ring.
    const double t = std::min({thickness, bw / 2, bh / 2});
    if (bw <= 0 || bh <= 0 || t <= 0) {
        return;
    }
    Draw& d = drawer();
    // The corners' radius as a rounded box's, so the ring follows a filled button's edge.
    const double cr = std::max(std::min(bw, bh) * 64 / 270, t);
    const double mw = picture_width(Sprite::sButtonMiddle);
    const double mh = picture_height(Sprite::sButtonMiddle);
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    d.picture(Sprite::sButtonMiddle, 0, cx, y0 + t / 2, (bw - 2 * cr) / mw, t / mh, 0, color, 1);
    d.picture(Sprite::sButtonMiddle, 0, cx, y1 - t / 2, (bw - 2 * cr) / mw, t / mh, 0, color, 1);
    d.picture(Sprite::sButtonMiddle, 0, x0 + t / 2, cy, t / mw, (bh - 2 * cr) / mh, 0, color, 1);
    d.picture(Sprite::sButtonMiddle, 0, x1 - t / 2, cy, t / mw, (bh - 2 * cr) / mh, 0, color, 1);
    // Each corner a quarter disc less a smaller one about the same centre.
    const auto corners = [&](double radius, Color c) {
        const double k = radius / picture_width(Sprite::sButtonCorner);
        d.picture(Sprite::sButtonCorner, 0, x0 + cr, y0 + cr, k, k, 90, c, 1);
        d.picture(Sprite::sButtonCorner, 0, x1 - cr, y0 + cr, k, k, 0, c, 1);
        d.picture(Sprite::sButtonCorner, 0, x1 - cr, y1 - cr, k, k, 270, c, 1);
        d.picture(Sprite::sButtonCorner, 0, x0 + cr, y1 - cr, k, k, 180, c, 1);
    };
    corners(cr, color);
    // Erasing removes whatever already lies in the target, so the ring needs a canvas of its own.
    // The normal mode must be back before that canvas is put on screen.
    d.set_blend(Blend::erase);
    corners(cr - t, colorWhite);
    d.set_blend(Blend::normal);
}

void scr_menu_draw_focus(oMenuControl& menu)
{
    FocusRing ring;
    if (!scr_menu_focus_ring(menu, ring)) {
        return;
    }
    // A line a few pixels wide (with the window's density), a gap as wide from the item.
    const double t = std::max(2.0, std::round(3 * scr_overlay_scale()));
    // The outer edge lies 2t from the item and the line takes the outer t of that. With t 3 the
    // ring covers 3 to 6 units out, leaving a gap of 3. Whole coordinates keep the canvas aligned
    // with the screen's pixels.
    const double x0 = std::floor(ring.x0 - 2 * t);
    const double y0 = std::floor(ring.y0 - 2 * t);
    const double x1 = std::ceil(ring.x1 + 2 * t);
    const double y1 = std::ceil(ring.y1 + 2 * t);
    if (!keep_canvas(menu.focusSurf, canvas_side(x1 - x0), canvas_side(y1 - y0))) {
        return;
    }
    Draw& d = drawer();
    d.set_target(menu.focusSurf);
    d.clear(global.textColor, 0);
    draw_rounded_ring(0, 0, x1 - x0, y1 - y0, t, global.textColor);
    d.set_target(noCanvas);
    // The ring is drawn opaque and faded here as a whole. The canvas is larger than the ring, but
    // the surplus was cleared to transparent and does not show.
    d.canvas_draw(menu.focusSurf, x0, y0, 1, 1, ring.alpha);
}

// Can be called again, or without a renderer: the id is dropped in every case, so a freed canvas
// is not used or released twice.
void scr_menu_slider_free_canvas(oMenuObjectSlider& slider)
{
    if (slider.surf != noCanvas && platform().draw != nullptr) {
        platform().draw->canvas_free(slider.surf);
    }
    slider.surf = noCanvas;
}

// The order of the lists is the stacking order: sprites lie at the back, then buttons, labels,
// sliders and toggles, with the focus ring on top.
void oMenuControl::draw_gui()
{
    for (const auto& item : sprites) {
        const MenuItemRect r = menu_item_rect(*this, *item);
        scr_menu_draw_sprite(*item, r.cx, r.cy, r.w, r.h);
    }
    for (const auto& button : buttons) {
        if (button->visible != 0) {
            const MenuItemRect r = menu_item_rect(*this, *button);
            scr_menu_draw_button(*button, r.cx, r.cy, r.w, r.h);
        }
    }
    for (const auto& label : labels) {
        const MenuItemRect r = menu_item_rect(*this, *label);
        scr_menu_draw_label(*label, r.cx, r.cy, r.w, r.h);
    }

    if (!sliders.empty()) {
        Draw& d = drawer();
        // A strip is drawn again only when what it shows changed: a redraw of its canvas
        // would make the whole frame differ from the last one.
        const auto needs_rendering = [this, &d](const auto& slider) {
            if (slider->enabled == 0) {
                return false;
            }
            const MenuItemRect r = menu_item_rect(*this, *slider);
            return slider->updatedDraw != 0 || !d.canvas_exists(slider->surf) ||
                   slider_strip(*slider, r.w, r.h) != slider->drawnStrip;
        };
        if (std::any_of(sliders.begin(), sliders.end(), needs_rendering)) {
            // Every strip first, then every mask: the blend mode changes twice per frame only.
            for (auto& slider : sliders) {
                if (needs_rendering(slider)) {
                    const MenuItemRect r = menu_item_rect(*this, *slider);
                    scr_menu_draw_slider_text(*slider, r.w, r.h);
                }
            }
            d.set_blend(Blend::erase);
            for (auto& slider : sliders) {
                if (needs_rendering(slider)) {
                    const MenuItemRect r = menu_item_rect(*this, *slider);
                    scr_menu_draw_slider_mask(*slider, r.w, r.h);
                    // Recorded after the mask and not after the text, because needs_rendering
                    // reads both fields: setting them in the first loop would make this one pass
                    // the slider by and leave its ends unmasked.
                    slider->updatedDraw = 0;
                    slider->drawnStrip = slider_strip(*slider, r.w, r.h);
                }
            }
            d.set_blend(Blend::normal);
        }
        for (const auto& slider : sliders) {
            if (slider->enabled == 0) {
                continue;
            }
            const MenuItemRect r = menu_item_rect(*this, *slider);
            if (d.canvas_exists(slider->surf)) {
                // The top left corner is rounded because the canvas has whole-pixel dimensions and
                // is drawn at scale 1; a fractional position would blur the text.
                d.canvas_draw(slider->surf, std::round(r.cx - r.w / 2), std::round(r.cy - r.h / 2), 1, 1,
                              alpha * slider->alpha);
            }
            scr_menu_draw_slider_lines(*slider, r.cx, r.cy, r.w, r.h);
        }
    }

    for (const auto& toggle : toggles) {
        const MenuItemRect r = menu_item_rect(*this, *toggle);
        scr_menu_draw_toggle(*toggle, r.cx, r.cy, r.w, r.h);
    }

    // A button the menu does not draw has its ring drawn by the owner that draws it.
    const auto* button = owns(focused) ? dynamic_cast<const oMenuObjectButton*>(focused) : nullptr;
    // The pointer is null for a focused slider or toggle too, and when nothing is focused. Those
    // cases go on to scr_menu_draw_focus, where scr_menu_focus_ring decides whether there is a
    // ring to show.
    if (button == nullptr || button->visible != 0) {
        scr_menu_draw_focus(*this);
    }
}

} // namespace vornisk
