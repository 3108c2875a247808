// Menu drawing through the recording drawer: rounded boxes, ripples, labels, slider strips,
// toggles, sprite tints and the slider canvases' lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "look/themes.hpp"
#include "menu/menu_draw.hpp"
#include "menu_game.hpp"
#include "platform/null/null_platform.hpp"
#include "support/expect_values.hpp"

namespace vornisk {
namespace {

using test::expect_values;
using Kind = DrawCall::Kind;

// The extents are clamped before multiplying, because an inverted box from intersect() could
// otherwise have two negative sides whose product is a positive area.
struct Box {
    double x0, y0, x1, y1;
    double area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
};

// Boxes that do not meet give a result with x1 < x0 or y1 < y0. It is not normalised here; only
// area() turns it into zero.
Box intersect(const Box& a, const Box& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The screen rectangle a picture call covers: its frame's corners about the origin, scaled
// and turned counterclockwise on screen (y down).
Box covered(const DrawCall& call)
{
    const double w = sprite_frame_width(call.sprite, call.frame);
    const double h = sprite_frame_height(call.sprite, call.frame);
    const double ox = sprite_frame_origin_x(call.sprite, call.frame);
    const double oy = sprite_frame_origin_y(call.sprite, call.frame);
    const double a = call.angle * std::numbers::pi / 180;
    // Starts inverted beyond any real coordinate, so the first corner replaces all four bounds.
    // The result is the axis-aligned bounding box, which equals the covered area only for unturned
    // pictures and quarter turns.
    Box box{1e18, 1e18, -1e18, -1e18};
    // The first pair fixes the element type of the list, and the other three braces convert to it.
    // All four corners are needed because a turn or a negative scale can make any of them the
    // extreme one.
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        const double dx = (px - ox) * call.xScale;
        const double dy = (py - oy) * call.yScale;
        // With y pointing down, a counterclockwise turn takes the picture's right side up: at 90
        // degrees a corner at dx = 10, dy = 0 lands at (call.x, call.y - 10).
        const double x = call.x + dx * std::cos(a) + dy * std::sin(a);
        const double y = call.y - dx * std::sin(a) + dy * std::cos(a);
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    return box;
}

// Base of the drawing tests. A test sets up items, optionally runs frames, records one draw
// through record() or draw_menu(), and then inspects the calls by kind or sprite. The helpers read
// the last recording, so they must be called after it and before the next one.
class MenuDraw : public test::MenuGame {
protected:
    void SetUp() override
    {
        MenuGame::SetUp();
        // The cast is to a reference, so a platform with another drawer throws std::bad_cast here
        // instead of leaving a null pointer for the tests.
        drawer = &dynamic_cast<NullDraw&>(*platform().draw);
    }

    // The calls of one overlay draw of the menu.
    std::vector<DrawCall> draw_menu()
    {
        // Draws without running a frame first, so values a test has just written into an item are
        // drawn as they stand, before any update can change them.
        record([this] { menu->draw_gui(); });
        return drawer->calls;
    }
    template <class F>
    void record(F&& f)
    {
        // Each recording replaces the previous one. A reference to drawer->calls therefore changes
        // under a later record(), while the vectors returned by draw_menu(), pictures() and
        // texts() are copies and stay valid.
        drawer->calls.clear();
        drawer->recording = true;
        f();
        drawer->recording = false;
    }
    std::vector<DrawCall> pictures(Sprite sprite) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& call : drawer->calls) {
            // Whole pictures only: a picture drawn in part has the kind picturePart and is not
            // found here. The drawing order is kept, so index 0 is the first one drawn.
            if (call.kind == Kind::picture && call.sprite == sprite) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::vector<DrawCall> texts() const { return drawer->recorded(Kind::text); }

    NullDraw* drawer = nullptr;
};

// ---- rounded boxes -------------------------------------------------------------------------

TEST_F(MenuDraw, ARoundedBoxIsTiledByPiecesThatNeverOverlap)
{
    // Fractional edges are rounded first: the box is 100 x 40 from (10, 20).
    record([] { draw_rounded_box(9.7, 20.2, 110.4, 59.6, color_hex(0x123456), 0.5); });
    const std::vector<DrawCall>& calls = drawer->calls;
    ASSERT_EQ(calls.size(), 7U);

    // The corner size follows the height alone: 64 * 40 / 270 for this box, whatever its width.
    const double cr = 64.0 * 40 / 270; // about 9.48
    std::vector<Box> pieces;
    for (const DrawCall& call : calls) {
        EXPECT_EQ(call.color, color_hex(0x123456));
        EXPECT_EQ(call.alpha, 0.5);
        pieces.push_back(covered(call));
    }
    // Keyed by turn angle: each quarter disc is placed at its own centre, one corner size in from
    // both edges. For example, angle 90 is the top-left corner at about (19.48, 29.48). An angle
    // outside the four makes at() throw and fails the test.
    const std::map<double, std::pair<double, double>> cornerAt{
        {90, {10 + cr, 20 + cr}}, {0, {110 - cr, 20 + cr}}, {270, {110 - cr, 60 - cr}}, {180, {10 + cr, 60 - cr}}};
    // Relies on the corners being the first four calls; the three remaining pieces are judged only
    // by the tiling check below.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(calls[static_cast<std::size_t>(i)].sprite, Sprite::sButtonCorner);
        const auto& [x, y] = cornerAt.at(calls[static_cast<std::size_t>(i)].angle);
        EXPECT_NEAR(calls[static_cast<std::size_t>(i)].x, x, 1e-9);
        EXPECT_NEAR(calls[static_cast<std::size_t>(i)].y, y, 1e-9);
        // The quarter disc's radius on screen is the corner size.
        EXPECT_NEAR(pieces[static_cast<std::size_t>(i)].x1 - pieces[static_cast<std::size_t>(i)].x0, cr, 1e-9);
    }
    // Three checks together prove an exact tiling: no piece reaches outside the box, no two pieces
    // overlap, and the areas add up to 4000, so no gap is left. Overlaps matter because at alpha
    // 0.5 a doubly covered strip would show darker or lighter than the rest. Corners count as
    // their full square here.
    double total = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        total += pieces[i].area();
        const Box inside = intersect(pieces[i], Box{10, 20, 110, 60});
        EXPECT_NEAR(inside.area(), pieces[i].area(), 1e-6) << "piece " << i << " leaves the box";
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_NEAR(intersect(pieces[i], pieces[j]).area(), 0, 1e-6) << i << " overlaps " << j;
        }
    }
    EXPECT_NEAR(total, 100 * 40, 1e-6);
}

