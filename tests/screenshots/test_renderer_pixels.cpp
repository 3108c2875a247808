// The batched renderer's pixels on the offscreen driver: placement of pictures at angles and
// mirrored, tint and opacity, blend modes, canvases and their loss, text measuring and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <unistd.h>

#include "core/log.hpp"
#include "art/art.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {
namespace {

constexpr int side = 256;

// Tests run in parallel processes; each needs a data directory of its own.
std::string data_dir()
{
    return (std::filesystem::temp_directory_path() / ("vornisk-renderer-" + std::to_string(::getpid()))).string();
}
constexpr Color black = color_hex(0x000000);

class RendererPixels : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override
    {
        if (framing) {
            backend.end_frame();
        }
        backend.close();
    }

    void open()
    {
        SdlOptions options;
        options.headless = true;
        options.windowWidth = side;
        options.windowHeight = side;
        options.dataDir = data_dir();
        std::string error;
        ASSERT_TRUE(backend.open(options, error)) << error;
        draw = &backend;
        backend.begin_frame();
        framing = true;
    }

    // Pixels of what is drawn so far in this frame.
    SdlBackend::FramePixels pixels()
    {
        SdlBackend::FramePixels frame;
        std::string error;
        EXPECT_TRUE(backend.read_frame(frame, error)) << error;
        return frame;
    }

    void next_frame()
    {
        backend.end_frame();
        backend.begin_frame();
    }

    SdlBackend backend;
    Draw* draw = nullptr;
    bool framing = false;
};

