// Every screen at ordinary and at odd window sizes, measured as drawn by the real renderer's
// fonts and the pictures' opaque parts: no two items overlap and none leaves the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "input/board_actions.hpp"
#include "menu/menu_draw.hpp"
#include "render/board_overlay.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/settings_fixture.hpp"

namespace vornisk {
namespace {

using test::Scenario;
using test::SettingsGame;

// Edges are in window pixels with y growing downwards, except in what ink() returns, which is in
// picture pixels from the frame's origin. The name appears in failure messages, and the settings
// test also finds the back button by it.
struct Box {
    std::string name;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The absolute sizes keep left <= right and top <= bottom for a mirrored item whose width or
// height is negative; overlap() relies on that order.
Box centred(std::string name, double cx, double cy, double w, double h)
{
    return {std::move(name), cx - std::abs(w) / 2, cy - std::abs(h) / 2, cx + std::abs(w) / 2, cy + std::abs(h) / 2};
}

// The opaque part of a picture frame, in its own pixels from its origin.
Box ink(Sprite sprite, int frame)
{
    // Kept for the whole test run, so each frame is rendered and scanned once however many window
    // sizes and menus ask for it.
    static std::map<std::pair<int, int>, Box> known;
    const auto key = std::make_pair(static_cast<int>(sprite), frame);
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    const Image image = art_render(sprite, frame);
    // The limits start inside out, so the first opaque pixel sets all four. A frame without one
    // ends with left at its width and right at 0, which picture_box sorts into the whole frame.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Pixels are four bytes each, row by row, with alpha last. Only alpha above 24 of 255
            // counts, so a faint fringe does not widen the box.
            if (image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) * 4 + 3] > 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    const double ox = sprite_frame_origin_x(sprite, frame);
    const double oy = sprite_frame_origin_y(sprite, frame);
    // x1 and y1 are the last opaque pixels, so one is added to reach their far edge. Opaque
    // columns 3 to 6 with the origin at 5 give left -2 and right 2, four pixels wide.
    Box box{"", x0 - ox, y0 - oy, x1 + 1 - ox, y1 + 1 - oy};
    known[key] = box;
    return box;
}

// Where a picture drawn at (x, y) with these scales shows (a negative scale mirrors).
Box picture_box(std::string name, Sprite sprite, int frame, double x, double y, double xScale, double yScale)
{
    const Box i = ink(sprite, frame);
    // A negative scale swaps the two ends, hence the min and max below. Ink from -2 to 6 drawn at
    // x = 100 with scale -0.5 gives 101 and 97, returned as 97 to 101.
    const double xa = x + i.left * xScale, xb = x + i.right * xScale;
    const double ya = y + i.top * yScale, yb = y + i.bottom * yScale;
    return {std::move(name), std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

Box text_box(std::string name, Font font, const std::string& text, HAlign align, double x, double y, double xScale,
             double yScale)
{
    const TextSize size = platform().draw->measure_text(font, text);
    const double w = size.width * xScale;
    const double h = size.height * yScale;
    // Only the horizontal side follows the alignment; vertically the text is always centred on y.
    // A text 40 wide at x = 100 spans 100 to 140 for left, 60 to 100 for right and 80 to 120 for
    // centre.
    const double left = align == HAlign::left ? x : align == HAlign::right ? x - w : x - w / 2;
    return {std::move(name), left, y - h / 2, left + w, y + h / 2};
}

// What each shown item of a menu covers: a label its text, a sprite its picture's opaque part,
// a button its box (a plain one's press highlight), a slider and a toggle what they draw.
std::vector<Box> menu_boxes(const oMenuControl& m, const oMenuObject* backdrop = nullptr)
{
    std::vector<Box> boxes;
    // An invisible menu yields no boxes, and expect_apart_and_inside fails on an empty list, so a
    // menu that never appeared cannot pass as tidy.
    if (m.alpha <= 0) {
        return boxes;
    }
    const auto rect_of = [&m](std::string name, const oMenuObject& item) {
        const MenuItemRect r = menu_item_rect(m, item);
        return centred(std::move(name), r.cx, r.cy, r.w, r.h);
    };
    for (const auto& b : m.buttons) {
        // The settings' back button is drawn by its title bar.
        if ((b->visible != 0 || b->tag == "back") && b->alpha > 0) {
            boxes.push_back(rect_of("button " + b->tag, *b));
        }
    }
    for (const auto& l : m.labels) {
        if (!l->text.empty() && l->alpha > 0) {
            const MenuItemRect r = menu_label_text_rect(m, *l);
            boxes.push_back(centred("label \"" + l->text + "\"", r.cx, r.cy, r.w, r.h));
        }
    }
    for (const auto& s : m.sprites) {
        // The backdrop is what the other items lie on; kept in the list, it would count as
        // overlapping them.
        if (s.get() == backdrop || s->alpha <= 0) {
            continue;
        }
        const MenuItemRect r = menu_item_rect(m, *s);
        const SpriteInfo& info = sprite_info(s->sprite);
        // Drawn size over native size gives the scale: an item 200 wide showing a picture 100 wide
        // is scaled by 2.
        boxes.push_back(picture_box(std::string("sprite ") + info.name, s->sprite, 0, r.cx, r.cy, r.w / info.width,
                                    r.h / info.height));
    }
    // A slider's strip, its entries and its guide lines.
    for (const auto& s : m.sliders) {
        if (s->enabled != 0 && s->alpha > 0) {
            const MenuItemRect r = menu_item_rect(m, *s);
            // One factor serves both directions, so the guide line is as wide as the slider and
            // keeps its proportions.
            const double k = r.w / sprite_info(Sprite::sSliderLine).width;
            const Box above = picture_box("", Sprite::sSliderLine, 0, r.cx, r.cy - r.h / s->linesMod, k, k);
            const Box below = picture_box("", Sprite::sSliderLine, 0, r.cx, r.cy + r.h / s->linesMod, k, k);
            // The entries count as the middle half of the item's height, a quarter either side of
            // the centre. The box grows beyond that only where a guide line's ink reaches further.
            boxes.push_back({"slider", r.cx - r.w / 2, std::min(above.top, r.cy - r.h / 4), r.cx + r.w / 2,
                             std::max(below.bottom, r.cy + r.h / 4)});
        }
    }
    // A toggle's track and its knob at either end.
    for (const auto& t : m.toggles) {
        if (t->alpha > 0) {
            const MenuItemRect r = menu_item_rect(m, *t);
            // The track's nominal width is two thirds of the item's: 150 gives 100, which puts the
            // knob's centre 32 left or right of the middle. Both ends are measured, so the box
            // holds whether the toggle is on or off.
            const double tw = r.w / 1.5;
            const double k = tw / sprite_info(Sprite::sToggleLine).width * 1.2;
            const Box track = picture_box("", Sprite::sToggleLine, 0, r.cx, r.cy, k, k);
            const Box off = picture_box("", Sprite::sCircleSmall, 0, r.cx - 0.32 * tw, r.cy, k, k);
            const Box on = picture_box("", Sprite::sCircleSmall, 0, r.cx + 0.32 * tw, r.cy, k, k);
            // Both knob positions share the same height and scale, so either one serves for the
            // top and the bottom.
            boxes.push_back({"toggle " + t->tag, std::min(track.left, off.left), std::min({track.top, off.top}),
                             std::max(track.right, on.right), std::max(track.bottom, on.bottom)});
        }
    }
    return boxes;
}

std::string text_of(const Box& b)
{
    std::ostringstream out;
    out << b.name << " [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
    return out.str();
}

// Half a pixel of slack: neighbours laid out edge to edge touch without overlapping.
constexpr double slack = 0.5;

// The boxes must intrude by more than the slack both sideways and vertically. With a.right at 100,
// a neighbour starting at 99.6 still counts as apart, while one starting at 99.4 overlaps if their
// rows meet too.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack &&
           b.top < a.bottom - slack;
}

// No two boxes overlap, and each lies inside the window (a scrolling column only sideways and
// at its top: its rows go on below the window).
void expect_apart_and_inside(const std::vector<Box>& boxes, bool scrolls)
{
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;
    // A fatal failure here leaves only this helper; the calling test goes on with its next check
    // or size.
    ASSERT_FALSE(boxes.empty());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.left >= -slack && a.right <= gw + slack && a.top >= -slack &&
                    (scrolls || a.bottom <= gh + slack))
            << text_of(a) << " leaves the window";
        // Starting after i compares each pair once and never a box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(overlap(a, boxes[j])) << text_of(a) << " overlaps " << text_of(boxes[j]);
        }
    }
}