// ---- buttons -------------------------------------------------------------------------------

class MenuDrawButtons : public MenuDraw {
protected:
    // The button settings must come before the creation calls, since they give the size both
    // buttons take. The 1 passed for the first button makes it a filled one; the two kinds show a
    // press in different ways, so each has its own tests.
    void SetUp() override
    {
        MenuDraw::SetUp();
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.3, 0.1);
        filled = &scr_menu_create_button(*menu, 0.5, 0.3, "PLAY", "play", 1);
        plain = &scr_menu_create_button(*menu, 0.5, 0.7, "QUIT", "quit");
        frames(1);
    }
    // A press near the left edge of a button, held for `seconds`.
    void hold(const oMenuObjectButton& button, double seconds)
    {
        // Menu coordinates can be passed straight to down() because the menu fills the window.
        // Here the button's left edge is at 0.35 and the press lands at 0.365, so the ripple's
        // centre differs from the button's centre and a mix-up would show.
        down(button.x - button.width * 0.45, button.y);
        // Rounded rather than truncated, since a quotient such as 0.2 / 0.02 need not come out as
        // an exact 10 in floating point. The extra frame lets the press be noticed before the time
        // is counted. The tests read the true age from pressedTime anyway.
        frames(static_cast<int>(std::lround(seconds / 0.02)) + 1);
    }
    oMenuObjectButton* filled = nullptr;
    oMenuObjectButton* plain = nullptr;
};