::testing::AssertionResult near_color(Color actual, Color expected, int tolerance = 2)
{
    const auto off = [](int a, int b) { return std::abs(a - b); };
    if (off(actual.r, expected.r) <= tolerance && off(actual.g, expected.g) <= tolerance &&
        off(actual.b, expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << color_to_text(actual) << " is not " << color_to_text(expected);
}

// sButtonCorner is a quarter disc of radius 64 filling the upper-right quadrant of its
// origin: where it lands tells the angle's direction and the mirroring apart.
TEST_F(RendererPixels, QuarterDiscLandsInTheQuadrantTheTransformGives)
{
    struct Case {
        double angle;
        double xScale;
        double yScale;
        int quadrantX; // +1 right, -1 left
        int quadrantY; // -1 up, +1 down
    };
    const Case cases[] = {
        {0, 1, 1, +1, -1},    {90, 1, 1, -1, -1},  {180, 1, 1, -1, +1}, {270, 1, 1, +1, +1},
        {-90, 1, 1, +1, +1},  {0, -1, 1, -1, -1},  {0, 1, -1, +1, +1},  {0, -1, -1, -1, +1},
        // Mirrored first, then turned: the left-upper quarter turns counterclockwise to lower left.
        {90, -1, 1, -1, +1},
    };
    for (const Case& c : cases) {
        draw->clear(black);
        draw->picture(Sprite::sButtonCorner, 0, 128, 128, c.xScale, c.yScale, c.angle, colorWhite, 1);
        const auto frame = pixels();
        for (int qx : {-1, 1}) {
            for (int qy : {-1, 1}) {
                const bool inside = qx == c.quadrantX && qy == c.quadrantY;
                EXPECT_TRUE(near_color(frame.at(128 + qx * 30, 128 + qy * 30), inside ? colorWhite : black))
                    << "angle " << c.angle << " scale " << c.xScale << "," << c.yScale << " quadrant " << qx << ","
                    << qy;
            }
        }
    }
}

TEST_F(RendererPixels, TurnedAndScaledQuarterDiscCoversTheTurnedSector)
{
    // Scale 1.5 makes the radius 96; turned by 30 degrees the quarter covers the directions
    // from 30 to 120 degrees (counterclockwise from the right, on screen).
    draw->clear(black);
    draw->picture(Sprite::sButtonCorner, 0, 128, 128, 1.5, 1.5, 30, colorWhite, 1);
    const auto frame = pixels();
    const auto at = [&frame](double degrees, double radius) {
        const double r = degrees * std::numbers::pi / 180;
        return frame.at(static_cast<int>(std::lround(128 + radius * std::cos(r))),
                        static_cast<int>(std::lround(128 - radius * std::sin(r))));
    };
    EXPECT_TRUE(near_color(at(75, 60), colorWhite));
    EXPECT_TRUE(near_color(at(40, 88), colorWhite));
    EXPECT_TRUE(near_color(at(110, 88), colorWhite));
    EXPECT_TRUE(near_color(at(75, 104), black)) << "beyond the scaled radius";
    EXPECT_TRUE(near_color(at(15, 60), black)) << "before the turned quarter";
    EXPECT_TRUE(near_color(at(140, 60), black)) << "after the turned quarter";
}

// Drawn at a fifth of its size, the quarter disc's arc keeps an anti-aliased edge: at least one
// partly covered pixel for every two pixels of arc. Sampled from the full-size picture alone,
// the filter skips most of the edge's texels and the arc comes out stepped, all or nothing.
TEST_F(RendererPixels, SmallPicturesKeepTheirSmoothEdge)
{
    draw->clear(black);
    const double scale = 0.2;
    draw->picture(Sprite::sButtonCorner, 0, 100, 140, scale, scale, 0, colorWhite, 1);
    const auto frame = pixels();
    int partial = 0;
    for (int y = 120; y <= 140; ++y) {
        for (int x = 100; x <= 120; ++x) {
            const int v = frame.at(x, y).r;
            partial += v > 30 && v < 225 ? 1 : 0;
        }
    }
    const double arc = 64 * scale * std::numbers::pi / 2;
    EXPECT_GT(partial, arc / 2) << "partly covered pixels along an arc of " << arc << ": " << partial;
    EXPECT_TRUE(near_color(frame.at(104, 136), colorWhite)) << "inside";
}

TEST_F(RendererPixels, ColourAndOpacityTintPicturesAndFills)
{
    struct Case {
        Color color;
        double alpha;
        Color back;
        Color expected;
    };
    const Case cases[] = {
        {color_hex(0xFF8000), 1, color_hex(0x0000FF), color_hex(0xFF8000)},
        {color_hex(0xFF8000), 0.5, color_hex(0x0000FF), color_hex(0x804080)},
        {color_hex(0x20C040), 0.25, color_hex(0xFFFFFF), color_hex(0xC8F0D0)},
        {color_hex(0x20C040), 0, color_hex(0x101010), color_hex(0x101010)},
    };
    for (const Case& c : cases) {
        draw->clear(c.back);
        // The middle of the filled square and a filled rectangle beside it.
        draw->picture(Sprite::sButtonMiddle, 0, 64, 128, 0.25, 0.25, 0, c.color, c.alpha);
        draw->fill_rect(160, 100, 60, 60, c.color, c.alpha);
        const auto frame = pixels();
        EXPECT_TRUE(near_color(frame.at(64, 128), c.expected)) << "picture, alpha " << c.alpha;
        EXPECT_TRUE(near_color(frame.at(190, 130), c.expected)) << "fill, alpha " << c.alpha;
        EXPECT_TRUE(near_color(frame.at(120, 20), c.back)) << "elsewhere";
    }
}

TEST_F(RendererPixels, PicturePartCutsTheFrame)
{
    // The left half of the 256 x 256 disc, scaled by a half: a half disc of radius 64 whose
    // straight edge stands at x = 64 + 64.
    draw->clear(black);
    draw->picture_part(Sprite::sCircle, 0, 0, 0, 128, 256, 64, 64, 0.5, 0.5, colorWhite, 1);
    const auto frame = pixels();
    EXPECT_TRUE(near_color(frame.at(100, 128), colorWhite));
    EXPECT_TRUE(near_color(frame.at(126, 128), colorWhite));
    EXPECT_TRUE(near_color(frame.at(131, 128), black)) << "right of the cut";
    EXPECT_TRUE(near_color(frame.at(70, 70), black)) << "outside the disc";
}

TEST_F(RendererPixels, AlphaOnlyWritesKeepColourAndClipDestinationAlphaDrawing)
{
    const Color back = color_hex(0x336699);
    draw->clear(back);
    draw->set_blend(Blend::alphaOnly);
    draw->fill_rect(0, 0, side, side, colorWhite, 0);
    draw->fill_rect(64, 64, 128, 128, color_hex(0xFF0000), 1);
    EXPECT_TRUE(near_color(pixels().at(128, 128), back)) << "alpha-only writes changed the colour";

    // Through the alpha just written: only the square takes the colour.
    draw->set_blend(Blend::destAlpha);
    draw->fill_rect(0, 0, side, side, color_hex(0xFFFF00), 1);
    draw->set_blend(Blend::normal);
    const auto frame = pixels();
    EXPECT_TRUE(near_color(frame.at(128, 128), color_hex(0xFFFF00)));
    EXPECT_TRUE(near_color(frame.at(30, 128), back));
    EXPECT_TRUE(near_color(frame.at(220, 220), back));
}

// A rounded box made of the menu's corner and square pieces.
void rounded_box(Draw& draw, double x0, double y0, double x1, double y1, Color color, double alpha)
{
    const double s = std::min(x1 - x0, y1 - y0) / 270;
    const double cr = 64 * s;
    draw.picture(Sprite::sButtonCorner, 0, x0 + cr, y0 + cr, s, s, 90, color, alpha);
    draw.picture(Sprite::sButtonCorner, 0, x1 - cr, y0 + cr, s, s, 0, color, alpha);
    draw.picture(Sprite::sButtonCorner, 0, x1 - cr, y1 - cr, s, s, 270, color, alpha);
    draw.picture(Sprite::sButtonCorner, 0, x0 + cr, y1 - cr, s, s, 180, color, alpha);
    draw.picture(Sprite::sButtonMiddle, 0, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 256,
                 ((y1 - cr) - (y0 + cr)) / 256, 0, color, alpha);
    draw.picture(Sprite::sButtonMiddle, 0, (x0 + x1) / 2, y0 + cr / 2, ((x1 - cr) - (x0 + cr)) / 256, cr / 256, 0,
                 color, alpha);
    draw.picture(Sprite::sButtonMiddle, 0, (x0 + x1) / 2, y1 - cr / 2, ((x1 - cr) - (x0 + cr)) / 256, cr / 256, 0,
                 color, alpha);
}

TEST_F(RendererPixels, RippleThroughDestinationAlphaStaysInsideTheRoundedBox)
{
    const Color back = color_hex(0xF0F0F0);
    const Color button = color_hex(0x2060C0);
    const Color ripple = color_hex(0xFFFFFF);
    draw->clear(back);
    // A box from (40, 60) to (216, 196): corner radius 64 * 136 / 270, about 32.
    rounded_box(*draw, 40, 60, 216, 196, button, 1);
    draw->set_blend(Blend::alphaOnly);
    draw->fill_rect(0, 0, side, side, colorWhite, 0);
    rounded_box(*draw, 40, 60, 216, 196, colorWhite, 1);
    draw->set_blend(Blend::destAlpha);
    draw->set_alpha_test(true);
    // A disc of radius 100 around a press near the box's left edge.
    draw->picture(Sprite::sCircle, 0, 60, 128, 100.0 / 128, 100.0 / 128, 0, ripple, 1);
    draw->set_alpha_test(false);
    draw->set_blend(Blend::normal);
    const auto frame = pixels();
    EXPECT_TRUE(near_color(frame.at(60, 128), ripple)) << "at the press";
    EXPECT_TRUE(near_color(frame.at(150, 128), ripple)) << "inside box and disc";
    EXPECT_TRUE(near_color(frame.at(200, 128), button)) << "in the box beyond the disc";
    EXPECT_TRUE(near_color(frame.at(30, 128), back)) << "left of the box, inside the disc";
    EXPECT_TRUE(near_color(frame.at(44, 64), back)) << "in the cut-off corner, inside the disc";
    EXPECT_TRUE(near_color(frame.at(60, 40), back)) << "above the box, inside the disc";
    EXPECT_TRUE(near_color(frame.at(60, 210), back)) << "below the box, inside the disc";
}

TEST_F(RendererPixels, CanvasIsDrawnIntoCopiedLostAndMadeAgain)
{
    EXPECT_EQ(draw->canvas_create(0, 32), noCanvas);
    EXPECT_EQ(draw->canvas_create(64, -1), noCanvas);
    EXPECT_EQ(draw->canvas_create(1 << 20, 32), noCanvas) << "larger than any texture";
    const CanvasId canvas = draw->canvas_create(64, 32);
    ASSERT_NE(canvas, noCanvas);
    ASSERT_TRUE(draw->canvas_exists(canvas));
    EXPECT_EQ(draw->canvas_width(canvas), 64);
    EXPECT_EQ(draw->canvas_height(canvas), 32);
    draw->set_target(canvas);
    draw->clear(black, 0);
    draw->fill_rect(0, 0, 32, 32, color_hex(0xFF0000), 1);
    draw->set_target(noCanvas);
    draw->clear(color_hex(0x0000FF));
    // Copied without blending: the transparent half replaces the blue too.
    draw->set_blend(Blend::copy);
    draw->canvas_draw(canvas, 100, 100, 1, 1, 1);
    draw->set_blend(Blend::normal);
    draw->canvas_draw(canvas, 100, 180, 1, 1, 1);
    auto frame = pixels();
    EXPECT_TRUE(near_color(frame.at(110, 110), color_hex(0xFF0000)));
    EXPECT_TRUE(near_color(frame.at(150, 110), black)) << "copy keeps the canvas's transparency";
    EXPECT_TRUE(near_color(frame.at(90, 110), color_hex(0x0000FF)));
    EXPECT_TRUE(near_color(frame.at(110, 190), color_hex(0xFF0000)));
    EXPECT_TRUE(near_color(frame.at(150, 190), color_hex(0x0000FF))) << "normal blending over";

    backend.simulate_targets_reset();
    next_frame();
    EXPECT_FALSE(draw->canvas_exists(canvas));
    EXPECT_EQ(draw->canvas_width(canvas), 0);
    EXPECT_FALSE(draw->canvas_resize(canvas, 10, 10));
    // Drawing into or from a lost canvas goes nowhere; the screen is untouched.
    draw->clear(color_hex(0x00FF00));
    draw->set_target(canvas);
    draw->fill_rect(0, 0, side, side, color_hex(0xFF0000), 1);
    draw->set_target(noCanvas);
    draw->canvas_draw(canvas, 0, 0, 1, 1, 1);
    EXPECT_TRUE(near_color(pixels().at(10, 10), color_hex(0x00FF00)));
    draw->canvas_free(canvas);

    const CanvasId again = draw->canvas_create(64, 32);
    ASSERT_TRUE(draw->canvas_exists(again));
    EXPECT_NE(again, canvas);
    draw->set_target(again);
    draw->clear(color_hex(0xFFFF00));
    draw->set_target(noCanvas);
    draw->canvas_draw(again, 0, 0, 2, 2, 1);
    frame = pixels();
    EXPECT_TRUE(near_color(frame.at(120, 60), color_hex(0xFFFF00)));
    EXPECT_TRUE(near_color(frame.at(140, 60), color_hex(0x00FF00)));

    // A resize keeps the id and gives the new size.
    ASSERT_TRUE(draw->canvas_resize(again, 20, 90));
    EXPECT_EQ(draw->canvas_width(again), 20);
    EXPECT_EQ(draw->canvas_height(again), 90);
}

// Canvases live in textures of a size step (a drag through window sizes makes few textures):
// whatever the texture, a canvas draws exactly its own size, and a resize starts it empty.
TEST_F(RendererPixels, ResizedCanvasDrawsItsOwnSizeAndStartsEmpty)
{
    const CanvasId canvas = draw->canvas_create(100, 60);
    ASSERT_NE(canvas, noCanvas);
    const auto fill_and_copy = [&](int width, int height) {
        ASSERT_TRUE(draw->canvas_resize(canvas, width, height));
        EXPECT_EQ(draw->canvas_width(canvas), width);
        EXPECT_EQ(draw->canvas_height(canvas), height);
        draw->clear(color_hex(0x0000FF));
        draw->set_blend(Blend::copy);
        draw->canvas_draw(canvas, 10, 10, 1, 1, 1);
        auto frame = pixels();
        EXPECT_TRUE(near_color(frame.at(12, 12), black)) << width << "x" << height << ": the old picture is gone";
        draw->set_target(canvas);
        draw->fill_rect(0, 0, side * 2, side * 2, color_hex(0xFF0000), 1);
        draw->set_target(noCanvas);
        draw->canvas_draw(canvas, 10, 10, 1, 1, 1);
        draw->set_blend(Blend::normal);
        frame = pixels();
        EXPECT_TRUE(near_color(frame.at(std::min(10 + width, side) - 1, std::min(10 + height, side) - 1),
                               color_hex(0xFF0000)))
            << width << "x" << height;
        if (10 + width < side) {
            EXPECT_TRUE(near_color(frame.at(10 + width, 12), color_hex(0x0000FF))) << width << ": drawn too wide";
        }
        if (10 + height < side) {
            EXPECT_TRUE(near_color(frame.at(12, 10 + height), color_hex(0x0000FF))) << height << ": drawn too tall";
        }
    };
    fill_and_copy(100, 60);
    fill_and_copy(120, 70);   // the same step
    fill_and_copy(90, 40);    // smaller, the same step
    fill_and_copy(240, 200);  // the same step: the texture's whole size
    fill_and_copy(30, 300);   // a taller step
}

struct Ink {
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
    double cx() const { return (x0 + x1 + 1) / 2.0; }
    double cy() const { return (y0 + y1 + 1) / 2.0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Ink ink_of(const SdlBackend::FramePixels& frame)
{
    Ink ink;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.at(x, y).r > 128) {
                ink.x0 = std::min(ink.x0, x);
                ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y);
                ink.y1 = std::max(ink.y1, y);
            }
        }
    }
    return ink;
}