void expect_inside(const Box& inner, const Box& outer)
{
    EXPECT_TRUE(inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
                inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack)
        << text_of(inner) << " is not on " << text_of(outer);
}

struct Size {
    int w, h;
};
// Landscape, phone portrait, narrow and tall, wide and flat, and tiny. SizedGame::options()
// recognises the phone by its width of 1080, so another entry of that width would get the phone's
// options too.
constexpr Size sizes[] = {{1366, 768}, {1080, 1920}, {400, 1000}, {2000, 300}, {120, 80}};

std::string size_name(const Size& s)
{
    return std::to_string(s.w) + " x " + std::to_string(s.h);
}

// The first uncover in the board's middle, as a tap there would start it; a tap itself could
// land on the overlay's pieces on a tiny window.
void start_game(oGridControl& g)
{
    scr_execute_clear(g, g.gridWidth / 2, g.gridHeight / 2, -1);
}

// Searches column by column and returns the first mine, or {-1, -1} if the grid holds none. The
// caller starts the game first and uses the result as a cell without checking it.
std::pair<int, int> a_mine(const oGridControl& g)
{
    for (int x = 0; x < g.gridWidth; ++x) {
        for (int y = 0; y < g.gridHeight; ++y) {
            if (g.mineGrid.get(x, y) != 0) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// A game at the window's size with its board started, as the settings tests have it.
struct SizedGame {
    // The size is given at boot and again as a resize; the 40 frames then run before any test
    // touches the game.
    explicit SizedGame(const Size& size) : game(options(size))
    {
        game.scenario.resize_window(size.w, size.h);
        game.frames(40);
    }
    // Static because it supplies the argument that builds the game member; the main menu test also
    // uses it without a SizedGame.
    static test::ScenarioOptions options(const Size& size)
    {
        // A phone's window is the display: no desktop clamp to 1366 x 768.
        test::ScenarioOptions o = size.w == 1080 ? test::phone_options() : test::ScenarioOptions{};
        o.windowWidth = size.w;
        o.windowHeight = size.h;
        return o;
    }
    SettingsGame game;
};

TEST(ScreenLayouts, TheMainMenuInBothLayouts)
{
    for (const Size& size : sizes) {
        for (const bool custom : {false, true}) {
            SCOPED_TRACE(size_name(size) + (custom ? ", custom" : ", presets"));
            test::ScenarioOptions options = SizedGame::options(size);
            // The saved file picks the layout, so it must be in the options before the Scenario is
            // built from them.
            options.files["save.json"] = custom ? R"({"grid_size": {"preset": false}})" : "{}";
            Scenario scenario(options);
            scenario.resize_window(size.w, size.h);
            scenario.run_frames(90);
            // Makes sure the window really took the requested size; otherwise the boxes would be
            // checked for a different layout.
            ASSERT_EQ(global.guiWidth, size.w);
            ASSERT_EQ(global.guiHeight, size.h);
            const oMenuMain& m = scenario.find<oMenuMain>();
            expect_apart_and_inside(menu_boxes(*m.menu.get()), false);
        }
    }
}

TEST(ScreenLayouts, TheSettingsOverTheMainMenuAndInAGame)
{
    for (const Size& size : sizes) {
        for (const bool inGame : {false, true}) {
            SCOPED_TRACE(size_name(size) + (inGame ? ", in a game" : ", over the main menu"));
            SizedGame sized(size);
            SettingsGame& game = sized.game;
            if (inGame) {
                start_game(*game.g);
                game.frames(30);
                game.open_from_gear(40);
            } else {
                // Without a started game the screen is opened by a direct call, with the board
                // disabled first.
                game.g->enabled = 0;
                scr_open_settings_from_main_menu();
                game.frames(40);
            }
            const oMenuSettings& s = game.open_screen();
            ASSERT_EQ(s.inMenu, inGame ? 0 : 1);
            // The panel must have come in fully, or the boxes would be measured on the way to
            // their resting places.
            ASSERT_EQ(s.fadeIn, 1);
            std::vector<Box> boxes = menu_boxes(*s.menu.get());
            const oMenuSettingsTitlebar& bar = *s.titlebar.get();
            // The title bar draws the arrow, so menu_boxes does not list it. It is checked against
            // the back button's box instead of joining the list, where the two would count as
            // overlapping.
            const Box arrow =
                picture_box("back arrow", Sprite::sBackGearAnimation, bar.gear_frame(), bar.gearX, bar.gearY,
                            bar.gearScale, bar.gearScale);
            const auto back = std::find_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.name == "button back"; });
            ASSERT_NE(back, boxes.end());
            expect_inside(arrow, *back);
            expect_apart_and_inside(boxes, true);
        }
    }
}

std::vector<Box> overlay_boxes(const oGridControl& g)
{
    std::vector<Box> boxes;
    for (const OverlayPiece& p : scr_board_overlay_pieces(g)) {
        // Sprite::count stands for no picture: such a piece is text and is measured with its font.
        boxes.push_back(p.sprite != Sprite::count
                            ? picture_box(p.name, p.sprite, p.frame, p.x, p.y, p.xScale, p.yScale)
                            : text_box(p.name, p.font, p.text, p.halign, p.x, p.y, p.xScale, p.yScale));
    }
    return boxes;
}

TEST(ScreenLayouts, TheBoardOverlayWithAndWithoutTheControlsSwitch)
{
    for (const Size& size : sizes) {
        for (const int switchShown : {0, 1}) {
            SCOPED_TRACE(size_name(size) + (switchShown ? ", with the switch" : ", without the switch"));
            SizedGame sized(size);
            SettingsGame& game = sized.game;
            global.showSwitchButton = switchShown;
            global.showMines = showMinesAlways;
            start_game(*game.g);
            // Long enough for a timer of two digits and the counter to have slid in.
            game.scenario.set_dt(0.25);
            // 44 steps of 0.25 make 11, enough to take the timer past 10.
            game.frames(44);
            const oGridControl& g = *game.g;
            ASSERT_EQ(g.minesX, 1);
            const std::vector<Box> boxes = overlay_boxes(g);
            // The switch adds one piece to the other four. Without this count a piece that was not
            // drawn would go unnoticed, since a missing box overlaps nothing.
            ASSERT_EQ(boxes.size(), switchShown ? 5u : 4u);
            expect_apart_and_inside(boxes, false);
        }
    }
}

TEST(ScreenLayouts, TheGameEndCard)
{
    for (const Size& size : sizes) {
        SCOPED_TRACE(size_name(size));
        SizedGame sized(size);
        SettingsGame& game = sized.game;
        start_game(*game.g);
        game.frames(30);
        const auto [mx, my] = a_mine(*game.g);
        // Uncovering a mine ends the game, which brings up the card.
        scr_execute_clear(*game.g, mx, my, 0);
        game.frames(200);
        const oMenuGameEnd& card = game.scenario.find<oMenuGameEnd>();
        ASSERT_GE(card.timer, 1);
        const oMenuControl& m = *card.menu.get();
        const MenuItemRect r = menu_item_rect(m, *card.backGround);
        const SpriteInfo& info = sprite_info(card.backGround->sprite);
        const Box face = picture_box("card", card.backGround->sprite, 0, r.cx, r.cy, r.w / info.width, r.h / info.height);
        const std::vector<Box> boxes = menu_boxes(m, card.backGround);
        expect_apart_and_inside(boxes, false);
        // A list of one box has no pairs, so this checks only that the card itself stays in the
        // window.
        expect_apart_and_inside({face}, false);
        for (const Box& b : boxes) {
            expect_inside(b, face);
        }
    }
}

} // namespace
} // namespace vornisk