// The ripple must not spill past the rounded corners, which a plain rectangle cut could not
// ensure. The overlay's alpha is cleared, the box shape is written into alpha only, and the disc
// is then blended by that alpha. Alpha test and blend mode must be restored before the caption, or
// the text would be drawn through the mask too.
TEST_F(MenuDrawButtons, AFilledButtonsRippleIsClippedThroughTheAlphaChannel)
{
    hold(*filled, 0.2);
    const MenuItemRect r = menu_item_rect(*menu, *filled);
    record([&] { scr_menu_draw_button(*filled, r.cx, r.cy, r.w, r.h); });
    const std::vector<DrawCall>& calls = drawer->calls;

    // The steps in order: box, alpha cleared, box shape into alpha, disc through it, restored.
    std::vector<std::string> steps;
    // Flattening the calls to names lets one comparison check the whole order and print it on a
    // mismatch. An unexpected kind becomes "other" and fails the comparison instead of being
    // skipped.
    for (const DrawCall& call : calls) {
        switch (call.kind) {
        case Kind::blend: steps.push_back("blend" + std::to_string(static_cast<int>(call.blend))); break;
        case Kind::alphaTest: steps.push_back(call.alphaTest ? "testOn" : "testOff"); break;
        case Kind::fillRect: steps.push_back("fill"); break;
        case Kind::picture: steps.push_back(call.sprite == Sprite::sCircle ? "disc" : "piece"); break;
        case Kind::text: steps.push_back("text"); break;
        default: steps.push_back("other");
        }
    }
    const auto b = [](Blend blend) { return "blend" + std::to_string(static_cast<int>(blend)); };
    const std::vector<std::string> expected{"piece", "piece", "piece", "piece", "piece", "piece", "piece",
                                            b(Blend::alphaOnly), "fill", "piece", "piece", "piece", "piece",
                                            "piece", "piece", "piece", b(Blend::destAlpha), "testOn", "disc",
                                            "testOff", b(Blend::normal), "text"};
    ASSERT_EQ(steps, expected);

    const DrawCall fill = drawer->recorded(Kind::fillRect)[0];
    EXPECT_EQ(fill.alpha, 0);
    EXPECT_GE(fill.width, global.guiWidth);
    EXPECT_GE(fill.height, global.guiHeight);
    // Index 9 is the first piece of the mask: seven box pieces, the blend change and the fill come
    // before it. The assertion on the step order above makes this index valid.
    EXPECT_EQ(calls[9].color, colorWhite);

    // Copied out, because pictures() returns a temporary vector and a reference to its element
    // would dangle.
    const DrawCall disc = pictures(Sprite::sCircle)[0];
    const double t = menu->menuTime - filled->pressedTime;
    // The radius grows with the square of the press age and with the menu's width. At t = 0.2 in
    // this menu of width 1 it is 3740 * 0.04 = 149.6, a scale of about 1.17, and the colour blend
    // factor is 0.5 - 0.08 = 0.42.
    const double radius = menu->width * 3740 * t * t;
    EXPECT_NEAR(disc.x, r.cx - 0.45 * r.w, 1e-6);
    EXPECT_NEAR(disc.y, r.cy, 1e-6);
    EXPECT_NEAR(disc.xScale, radius / 128, 1e-9);
    EXPECT_EQ(disc.color, color_blend(global.buttonColor, colorWhite, 0.5 - 0.4 * t));
    EXPECT_EQ(texts()[0].color, global.buttonTextColor);
}

// After a second the growing disc gives way to an even tint of the whole box, so no mask is needed
// any more. The tint's strength is 0.2 times clickedFade, which lets it fade smoothly once the
// pointer is up.
TEST_F(MenuDrawButtons, AFilledButtonHeldPastASecondShowsTheTintWhichFadesAfterTheRelease)
{
    hold(*filled, 1.2);
    const MenuItemRect r = menu_item_rect(*menu, *filled);
    const auto box_color = [&] {
        record([&] { scr_menu_draw_button(*filled, r.cx, r.cy, r.w, r.h); });
        EXPECT_TRUE(pictures(Sprite::sCircle).empty());
        return pictures(Sprite::sButtonMiddle)[0].color;
    };
    EXPECT_EQ(box_color(), color_blend(global.buttonColor, colorWhite, 0.2));
    // Released well away from the button, so the fade is shown not to depend on letting go over
    // it.
    up(0.9, 0.9);
    frames(26); // half a second after the release
    EXPECT_EQ(box_color(), color_blend(global.buttonColor, colorWhite, 0.2 * filled->clickedFade));
    // 56 frames, or 1.12 seconds, after the release the colour must equal the button colour
    // exactly, so the fade has to end at zero and not merely come close.
    frames(30);
    EXPECT_EQ(box_color(), global.buttonColor);
}