TEST_F(RendererPixels, DeviceResetLosesCanvasesAndKeepsThePictures)
{
    const CanvasId canvas = draw->canvas_create(16, 16);
    backend.simulate_device_reset();
    next_frame();
    EXPECT_FALSE(draw->canvas_exists(canvas));
    draw->clear(black);
    draw->picture(Sprite::sButtonMiddle, 0, 128, 128, 0.5, 0.5, 0, color_hex(0x40A0FF), 1);
    draw->set_text_align(HAlign::left, VAlign::top);
    draw->text(Font::fMenu, 10, 10, "88", 1, 1, 0, colorWhite, 1);
    const auto frame = pixels();
    EXPECT_TRUE(near_color(frame.at(128, 128), color_hex(0x40A0FF)));
    EXPECT_GT(ink_of(frame).width(), 40) << "glyphs drawn from the uploaded glyph atlas";
}

// Text drawn on a transparent canvas, faded at one end by erasing, then drawn at an opacity
// over a colour: every pixel lies between the background and the text's colour, so no edge
// comes out darker than either (the fringe of a canvas kept in straight alpha).
TEST_F(RendererPixels, FadedCanvasStripShowsNoDarkFringe)
{
    const Color back = color_hex(0x4080C0);
    const CanvasId strip = draw->canvas_create(200, 80);
    ASSERT_NE(strip, noCanvas);
    draw->set_target(strip);
    draw->clear(black, 0);
    draw->set_text_align(HAlign::center, VAlign::middle);
    draw->text(Font::fMenu, 100, 40, "Always 5", 1, 1, 0, colorWhite, 1);
    draw->set_blend(Blend::erase);
    draw->fill_rect(100, 0, 100, 80, colorWhite, 0.5);
    draw->set_blend(Blend::normal);
    draw->set_target(noCanvas);
    draw->clear(back);
    draw->canvas_draw(strip, 28, 88, 1, 1, 0.8);
    const auto frame = pixels();
    int inked = 0;
    for (int y = 88; y < 168; ++y) {
        for (int x = 28; x < 228; ++x) {
            const Color c = frame.at(x, y);
            ASSERT_GE(c.r, back.r - 2) << x << "," << y;
            ASSERT_GE(c.g, back.g - 2) << x << "," << y;
            ASSERT_GE(c.b, back.b - 2) << x << "," << y;
            inked += c.r > back.r + 100 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50) << "the text shows";
    // The strongest text pixel on each side: 80 % opacity, and half that where erased.
    int leftMax = 0;
    int rightMax = 0;
    for (int y = 88; y < 168; ++y) {
        for (int x = 28; x < 228; ++x) {
            (x < 128 ? leftMax : rightMax) = std::max(x < 128 ? leftMax : rightMax, static_cast<int>(frame.at(x, y).r));
        }
    }
    EXPECT_NEAR(leftMax, back.r + (255 - back.r) * 0.8, 3);
    EXPECT_NEAR(rightMax, back.r + (255 - back.r) * 0.4, 3);
}

TEST_F(RendererPixels, TextIsMeasuredAndDrawnCentred)
{
    const TextSize one = draw->measure_text(Font::fMenu, "808");
    EXPECT_GT(one.width, 56 * 1.2);
    EXPECT_LT(one.width, 56 * 2.2);
    EXPECT_NEAR(one.height, 56 * 1.17, 56 * 0.1);
    const TextSize lines = draw->measure_text(Font::fMenu, "808\n8");
    EXPECT_DOUBLE_EQ(lines.width, one.width) << "the widest line";
    EXPECT_DOUBLE_EQ(lines.height, 2 * one.height);
    EXPECT_EQ(draw->measure_text(Font::fMenu, "").width, 0);

    draw->set_text_align(HAlign::center, VAlign::middle);
    int unscaledWidth = 0;
    for (double scale : {1.0, 1.7}) {
        draw->clear(black);
        draw->text(Font::fMenu, 128, 128, "808", scale, scale, 0, colorWhite, 1);
        const Ink ink = ink_of(pixels());
        ASSERT_GT(ink.x1, 0) << "nothing drawn at scale " << scale;
        EXPECT_NEAR(ink.cx(), 128, 2) << scale;
        // Digits stand on the baseline; the line box is centred, so the digits sit close to it.
        EXPECT_NEAR(ink.cy(), 128, 56 * scale * 0.06) << scale;
        EXPECT_NEAR(ink.width(), one.width * scale, 56 * scale * 0.15) << scale;
        EXPECT_NEAR(ink.height(), 56 * scale * 0.71, 3 * scale) << scale;
        // Layout scales exactly with the text; only the glyphs' own edges differ by a pixel.
        if (scale == 1) {
            unscaledWidth = ink.width();
        } else {
            EXPECT_NEAR(ink.width(), unscaledWidth * scale, 3);
        }
    }
    // Left and top alignment put the line box's corner at the point; right and bottom the
    // opposite corner.
    draw->set_text_align(HAlign::left, VAlign::top);
    draw->clear(black);
    draw->text(Font::fMenu, 20, 20, "808", 1, 1, 0, colorWhite, 1);
    Ink ink = ink_of(pixels());
    EXPECT_NEAR(ink.x0, 20, 6);
    EXPECT_GT(ink.y0, 20);
    EXPECT_LT(ink.y0, 20 + one.height / 2);
    draw->set_text_align(HAlign::right, VAlign::bottom);
    draw->clear(black);
    draw->text(Font::fMenu, 230, 230, "808", 1, 1, 0, colorWhite, 1);
    ink = ink_of(pixels());
    EXPECT_NEAR(ink.x1, 230, 6);
    EXPECT_LT(ink.y1, 230);
    // A text turned by 90 degrees reads upward: tall and narrow.
    draw->set_text_align(HAlign::center, VAlign::middle);
    draw->clear(black);
    draw->text(Font::fMenu, 128, 128, "808", 1, 1, 90, colorWhite, 1);
    ink = ink_of(pixels());
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_NEAR(ink.cy(), 128, 3);
}

TEST_F(RendererPixels, SameTextInAFrameIsRasterisedOnce)
{
    SdlRenderer& renderer = backend.renderer();
    draw->set_text_align(HAlign::center, VAlign::middle);
    draw->text(Font::fMenuScore, 100, 100, "Best 1:05.37", 1.3, 1.3, 0, colorWhite, 1);
    const std::int64_t afterFirst = renderer.glyphs_rasterised();
    for (int i = 0; i < 20; ++i) {
        draw->text(Font::fMenuScore, 100 + i, 100, "Best 1:05.37", 1.3, 1.3, 0, colorWhite, 1);
    }
    EXPECT_EQ(renderer.glyphs_rasterised(), afterFirst);
    // Cell numbers at level-of-detail scales were made with the first text, for the common sizes.
    const std::int64_t before = renderer.glyphs_rasterised();
    draw->text(Font::fMineTextMip0, 50, 50, "7", 1, 1, 0, colorWhite, 1);
    EXPECT_EQ(renderer.glyphs_rasterised(), before);
}

// Huge text at several sizes fills the atlas; it is emptied back to the pictures, and text
// and pictures drawn in the same frame after that are whole.
TEST_F(RendererPixels, AFullGlyphAtlasIsEmptiedAndTextStillDraws)
{
    std::string printable;
    for (char c = '!'; c <= '~'; ++c) {
        printable += c;
    }
    draw->set_text_align(HAlign::left, VAlign::top);
    SdlRenderer& renderer = backend.renderer();
    for (int round = 0; round < 40 && renderer.glyph_evictions() == 0; ++round) {
        const double scale = 2.5 + round * 0.2;
        draw->text(Font::fMenuTitle, 0, 0, printable, scale, scale, 0, colorWhite, 1);
    }
    ASSERT_EQ(renderer.glyph_evictions(), 1);
    draw->clear(black);
    draw->picture(Sprite::sButtonMiddle, 0, 200, 200, 0.2, 0.2, 0, color_hex(0x40A0FF), 1);
    draw->set_text_align(HAlign::center, VAlign::middle);
    draw->text(Font::fMenu, 128, 128, "808", 1, 1, 0, colorWhite, 1);
    const auto frame = pixels();
    const Ink ink = ink_of(frame);
    EXPECT_NEAR(ink.cx(), 128, 2);
    EXPECT_NEAR(ink.width(), draw->measure_text(Font::fMenu, "808").width, 8);
    EXPECT_TRUE(near_color(frame.at(200, 200), color_hex(0x40A0FF)));
}

TEST_F(RendererPixels, OneAtlasDrawsInOneCallUntilTheModeChanges)
{
    draw->clear(black);
    const std::int64_t start = draw->draw_calls();
    // Pictures, fills and cell numbers share one texture: a board's redraw is one call.
    draw->set_text_align(HAlign::center, VAlign::middle);
    for (int i = 0; i < 500; ++i) {
        draw->picture(static_cast<Sprite>(i % spriteCount), 0, i % side, i / 2, 0.1, 0.1, i, colorWhite, 0.5);
        draw->fill_rect(i % side, 10, 2, 2, colorWhite, 1);
        draw->text(static_cast<Font>(i % 4), i % side, 50, std::to_string(1 + i % 8), 0.2, 0.2, 0, colorWhite, 0.75);
    }
    pixels();
    EXPECT_EQ(draw->draw_calls() - start, 1);
    draw->picture(Sprite::sCircle, 0, 10, 10, 0.1, 0.1, 0, colorWhite, 1);
    draw->set_blend(Blend::erase);
    draw->picture(Sprite::sCircle, 0, 10, 10, 0.1, 0.1, 0, colorWhite, 1);
    draw->set_blend(Blend::normal);
    draw->picture(Sprite::sCircle, 0, 10, 10, 0.1, 0.1, 0, colorWhite, 1);
    pixels();
    EXPECT_EQ(draw->draw_calls() - start, 4);
}

// A run handed over in one call draws exactly what its items draw one call each: turned and
// mirrored pictures at every level of detail, items that draw nothing, one-character texts in
// several faces and alignments among longer ones, in the normal and an erasing blend mode.
TEST_F(RendererPixels, RunsOfPicturesAndTextsDrawWhatSingleCallsDraw)
{
    const float nan = std::nanf("");
    std::vector<PictureItem> pictures;
    for (int i = 0; i < 60; ++i) {
        const float scale = 0.04F + 0.02F * static_cast<float>(i % 25);
        pictures.push_back(PictureItem{static_cast<float>(8 + (i * 37) % 240), static_cast<float>(8 + (i * 53) % 240),
                                       i % 7 == 0 ? -scale : scale, scale, static_cast<float>((i * 29) % 360),
                                       0.3F + 0.1F * static_cast<float>(i % 8), i % 4,
                                       static_cast<Sprite>(i % spriteCount), color_hex(0x102030U * (i % 8 + 1))});
    }
    pictures.push_back(PictureItem{50, 50, 0, 1, 0, 1, 0, Sprite::sSquare, colorWhite});
    pictures.push_back(PictureItem{60, 60, 1, 1, nan, 1, 0, Sprite::sSquare, colorWhite});
    pictures.push_back(PictureItem{70, 70, 0.5F, 0.5F, 0, 0, 0, Sprite::sSquare, colorWhite});
    const std::string_view words[] = {"1", "7", "8", "Best", "", "3\n4", "\n"};
    std::vector<TextItem> texts;
    for (int i = 0; i < 40; ++i) {
        const float scale = 0.3F + 0.15F * static_cast<float>(i % 6);
        texts.push_back(TextItem{static_cast<float>(20 + (i * 41) % 220), static_cast<float>(20 + (i * 23) % 220),
                                 scale, i % 5 == 0 ? -scale : scale, i % 3 == 0 ? 0.0F : static_cast<float>(i * 17),
                                 0.75F, words[i % 7]});
    }
    texts.push_back(TextItem{128, 128, 1, 1, 0, 1, "5"});

    const auto drawn = [&](bool runs, Blend blend, HAlign h, VAlign v) {
        draw->clear(color_hex(0x406080));
        draw->set_blend(blend);
        draw->set_text_align(h, v);
        if (runs) {
            draw->pictures(pictures);
            draw->texts(Font::fMineTextMip1, color_hex(0xFFE0A0), texts);
        } else {
            for (const PictureItem& p : pictures) {
                draw->picture(p.sprite, p.frame, p.x, p.y, p.xScale, p.yScale, p.angle, p.color, p.alpha);
            }
            for (const TextItem& t : texts) {
                draw->text(Font::fMineTextMip1, t.x, t.y, t.text, t.xScale, t.yScale, t.angle, color_hex(0xFFE0A0),
                           t.alpha);
            }
        }
        draw->set_blend(Blend::normal);
        return pixels().rgba;
    };
    for (const auto& [blend, h, v] : {std::tuple{Blend::normal, HAlign::center, VAlign::middle},
                                      std::tuple{Blend::normal, HAlign::left, VAlign::bottom},
                                      std::tuple{Blend::erase, HAlign::right, VAlign::top}}) {
        const std::vector<std::uint8_t> single = drawn(false, blend, h, v);
        const std::vector<std::uint8_t> run = drawn(true, blend, h, v);
        EXPECT_TRUE(single == run) << "blend " << static_cast<int>(blend) << ", alignment "
                                   << static_cast<int>(h) << "/" << static_cast<int>(v);
        EXPECT_TRUE(std::any_of(run.begin(), run.end(), [](std::uint8_t c) { return c > 0xC0; }))
            << "the runs drew something";
    }
}

// A run of pictures hands SDL the very vertices, batches and modes that one picture() call a
// picture does: across the levels of detail and back, at their edges, turned, mirrored and
// unusable pictures among them, in blend modes that drop transparent quads, keep them, or
// take two passes a quad; a run longer than one batch; and a run of numbers.
TEST_F(RendererPixels, APictureRunHandsSdlWhatSingleCallsDo)
{
    struct Put {
        float x, y, scale, angle;
        double alpha;
    };
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Put> puts;
    for (const float scale : {1.2F, 0.6F, 0.5F, 0.3F, 0.25F, 0.2F, 0.125F, 0.1F, 0.02F, 0.001F, 0.9F, 0.5F}) {
        puts.push_back({40, 50, scale, 0, 1});
        puts.push_back({41.5F, 52.25F, scale, 0, 0.6});
    }
    const Put odd[] = {{30, 30, 0.4F, 30, 1},  {30, 30, 0.4F, 0, 1},  {nan, 30, 0.4F, 0, 1}, {30, inf, 0.4F, 0, 1},
                       {30, 30, 0, 0, 1},      {30, 30, -0.4F, 0, 1}, {30, 30, 0.4F, 0, 0},  {30, 30, 0.4F, 0, 0.001},
                       {30, 30, 1e30F, 0, 1},  {30, 30, inf, 0, 1},   {30, 30, nan, 0, 1},   {30, 30, 0.4F, nan, 1},
                       {30, 30, 0.4F, 1e-9F, 1}, {60, 70, 0.45F, 0, 1}};
    puts.insert(puts.end(), std::begin(odd), std::end(odd));

    SdlRenderer& renderer = backend.renderer();
    const CanvasId canvas = draw->canvas_create(side, side);
    ASSERT_NE(canvas, noCanvas);
    using Sent = std::vector<SdlRenderer::SentBatch>;
    const auto sent = [&](auto&& drawing) {
        Sent batches;
        draw->set_target(canvas);
        renderer.keep_sent_batches(&batches);
        drawing();
        draw->set_target(noCanvas);
        renderer.keep_sent_batches(nullptr);
        return batches;
    };
    const auto same = [](const Sent& a, const Sent& b) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << a.size() << " batches against " << b.size();
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].texture != b[i].texture || a[i].mode != b[i].mode || a[i].vertices.size() != b[i].vertices.size() ||
                std::memcmp(a[i].vertices.data(), b[i].vertices.data(), a[i].vertices.size() * sizeof(QuadVertex)) != 0) {
                return ::testing::AssertionFailure() << "batch " << i << " differs";
            }
        }
        return ::testing::AssertionSuccess();
    };
    const Color tint = color_hex(0x80C040);
    for (const auto& [blend, alphaTest] : {std::pair{Blend::normal, false}, std::pair{Blend::erase, false},
                                           std::pair{Blend::copy, false}, std::pair{Blend::destAlpha, true}}) {
        for (const auto& picture : {std::pair{Sprite::sSquare, 0}, std::pair{Sprite::sSquare, 3},
                                    std::pair{Sprite::sMine, 1}}) {
            const Sprite sprite = picture.first;
            const int frame = picture.second;
            draw->set_blend(blend);
            draw->set_alpha_test(alphaTest);
            const Sent single = sent([&] {
                for (const Put& p : puts) {
                    draw->picture(sprite, frame, p.x, p.y, p.scale, p.scale, p.angle, tint, static_cast<float>(p.alpha));
                }
            });
            const Sent run = sent([&] {
                PictureRun& pictures = draw->picture_run(sprite, frame, puts.size());
                for (const Put& p : puts) {
                    pictures.put(p.x, p.y, p.scale, p.angle, run_color(tint, p.alpha));
                }
                pictures.end();
            });
            EXPECT_FALSE(single.empty());
            EXPECT_TRUE(same(single, run)) << "blend " << static_cast<int>(blend) << ", frame " << frame;
        }
    }
    draw->set_blend(Blend::normal);
    draw->set_alpha_test(false);

    // Longer than a batch holds: the run goes on in a new one, as single calls do.
    const int many = 70000;
    const Sent single = sent([&] {
        for (int i = 0; i < many; ++i) {
            draw->picture(Sprite::sSquare, 3, i % side, i / side, 0.05, 0.05, 0, tint, 1);
        }
    });
    const Sent run = sent([&] {
        PictureRun& pictures = draw->picture_run(Sprite::sSquare, 3, many);
        for (int i = 0; i < many; ++i) {
            pictures.put(static_cast<float>(i % side), static_cast<float>(i / side), 0.05F, 0, run_color(tint, 1));
        }
        pictures.end();
    });
    EXPECT_EQ(run.size(), 2u);
    EXPECT_TRUE(same(single, run));

    // A run of numbers, as a board hands them over: one scale repeated, scales a little apart
    // (drawn from the same face), turned ones, a scale of 1 (snapped to whole pixels) and -0.
    std::vector<TextItem> numbers;
    for (const float scale : {0.4F, 0.4F, 0.40001F, 0.4001F, 0.4F, 1.0F, 1.0F, -0.0F, 0.0F, 0.7F, 0.4F}) {
        for (const std::string_view digit : {"1", "2", "1"}) {
            const auto at = static_cast<float>(numbers.size());
            numbers.push_back(TextItem{10.25F + 7 * at, 20.5F + 3 * at, scale, scale, 0, 0.75F, digit});
        }
        if (scale == 1) {
            numbers.push_back(TextItem{50, 60, scale, scale, 30, 0.75F, "1"});
        }
    }
    draw->set_text_align(HAlign::center, VAlign::middle);
    const Sent singleTexts = sent([&] {
        for (const TextItem& t : numbers) {
            draw->text(Font::fMineTextMip1, t.x, t.y, t.text, t.xScale, t.yScale, t.angle, tint, t.alpha);
        }
    });
    const Sent runTexts = sent([&] { draw->texts(Font::fMineTextMip1, tint, numbers); });
    EXPECT_FALSE(singleTexts.empty());
    EXPECT_TRUE(same(singleTexts, runTexts));

    // Held layers hand SDL what texts() and then pictures() do with the same items, though in
    // batches of their own: compared as the quads of each texture and mode in turn. Letters of a
    // size not drawn before come first (their glyphs are not in the atlas yet), then the numbers
    // above, several times over (longer than a layer that joins the batch), and pictures of the
    // board's kinds among the odd ones, turned alike, turned apart, mirrored and unusable.
    const auto merged = [](const Sent& batches) {
        Sent out;
        for (const SdlRenderer::SentBatch& b : batches) {
            if (!out.empty() && out.back().texture == b.texture && out.back().mode == b.mode) {
                out.back().vertices.insert(out.back().vertices.end(), b.vertices.begin(), b.vertices.end());
            } else {
                out.push_back(b);
            }
        }
        return out;
    };
    std::vector<TextItem> letters;
    for (const std::string_view digit : {"7", "8", "7"}) {
        letters.push_back(TextItem{33, 44, 0.333F, 0.333F, 0, 0.75F, digit});
    }
    for (const std::size_t copies : {1U, 10U}) {
        std::vector<TextItem> held = letters;
        for (std::size_t c = 0; c < copies; ++c) {
            for (TextItem t : numbers) {
                t.alpha = 0.75F;
                held.push_back(t);
            }
        }
        std::vector<PictureItem> pictures;
        for (std::size_t c = 0; c < copies; ++c) {
            for (const Put& p : puts) {
                for (const Sprite sprite : {Sprite::sMine, Sprite::sFlagPole, Sprite::sFlag}) {
                    const float turn = sprite == Sprite::sFlagPole ? 15 : p.angle;
                    pictures.push_back(PictureItem{p.x + static_cast<float>(c), p.y, p.scale, p.scale * 0.8F, turn,
                                                   static_cast<float>(p.alpha), 2, sprite, tint});
                }
            }
        }
        pictures.push_back(PictureItem{20, 20, -0.3F, 0.3F, 0, 1, 2, Sprite::sMine, tint});
        pictures.push_back(PictureItem{20, 20, 0.3F, 0.3F, 200, 1, 2, Sprite::sMine, tint});
        for (const auto& [blend, alphaTest] : {std::pair{Blend::normal, false}, std::pair{Blend::copy, false},
                                               std::pair{Blend::destAlpha, true}}) {
            draw->set_blend(blend);
            draw->set_alpha_test(alphaTest);
            const Sent layers = sent([&] {
                HeldLayers& l = draw->held_layers(2, Font::fMineTextMip1, tint, 0.75);
                for (const TextItem& t : held) {
                    l.letter(t.x, t.y, t.xScale, t.angle, t.text[0]);
                }
                for (const PictureItem& p : pictures) {
                    l.picture(p.sprite, p.x, p.y, p.xScale, p.yScale, p.angle, run_color(p.color, p.alpha));
                }
                l.end();
            });
            const Sent items = sent([&] {
                draw->texts(Font::fMineTextMip1, tint, held);
                draw->pictures(pictures);
            });
            EXPECT_FALSE(items.empty());
            EXPECT_TRUE(same(merged(items), merged(layers)))
                << copies << " copies, blend " << static_cast<int>(blend);
        }
        letters.clear();
    }
    draw->set_blend(Blend::normal);
    draw->set_alpha_test(false);
    draw->canvas_free(canvas);
}