// A plain button has no box to use as a mask; its disc is cut by drawing only the part of the
// picture that lies inside the rectangle.
TEST_F(MenuDrawButtons, APlainButtonsRippleIsCutToItsRectangle)
{
    // The ages cover different cuts: the radius is about 37 at 0.1 seconds, 935 at 0.5 and 3029 at
    // 0.9. The expected edges take the nearer of disc and rectangle on each side, so they hold
    // whether or not that side is cut.
    for (const double seconds : {0.1, 0.5, 0.9}) {
        hold(*plain, seconds);
        const MenuItemRect r = menu_item_rect(*menu, *plain);
        record([&] { scr_menu_draw_button(*plain, r.cx, r.cy, r.w, r.h); });
        const std::vector<DrawCall> parts = drawer->recorded(Kind::picturePart);
        ASSERT_EQ(parts.size(), 1U) << seconds;
        const DrawCall& part = parts[0];
        const double t = menu->menuTime - plain->pressedTime;
        const double radius = 3740 * t * t;
        const Box drawn{part.x, part.y, part.x + part.width * part.xScale, part.y + part.height * part.yScale};
        expect_values({{"scale", part.xScale, radius / 128},
                       {"left", drawn.x0, std::max(r.cx - r.w / 2, r.cx - 0.45 * r.w - radius)},
                       {"top", drawn.y0, std::max(r.cy - r.h / 2, r.cy - radius)},
                       {"right", drawn.x1, std::min(r.cx + r.w / 2, r.cx - 0.45 * r.w + radius)},
                       {"bottom", drawn.y1, std::min(r.cy + r.h / 2, r.cy + radius)},
                       {"alpha", part.alpha, 0.3 - 0.25 * t}},
                      1e-6);
        EXPECT_EQ(part.color, menuPressColor);
        EXPECT_EQ(texts()[0].color, global.textColor);
        up(0.5, 0.7);
        // Two seconds pass so that the fade of this press has ended before the next round presses
        // the same button.
        frames(100);
    }
}

TEST_F(MenuDrawButtons, APlainButtonHeldPastASecondShowsTheFaintBox)
{
    hold(*plain, 1.1);
    const MenuItemRect r = menu_item_rect(*menu, *plain);
    record([&] { scr_menu_draw_button(*plain, r.cx, r.cy, r.w, r.h); });
    const std::vector<DrawCall> boxes = pictures(Sprite::sSmallBoxStraight);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_NEAR(boxes[0].xScale, r.w / 374, 1e-12);
    EXPECT_NEAR(boxes[0].yScale, r.h / 84, 1e-12);
    // The box's alpha of 0.05 is the value the ripple's 0.3 - 0.25 * t reaches at t = 1, so the
    // change from disc to box does not jump in opacity.
    EXPECT_NEAR(boxes[0].alpha, 0.05, 1e-12);
    EXPECT_TRUE(drawer->recorded(Kind::picturePart).empty());
}

// Menu and item opacity multiply: 0.5 * 0.5 gives 0.25 on every picture and text. Blend and other
// state calls are left out of the check, as opacity has no meaning for them.
TEST_F(MenuDrawButtons, MenuOpacityReachesEveryPieceAndInvisibleButtonsAreNotDrawn)
{
    menu->alpha = 0.5;
    plain->visible = 0;
    filled->alpha = 0.5;
    draw_menu();
    const std::vector<DrawCall> captions = texts();
    ASSERT_EQ(captions.size(), 1U);
    EXPECT_EQ(captions[0].text, "PLAY");
    for (const DrawCall& call : drawer->calls) {
        if (call.kind == Kind::picture || call.kind == Kind::text) {
            EXPECT_NEAR(call.alpha, 0.25, 1e-12);
        }
    }
    // The caption's scale follows the smaller of the two reference ratios.
    const MenuItemRect r = menu_item_rect(*menu, *filled);
    EXPECT_NEAR(captions[0].xScale, std::min(r.h / 84, r.w / 374), 1e-12);
}

// Scale is reduced equally on both axes, so a long caption becomes smaller rather than squeezed.
// Captions come in creation order: index 0 is the filled button's, index 1 the plain one's.
TEST_F(MenuDrawButtons, ACaptionLongerThanItsButtonIsNarrowedToFit)
{
    plain->text = "SHOW THE BEST TIME OF THIS BOARD";
    draw_menu();
    const std::vector<DrawCall> captions = texts();
    ASSERT_EQ(captions.size(), 2U);
    const MenuItemRect r = menu_item_rect(*menu, *plain);
    EXPECT_NEAR(drawer->measure_text(fMenu, plain->text).width * captions[1].xScale, r.w, 1e-9);
    EXPECT_EQ(captions[1].xScale, captions[1].yScale);
    // A caption that fits keeps the reference scale.
    const MenuItemRect f = menu_item_rect(*menu, *filled);
    EXPECT_NEAR(captions[0].xScale, std::min(f.h / 84, f.w / 374), 1e-12);
}

// ---- labels and sprites --------------------------------------------------------------------

struct LabelCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* text;
    // Label width as a fraction of the menu's width.
    double width;
    bool shrinks;
};

class LabelFit : public MenuDraw, public ::testing::WithParamInterface<LabelCase> {};

// A label's normal scale comes from its height alone, unlike a button caption, which also takes
// the width ratio into account. The width matters only once the text at that scale would be wider
// than the label; then it is shrunk to fill it exactly.
TEST_P(LabelFit, ShrinksOnlyTextWiderThanTheLabel)
{
    const LabelCase& c = GetParam();
    scr_menu_set_button_settings(*menu, HAlign::left, VAlign::middle, fMenu, c.width, 0.05);
    oMenuObjectLabel& label = scr_menu_create_label(*menu, 0.1, 0.5, c.text);
    draw_menu();
    ASSERT_EQ(texts().size(), 1U);
    const DrawCall text = texts()[0];
    const MenuItemRect r = menu_item_rect(*menu, label);
    const double drawn = drawer->measure_text(fMenu, c.text).width * text.xScale;
    EXPECT_EQ(text.xScale, text.yScale);
    if (c.shrinks) {
        EXPECT_NEAR(drawn, r.w, 1e-9);
    } else {
        EXPECT_NEAR(text.xScale, r.h / 84, 1e-12);
        EXPECT_LT(drawn, r.w);
    }
    EXPECT_EQ(text.halign, HAlign::left);
    EXPECT_EQ(text.x, r.cx);
    EXPECT_EQ(text.color, global.textColor);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFit,
                         ::testing::Values(LabelCase{"fits", "Theme", 0.4, false},
                                           LabelCase{"tooWide", "Show the time while playing", 0.1, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The scale is the item's size over the picture's own size, separately for each axis, so the
// picture is stretched without keeping its proportions. The trailing 6 selects the button colour
// as tint; without that argument the sprite is drawn in white, which leaves its colours unchanged.
TEST_F(MenuDraw, SpriteItemsStretchToTheirSizeAndTakeTheirColourRole)
{
    oMenuObjectSprite& plainSprite = scr_menu_create_sprite(*menu, 0.5, 0.5, 1, 1, Sprite::sCard);
    oMenuObjectSprite& tinted = scr_menu_create_sprite(*menu, 0.2, 0.2, -0.1, 0.2, Sprite::sIconFlag, 6);
    tinted.alpha = 0.5;
    draw_menu();
    const std::vector<DrawCall> cards = pictures(Sprite::sCard);
    const std::vector<DrawCall> flags = pictures(Sprite::sIconFlag);
    ASSERT_EQ(cards.size(), 1U);
    ASSERT_EQ(flags.size(), 1U);
    EXPECT_EQ(cards[0].color, colorWhite);
    EXPECT_NEAR(cards[0].xScale, global.guiWidth / 512, 1e-12);
    EXPECT_NEAR(cards[0].yScale, global.guiHeight / 512, 1e-12);
    EXPECT_EQ(flags[0].color, global.buttonColor);
    // A negative width mirrors.
    EXPECT_NEAR(flags[0].xScale, -0.1 * global.guiWidth / 128, 1e-12);
    EXPECT_EQ(flags[0].alpha, 0.5);
    (void)plainSprite;
}

// ---- sliders -------------------------------------------------------------------------------

const std::vector<std::string> showModes{"Always", "5 Left", "Never"};

class MenuDrawSliders : public MenuDraw {
protected:
    void SetUp() override
    {
        MenuDraw::SetUp();
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.5, 0.1);
        slider = &scr_menu_create_slider(*menu, 0.5, 0.5, showModes, "Always", "Always");
        // The slider's canvas is made during a frame, not at creation, so one frame must run
        // before anything can be drawn into it.
        frames(1);
    }
    // The text calls drawn into the slider's canvas in the last recording.
    std::vector<DrawCall> strip() const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& call : drawer->calls) {
            // Filtering by canvas separates this slider's entries from other sliders' and from
            // text drawn directly on the overlay.
            if (call.kind == Kind::text && call.target == slider->surf) {
                out.push_back(call);
            }
        }
        return out;
    }
    oMenuObjectSlider* slider = nullptr;
};