TEST(RendererSoftware, FallsBackToStandardBlendModesAndSaysSoOnce)
{
    std::vector<std::string> lines;
    log_set_sink([&lines](const std::string& line) { lines.push_back(line); });
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SdlBackend backend;
    SdlOptions options;
    options.headless = true;
    options.windowWidth = 64;
    options.windowHeight = 64;
    options.dataDir = data_dir();
    std::string error;
    const bool opened = backend.open(options, error);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    log_set_sink({});
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(backend.renderer_name(), "software");
    EXPECT_FALSE(backend.renderer().custom_blend_modes());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no custom blend modes"), std::string::npos) << lines[0];

    backend.begin_frame();
    backend.clear(color_hex(0x0000FF));
    backend.fill_rect(0, 0, 32, 64, color_hex(0xFF0000), 0.5);
    backend.set_blend(Blend::destAlpha);
    backend.fill_rect(32, 0, 32, 64, color_hex(0xFFFFFF), 1);
    backend.set_blend(Blend::normal);
    SdlBackend::FramePixels frame;
    ASSERT_TRUE(backend.read_frame(frame, error)) << error;
    EXPECT_TRUE(near_color(frame.at(10, 10), color_hex(0x800080)));
    EXPECT_TRUE(near_color(frame.at(50, 10), color_hex(0x0000FF))) << "destination-alpha drawing is left out";
    backend.end_frame();
}

} // namespace
} // namespace vornisk