TEST_F(MenuDrawSliders, TheStripShowsSevenEntriesSpacedBySampleTextAndSmallerTowardTheEnds)
{
    slider->positionX = -0.25; // a quarter of the way toward the next entry
    // Asks the next draw to render the strip again; the draw clears the mark, so it has to be set
    // before each recording that should show entries.
    slider->updatedDraw = 1;
    draw_menu();
    const MenuItemRect r = menu_item_rect(*menu, *slider);
    const std::vector<DrawCall> entries = strip();
    ASSERT_EQ(entries.size(), 7U);

    // The scale makes the text half as tall as the slider. Entries are spaced by the scaled width
    // of the sample text plus a tenth of the slider's width, so the spacing does not depend on
    // which entries are in view.
    const double k = r.h / (2 * drawer->measure_text(fMenu, "1").height);
    const double sep = drawer->measure_text(fMenu, "Always").width * k + r.w / 10;
    EXPECT_NEAR(slider->entrySeperation, sep / r.w, 1e-12);
    const std::vector<std::string> order{"Always", "5 Left", "Never", "Always", "5 Left", "Never", "Always"};
    for (int i = 0; i < 7; ++i) {
        const DrawCall& e = entries[static_cast<std::size_t>(i)];
        // Index 3 is the selected entry; a negative positionX moves the whole strip left. The list
        // wraps around, so three entries fill seven places and the first place holds "Always"
        // again.
        const double ex = r.w / 2 - 0.25 * sep + (i - 3) * sep;
        EXPECT_EQ(e.text, order[static_cast<std::size_t>(i)]) << i;
        EXPECT_NEAR(e.x, ex, 1e-9) << i;
        EXPECT_NEAR(e.y, r.h / 2, 1e-9);
        EXPECT_NEAR(e.xScale, k * std::clamp(1 - std::abs(r.w / 2 - ex) / r.w, 0.7, 1.0), 1e-12) << i;
        EXPECT_EQ(e.alpha, 1);
    }
    // The lower limit is certain to apply here: the spacing is at least a tenth of the width, so
    // this entry is at least 0.325 widths from the middle, and 1 - 0.325 is already below 0.7.
    EXPECT_NEAR(entries[0].xScale, 0.7 * k, 1e-12);
    EXPECT_GT(entries[3].xScale, entries[2].xScale);
}

// Grouping the work keeps the number of blend changes at two however many sliders there are: one
// change to erase for all masks and one back to normal.
TEST_F(MenuDrawSliders, AllStripsAreRenderedBeforeTheMasksAndTheBlendChangesTwice)
{
    oMenuObjectSlider& second = scr_menu_create_slider(*menu, 0.5, 0.8, std::array<int, 2>{1, 200}, 201, "000");
    frames(1);
    // As their steps mark them in every frame.
    slider->updatedDraw = 1;
    second.updatedDraw = 1;
    draw_menu();
    const std::vector<DrawCall>& calls = drawer->calls;
    const auto index_of = [&](auto pred) {
        return std::find_if(calls.begin(), calls.end(), pred) - calls.begin();
    };
    const auto erase = index_of([](const DrawCall& c) { return c.kind == Kind::blend && c.blend == Blend::erase; });
    // Subtracting a reverse iterator from rend() gives one more than the last text's index, so the
    // comparison below needs at least one other call between that text and the blend change.
    const auto lastText = calls.rend()
        - std::find_if(calls.rbegin(), calls.rend(), [](const DrawCall& c) { return c.kind == Kind::text; });
    EXPECT_LT(lastText, erase);
    EXPECT_EQ(drawer->recorded(Kind::blend).size(), 2U);
    EXPECT_EQ(drawer->recorded(Kind::blend)[1].blend, Blend::normal);

    // Each mask twice into its own canvas under the erasing blend, once mirrored.
    const std::vector<DrawCall> masks = pictures(Sprite::sSliderMask);
    // Two per slider, in creation order: indices 0 and 1 belong to the first, 2 and 3 to the
    // second.
    ASSERT_EQ(masks.size(), 4U);
    EXPECT_EQ(masks[0].target, slider->surf);
    EXPECT_EQ(masks[2].target, second.surf);
    EXPECT_EQ(masks[1].xScale, -masks[0].xScale);
    EXPECT_EQ(masks[0].blend, Blend::erase);

    // The integer slider beyond its bounds shows the wrapped entry in the middle.
    std::vector<std::string> shown;
    for (const DrawCall& c : calls) {
        if (c.kind == Kind::text && c.target == second.surf) {
            shown.push_back(c.text);
        }
    }
    ASSERT_EQ(shown.size(), 7U);
    // 201 is one past the upper bound of 200 and wraps to 1. Three places to the left is 201 - 3 =
    // 198, which is in range, so the strip reads 198, 199, 200, 1 and so on.
    EXPECT_EQ(shown[3], "1");
    EXPECT_EQ(shown[0], "198");

    // Both canvases drawn unscaled at the slider's top-left, then the two guide lines each.
    const std::vector<DrawCall> drawn = drawer->recorded(Kind::canvasDraw);
    ASSERT_EQ(drawn.size(), 2U);
    const MenuItemRect r = menu_item_rect(*menu, *slider);
    // Half a pixel of tolerance leaves room for the canvas being placed on whole pixels, so its
    // texels are not blurred.
    EXPECT_NEAR(drawn[0].x, r.cx - r.w / 2, 0.5);
    EXPECT_NEAR(drawn[0].y, r.cy - r.h / 2, 0.5);
    EXPECT_EQ(drawn[0].xScale, 1);
    const std::vector<DrawCall> lines = pictures(Sprite::sSliderLine);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_NEAR(lines[0].y, r.cy - r.h / 2.2, 1e-9);
    EXPECT_NEAR(lines[1].y, r.cy + r.h / 2.2, 1e-9);
    EXPECT_NEAR(lines[0].yScale, r.w / 512, 1e-12);
    EXPECT_NEAR(lines[0].alpha, 0.5, 1e-12);
    // Drawing uses up the mark, so a strip is rendered once for each time it is marked.
    EXPECT_EQ(slider->updatedDraw, 0);
}

// The slider is the menu's only item, so an empty recording also proves that no blend or canvas
// change is made for it.
TEST_F(MenuDrawSliders, ADisabledSliderIsNeitherRenderedNorDrawn)
{
    slider->enabled = 0;
    frames(1);
    draw_menu();
    EXPECT_TRUE(drawer->calls.empty());
}

TEST_F(MenuDrawSliders, TheCanvasIsMadeResizedRemadeWhenLostAndFreedWithTheMenu)
{
    // Looks up slider->surf at each call, since the id changes when the canvas is remade.
    const auto size = [&] { return std::pair{drawer->canvas_width(slider->surf), drawer->canvas_height(slider->surf)}; };
    const MenuItemRect r = menu_item_rect(*menu, *slider);
    ASSERT_TRUE(drawer->canvas_exists(slider->surf));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(size(), (std::pair{static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))}));

    // Only the height changes: the same canvas, resized.
    const CanvasId first = slider->surf;
    slider->height = 0.2;
    frames(1);
    EXPECT_EQ(slider->surf, first);
    EXPECT_EQ(size().second, static_cast<int>(std::lround(0.2 * global.guiHeight)));

    drawer->lose_canvases();
    frames(1);
    EXPECT_TRUE(drawer->canvas_exists(slider->surf));
    // A lost canvas is replaced under a new id, so an id kept from before must not be used again.
    EXPECT_NE(slider->surf, first);

    // A canvas that cannot be made leaves the strip out, but the lines are still drawn.
    drawer->lose_canvases();
    drawer->refuseCanvases = true;
    frames(1);
    draw_menu();
    EXPECT_TRUE(drawer->recorded(Kind::canvasDraw).empty());
    EXPECT_EQ(pictures(Sprite::sSliderLine).size(), 2U);
    // A failed attempt is not final: the next frame tries again and succeeds.
    drawer->refuseCanvases = false;
    frames(1);
    ASSERT_TRUE(drawer->canvas_exists(slider->surf));

    // The id is saved first because the slider goes with its menu and must not be read after
    // destroy().
    const CanvasId last = slider->surf;
    runtime().destroy(*menu);
    frames(1);
    EXPECT_FALSE(drawer->canvas_exists(last));
}

// ---- toggles -------------------------------------------------------------------------------

struct KnobCase {
    const char* name;
    // 0 is fully off and 1 fully on; values between are moments of the switching animation.
    double checkedTimer;
    double offset; // knob offset from the anchor, in track widths
};

class ToggleKnob : public MenuDraw, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(ToggleKnob, SitsWhereTheAnimatedStateSays)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.15, 0.06);
    oMenuObjectToggle& toggle = scr_menu_create_toggle(*menu, 0.7, 0.4, "timer", 0);
    // No frame runs before the draw, so the toggle's update cannot move the timer away from the
    // value under test.
    toggle.checkedTimer = GetParam().checkedTimer;
    draw_menu();
    const MenuItemRect r = menu_item_rect(*menu, toggle);
    // The track takes two thirds of the item's width. The knob's scale and its offset are both
    // derived from the track, not from the whole rectangle.
    const double tw = r.w / 1.5;
    const double s = tw / 224 * 1.2;
    const std::vector<DrawCall> knobs = pictures(Sprite::sCircleSmall);
    const std::vector<DrawCall> tracks = pictures(Sprite::sToggleLine);
    ASSERT_EQ(knobs.size(), 1U);
    ASSERT_EQ(tracks.size(), 1U);
    EXPECT_NEAR(knobs[0].x, r.cx + GetParam().offset * tw, 1e-9);
    EXPECT_EQ(knobs[0].y, r.cy);
    EXPECT_NEAR(knobs[0].xScale, s, 1e-12);
    EXPECT_EQ(knobs[0].color, global.backColor);
    EXPECT_EQ(tracks[0].x, r.cx);
    const Color off = color_blend(global.textColor, global.backColor, 0.7);
    // The track's colour follows the timer in a straight line, while the knob's path is eased: at
    // 0.25 it is expected at -0.24 track widths, where even motion would give -0.16.
    EXPECT_EQ(tracks[0].color, color_blend(off, global.buttonColor, GetParam().checkedTimer));
    // Never pressed: no halo.
    EXPECT_TRUE(pictures(Sprite::sCircle).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleKnob,
                         ::testing::Values(KnobCase{"off", 0, -0.32}, KnobCase{"halfway", 0.5, 0},
                                           KnobCase{"quarter", 0.25, -0.32 * 0.75}, KnobCase{"on", 1, 0.32}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MenuDraw, AHeldTogglesHaloGrowsStaysFaintAndFadesAfterTheRelease)
{
    scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.15, 0.06);
    oMenuObjectToggle& toggle = scr_menu_create_toggle(*menu, 0.5, 0.5, "timer", 0);
    frames(1);
    const MenuItemRect r = menu_item_rect(*menu, toggle);
    const auto halo = [&]() -> std::vector<DrawCall> {
        record([&] { scr_menu_draw_toggle(toggle, r.cx, r.cy, r.w, r.h); });
        return pictures(Sprite::sCircle);
    };
    down(0.5, 0.5);
    frames(1);
    frames(12); // the press is a quarter second old
    const double s = r.w / 1.5 / 224 * 1.2;
    {
        const std::vector<DrawCall> h = halo();
        ASSERT_EQ(h.size(), 1U);
        const double u = (menu->menuTime - toggle.pressedTime) * 2;
        EXPECT_NEAR(h[0].xScale, s * (0.1 + 0.4 * (2 * u - u * u)), 1e-9);
        EXPECT_GT(h[0].alpha, 0.1);
        EXPECT_EQ(h[0].color, color_blend(global.backColor, global.textColor, 0.6));
    }
    // Another 0.8 seconds take the press well past the half second of growth, so the size must
    // stay at its limit instead of following the curve back down.
    frames(40);
    {
        const std::vector<DrawCall> h = halo();
        ASSERT_EQ(h.size(), 1U);
        EXPECT_NEAR(h[0].xScale, s * 0.5, 1e-9);
        // The held press keeps the fade near 1 (refreshed, then lowered once by the update).
        EXPECT_GT(toggle.clickedFade, 0.9);
        EXPECT_NEAR(h[0].alpha, 0.1 * toggle.clickedFade, 1e-9);
    }
    up(0.5, 0.5);
    frames(20);
    EXPECT_TRUE(halo().empty());
}

} // namespace
} // namespace vornisk
