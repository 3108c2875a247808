// The art: sizes and origins, shapes at sample points, smooth edges, the levels of detail,
// the flag's two halves, the pieces of rounded boxes, the slider mask and the gear's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "art/sdf.hpp"

namespace vornisk {
namespace {

int alpha_at(const Image& image, int x, int y)
{
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
}

bool is_partial(int a)
{
    return a > 0 && a < 255;
}

TEST(Art, SizesAndOriginsOfEveryFrame)
{
    struct Case {
        Sprite sprite;
        int width, height;
        double originX, originY;
        int frames;
    };
    const Case cases[] = {
        {Sprite::sMask, 160, 160, 80, 80, 4},
        {Sprite::sSquare, 160, 160, 80, 80, 4},
        {Sprite::sMine, 160, 160, 80, 80, 4},
        // The foot of the pole (placed 30 units below the cell's centre) in a close box.
        {Sprite::sFlag, 80, 88, 32, 78, 4},
        {Sprite::sFlagPole, 80, 88, 32, 78, 4},
        {Sprite::sFlagStand, 80, 88, 32, 78, 4},
        {Sprite::sBackGearAnimation, 128, 128, 64, 64, 14},
        {Sprite::sCircle, 256, 256, 128, 128, 1},
        // The quarter disc's centre, so that it fills the upper-right quadrant.
        {Sprite::sButtonCorner, 64, 64, 0, 64, 1},
        {Sprite::sButtonMiddle, 256, 256, 128, 128, 1},
        {Sprite::sSmallBoxStraight, 374, 84, 187, 42, 1},
        {Sprite::sSliderMask, 1024, 128, 512, 64, 1},
        {Sprite::sSliderLine, 512, 32, 256, 16, 1},
        {Sprite::sDropshadow, 32, 256, 0, 128, 1},
    };
    for (const Case& c : cases) {
        const SpriteInfo& info = sprite_info(c.sprite);
        SCOPED_TRACE(info.name);
        EXPECT_EQ(info.frames, c.frames);
        for (int frame = 0; frame < info.frames; ++frame) {
            const int div = info.levelsOfDetail ? 1 << frame : 1;
            EXPECT_EQ(sprite_frame_width(c.sprite, frame), c.width / div);
            EXPECT_EQ(sprite_frame_height(c.sprite, frame), c.height / div);
            EXPECT_DOUBLE_EQ(sprite_frame_origin_x(c.sprite, frame), c.originX / div);
            EXPECT_DOUBLE_EQ(sprite_frame_origin_y(c.sprite, frame), c.originY / div);
        }
    }
    // Every frame of every picture is made at the size its table gives, in grey levels and
    // white wherever it is opaque, so that the colour it is drawn with tints it.
    for (int s = 0; s < spriteCount; ++s) {
        const Sprite sprite = static_cast<Sprite>(s);
        const SpriteInfo& info = sprite_info(sprite);
        SCOPED_TRACE(info.name);
        for (int frame = 0; frame < info.frames; ++frame) {
            const Image image = art_render(sprite, frame);
            ASSERT_EQ(image.width, sprite_frame_width(sprite, frame));
            ASSERT_EQ(image.height, sprite_frame_height(sprite, frame));
            ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4));
            int covered = 0;
            for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
                ASSERT_EQ(image.rgba[i], image.rgba[i + 1]) << "frame " << frame;
                ASSERT_EQ(image.rgba[i], image.rgba[i + 2]) << "frame " << frame;
                if (image.rgba[i + 3] == 255) {
                    ASSERT_EQ(image.rgba[i], 255) << "frame " << frame;
                }
                covered += image.rgba[i + 3] > 0;
            }
            EXPECT_GT(covered, 0) << "frame " << frame << " is empty";
        }
    }
}

TEST(Art, ShapesAtSamplePoints)
{
    struct Case {
        const char* what;
        Sprite sprite;
        int frame;
        int x, y;
        int minAlpha, maxAlpha;
    };
    const Case cases[] = {
        {"square centre", Sprite::sSquare, 0, 80, 80, 255, 255},
        {"square corner pixel", Sprite::sSquare, 0, 0, 0, 0, 0},
        {"square 148 wide: first column in", Sprite::sSquare, 0, 6, 80, 255, 255},
        {"square 148 wide: column before", Sprite::sSquare, 0, 5, 80, 0, 0},
        {"square 148 wide: last column in", Sprite::sSquare, 0, 153, 80, 255, 255},
        // The corner arc of radius 22 centred at (28, 28).
        {"square inside corner arc", Sprite::sSquare, 0, 14, 14, 255, 255},
        {"square outside corner arc", Sprite::sSquare, 0, 10, 10, 0, 0},
        {"mask fills the cell", Sprite::sMask, 0, 0, 0, 255, 255},
        {"mask fills the cell at level 3", Sprite::sMask, 3, 19, 19, 255, 255},
        {"circle centre", Sprite::sCircle, 0, 128, 128, 255, 255},
        {"circle top reaches 128", Sprite::sCircle, 0, 128, 0, 255, 255},
        {"circle inside radius on the diagonal", Sprite::sCircle, 0, 39, 39, 255, 255},
        {"circle outside radius on the diagonal", Sprite::sCircle, 0, 36, 36, 0, 0},
        {"corner quadrant at its centre", Sprite::sButtonCorner, 0, 0, 63, 255, 255},
        {"corner quadrant top left", Sprite::sButtonCorner, 0, 0, 0, 255, 255},
        {"corner quadrant bottom right", Sprite::sButtonCorner, 0, 63, 63, 255, 255},
        {"corner quadrant inside radius", Sprite::sButtonCorner, 0, 43, 20, 255, 255},
        {"corner quadrant outside radius", Sprite::sButtonCorner, 0, 47, 16, 0, 0},
        {"corner quadrant far corner", Sprite::sButtonCorner, 0, 63, 0, 0, 0},
        {"mine centre", Sprite::sMine, 0, 80, 80, 255, 255},
        {"mine spike near its tip (62 up)", Sprite::sMine, 0, 79, 19, 255, 255},
        {"mine spike ends", Sprite::sMine, 0, 79, 16, 0, 0},
        {"mine diagonal spike near its tip", Sprite::sMine, 0, 37, 37, 255, 255},
        {"mine between spikes", Sprite::sMine, 0, 80 + 46, 80 + 19, 0, 0},
        {"mine highlight is thinner", Sprite::sMine, 0, 63, 63, 100, 180},
        {"mine corner", Sprite::sMine, 0, 0, 0, 0, 0},
        // The flag's pixels, the foot at (32, 78).
        {"flag pole", Sprite::sFlag, 0, 32, 38, 255, 255},
        {"flag cloth", Sprite::sFlag, 0, 52, 20, 255, 255},
        {"flag stand", Sprite::sFlag, 0, 16, 76, 255, 255},
        {"flag above the cloth's tip", Sprite::sFlag, 0, 70, 5, 0, 0},
        {"flag under the cloth", Sprite::sFlag, 0, 62, 48, 0, 0},
        {"pole has no stand", Sprite::sFlagPole, 0, 16, 76, 0, 0},
        {"stand has no cloth", Sprite::sFlagStand, 0, 52, 20, 0, 0},
        {"gear hole", Sprite::sBackGearAnimation, 0, 64, 64, 0, 0},
        {"gear body", Sprite::sBackGearAnimation, 0, 64, 64 - 30, 255, 255},
        {"arrow point", Sprite::sBackGearAnimation, 13, 28, 64, 255, 255},
        {"arrow shaft", Sprite::sBackGearAnimation, 13, 80, 64, 255, 255},
        {"arrow upper barb", Sprite::sBackGearAnimation, 13, 52, 39, 255, 255},
        {"arrow lower barb", Sprite::sBackGearAnimation, 13, 52, 88, 255, 255},
        {"arrow: nothing right of the barbs", Sprite::sBackGearAnimation, 13, 90, 36, 0, 0},
        {"card centre", Sprite::sCard, 0, 256, 256, 255, 255},
        {"card corner", Sprite::sCard, 0, 3, 3, 0, 0},
        {"card's faint shadow below it", Sprite::sCard, 0, 256, 503, 8, 60},
        {"card's edge is its own, not the shadow's", Sprite::sCard, 0, 256, 12, 255, 255},
    };
    for (const Case& c : cases) {
        const Image image = art_render(c.sprite, c.frame);
        const int a = alpha_at(image, c.x, c.y);
        EXPECT_GE(a, c.minAlpha) << c.what;
        EXPECT_LE(a, c.maxAlpha) << c.what;
    }
}

// A row across a shape: from each side a run of transparent pixels, at most two partial
// ones (a one-pixel edge), then opaque pixels without a gap to the other edge.
TEST(Art, EdgesAreOnePixelRampsAndInsidesOpaque)
{
    struct Case {
        Sprite sprite;
        int frame;
        int row;
    };
    const Case cases[] = {
        {Sprite::sSquare, 0, 80}, {Sprite::sSquare, 0, 20},  {Sprite::sSquare, 1, 40},  {Sprite::sSquare, 3, 10},
        {Sprite::sCircle, 0, 128}, {Sprite::sCircle, 0, 40}, {Sprite::sSquareSlightRot, 0, 96},
        {Sprite::sToggleLine, 0, 32}, {Sprite::sIconSquare, 0, 64},
        {Sprite::sBigFlag, 0, 128}, {Sprite::sMine, 0, 100},  {Sprite::sMine, 2, 20},
    };
    for (const Case& c : cases) {
        const Image image = art_render(c.sprite, c.frame);
        SCOPED_TRACE(std::string(sprite_info(c.sprite).name) + " frame " + std::to_string(c.frame) + " row " +
                     std::to_string(c.row));
        std::vector<int> row;
        for (int x = 0; x < image.width; ++x) {
            row.push_back(alpha_at(image, x, c.row));
        }
        int left = 0;
        while (left < image.width && row[static_cast<std::size_t>(left)] == 0) {
            ++left;
        }
        int right = image.width - 1;
        while (right >= 0 && row[static_cast<std::size_t>(right)] == 0) {
            --right;
        }
        ASSERT_LT(left, right);
        int partial = 0;
        for (int x = left; x <= right; ++x) {
            partial += is_partial(row[static_cast<std::size_t>(x)]);
        }
        EXPECT_LE(partial, 4);
        EXPECT_EQ(row[static_cast<std::size_t>(left + 2)], 255);
        EXPECT_EQ(row[static_cast<std::size_t>(right - 2)], 255);
    }
    // Edges are smooth: every outline shape has some partly covered pixels.
    for (Sprite sprite : {Sprite::sSquare, Sprite::sCircle, Sprite::sMine, Sprite::sFlag, Sprite::sCard,
                          Sprite::sIconTimer, Sprite::sBackGearAnimation}) {
        const Image image = art_render(sprite, 0);
        int partial = 0;
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            partial += is_partial(image.rgba[i]);
        }
        EXPECT_GT(partial, 20) << sprite_info(sprite).name;
    }
}

TEST(Art, LevelsOfDetailAreTheBoxFilterOfTheLevelBefore)
{
    for (Sprite sprite : {Sprite::sMask, Sprite::sSquare, Sprite::sMine, Sprite::sFlag, Sprite::sFlagPole,
                          Sprite::sFlagStand}) {
        SCOPED_TRACE(sprite_info(sprite).name);
        Image previous = art_render(sprite, 0);
        for (int frame = 1; frame < 4; ++frame) {
            const Image image = art_render(sprite, frame);
            ASSERT_EQ(image.width * 2, previous.width);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const double mean = (alpha_at(previous, 2 * x, 2 * y) + alpha_at(previous, 2 * x + 1, 2 * y) +
                                         alpha_at(previous, 2 * x, 2 * y + 1) + alpha_at(previous, 2 * x + 1, 2 * y + 1)) /
                                        4.0;
                    ASSERT_LE(std::abs(alpha_at(image, x, y) - mean), 0.5) << "frame " << frame << " at " << x << "," << y;
                }
            }
            previous = image;
        }
    }
}

// The flag's box holds it closely (so that it stays inside its cell): nothing of the flag,
// its edge ramps included, is cut off at the box's sides.
TEST(Art, TheFlagsBoxCutsNothingOff)
{
    for (Sprite sprite : {Sprite::sFlag, Sprite::sFlagPole, Sprite::sFlagStand, Sprite::sBigFlag}) {
        const Image image = art_render(sprite, 0);
        SCOPED_TRACE(sprite_info(sprite).name);
        for (int x = 0; x < image.width; ++x) {
            ASSERT_EQ(alpha_at(image, x, 0), 0) << "top row at " << x;
            ASSERT_EQ(alpha_at(image, x, image.height - 1), 0) << "bottom row at " << x;
        }
        for (int y = 0; y < image.height; ++y) {
            ASSERT_EQ(alpha_at(image, 0, y), 0) << "left column at " << y;
            ASSERT_EQ(alpha_at(image, image.width - 1, y), 0) << "right column at " << y;
        }
    }
}

// Drawn at rest, pole then stand over it, the halves give the whole flag at every level.
TEST(Art, FlagIsPoleAndStandTogether)
{
    for (int frame = 0; frame < 4; ++frame) {
        const Image flag = art_render(Sprite::sFlag, frame);
        const Image pole = art_render(Sprite::sFlagPole, frame);
        const Image stand = art_render(Sprite::sFlagStand, frame);
        const int tolerance = frame == 0 ? 1 : 2;
        int worst = 0;
        for (int y = 0; y < flag.height; ++y) {
            for (int x = 0; x < flag.width; ++x) {
                const double p = alpha_at(pole, x, y) / 255.0;
                const double s = alpha_at(stand, x, y) / 255.0;
                const double over = (s + p * (1 - s)) * 255;
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(alpha_at(flag, x, y) - over))));
            }
        }
        EXPECT_LE(worst, tolerance) << "frame " << frame;
    }
}

// Rounded boxes are built of corners and straight pieces side by side: the corner must be
// fully covered along the column and the row where it meets them, and the middle everywhere.
TEST(Art, RoundedBoxPiecesMeetWithoutSeams)
{
    const Image corner = art_render(Sprite::sButtonCorner, 0);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(alpha_at(corner, 0, i), 255) << "left column at " << i;
        EXPECT_EQ(alpha_at(corner, i, 63), 255) << "bottom row at " << i;
    }
    for (Sprite sprite : {Sprite::sButtonMiddle, Sprite::sSmallBoxStraight}) {
        const Image middle = art_render(sprite, 0);
        for (std::size_t i = 3; i < middle.rgba.size(); i += 4) {
            ASSERT_EQ(middle.rgba[i], 255) << sprite_info(sprite).name;
        }
    }
}

// The mask erases the strip once as drawn and once mirrored: what is kept must be nothing
// at both ends, rise smoothly, and be everything from about a third of the way in.
TEST(Art, SliderMaskDrawnTwiceFadesBothEnds)
{
    const Image mask = art_render(Sprite::sSliderMask, 0);
    const int w = mask.width;
    ASSERT_GT(w, 0);
    std::vector<double> kept(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double a = alpha_at(mask, x, 64) / 255.0;
        const double mirrored = alpha_at(mask, w - 1 - x, 64) / 255.0;
        kept[static_cast<std::size_t>(x)] = (1 - a) * (1 - mirrored);
        EXPECT_EQ(alpha_at(mask, x, 0), alpha_at(mask, x, 127)) << "the fade is the same on every row";
    }
    ASSERT_GT(kept.size(), 1U);
    EXPECT_EQ(kept[0], 0);
    EXPECT_EQ(kept[kept.size() - 1], 0);
    EXPECT_GT(kept[static_cast<std::size_t>(w / 3 + 10)], 0.99);
    EXPECT_GT(kept[static_cast<std::size_t>(w / 2)], 0.99);
    EXPECT_NEAR(kept[static_cast<std::size_t>(w / 6)], 0.5, 0.2);
    for (int x = 1; x <= w / 2; ++x) {
        EXPECT_GE(kept[static_cast<std::size_t>(x)] + 1e-9, kept[static_cast<std::size_t>(x - 1)]) << x;
        EXPECT_LT(kept[static_cast<std::size_t>(x)] - kept[static_cast<std::size_t>(x - 1)], 0.02) << "a step at " << x;
    }
}

TEST(Art, ShadowsFallOffSoftly)
{
    const Image drop = art_render(Sprite::sDropshadow, 0);
    EXPECT_GT(alpha_at(drop, 0, 128), 80);
    EXPECT_EQ(alpha_at(drop, drop.width - 1, 128), 0);
    for (int x = 1; x < drop.width; ++x) {
        EXPECT_LE(alpha_at(drop, x, 128), alpha_at(drop, x - 1, 128));
        EXPECT_EQ(alpha_at(drop, x, 0), alpha_at(drop, x, 255));
    }
    const Image shadow = art_render(Sprite::sCircleShadow, 0);
    EXPECT_EQ(alpha_at(shadow, 160, 160), 255);
    EXPECT_NEAR(alpha_at(shadow, 160, 160 - 128), 128, 8) << "half at the disc's rim";
    EXPECT_EQ(alpha_at(shadow, 160, 160 - 128 - 31), 0) << "gone 30 units outside";
    EXPECT_GT(alpha_at(shadow, 160, 160 - 128 - 15), 10);
}

// Covered runs met going once round a circle about the picture's centre.
int runs_on_circle(const Image& image, double radius)
{
    constexpr int steps = 720;
    std::vector<bool> in;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / steps;
        in.push_back(alpha_at(image, static_cast<int>(64 + radius * std::cos(a)), static_cast<int>(64 + radius * std::sin(a))) > 128);
    }
    int runs = 0;
    for (int i = 0; i < steps; ++i) {
        runs += in[static_cast<std::size_t>(i)] && !in[static_cast<std::size_t>((i + steps - 1) % steps)];
    }
    return runs == 0 && in[0] ? 1 : runs;
}

TEST(Art, GearTurnsIntoTheArrowFrameByFrame)
{
    // Eight teeth on frame 0, and the ring (no teeth) by the middle of the morph.
    EXPECT_EQ(runs_on_circle(art_render(Sprite::sBackGearAnimation, 0), 50), 8);
    EXPECT_EQ(runs_on_circle(art_render(Sprite::sBackGearAnimation, 0), 30), 1);
    EXPECT_EQ(runs_on_circle(art_render(Sprite::sBackGearAnimation, 5), 40), 0);
    Image previous = art_render(Sprite::sBackGearAnimation, 0);
    for (int frame = 1; frame < 14; ++frame) {
        const Image image = art_render(Sprite::sBackGearAnimation, frame);
        int changed = 0;
        int partial = 0;
        int covered = 0;
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            changed += std::abs(image.rgba[i] - previous.rgba[i]) > 64;
            partial += image.rgba[i] > 24 && image.rgba[i] < 232;
            covered += image.rgba[i] > 0;
        }
        // Every frame moves the shape on, and stays a crisp shape, not a blend of two.
        EXPECT_GT(changed, 20) << "frame " << frame;
        EXPECT_LT(partial * 5, covered) << "frame " << frame;
        previous = image;
    }
}

// The rasterisers decide whole tiles from one sample and measure only nearby strokes; the
// pixels must be those of measuring every pixel against every stroke.
TEST(Art, TileShortcutsGiveThePixelsOfAFullMeasure)
{
    using namespace art;
    const std::vector<Stroke> strokes = {
        {{10, 10}, {90, 30}, 3}, {{90, 30}, {40, 95}, 6}, {{5, 90}, {5, 90}, 9}, {{60, 60}, {61, 62}, 0.7},
        {{-20, 50}, {120, 52}, 1.5},
    };
    auto every = [&](Vec p) {
        double d = 1e9;
        for (const Stroke& s : strokes) {
            d = std::min(d, sd_segment(p, s.a, s.b) - s.half);
        }
        return d;
    };
    const Mask fast = rasterize_strokes(101, 99, strokes);
    const Mask tiled = rasterize(101, 99, every);
    for (int y = 0; y < 99; ++y) {
        for (int x = 0; x < 101; ++x) {
            const float full = static_cast<float>(coverage(every(Vec{x + 0.5, y + 0.5})));
            ASSERT_EQ(fast.at(x, y), full) << x << "," << y;
            ASSERT_EQ(tiled.at(x, y), full) << x << "," << y;
        }
    }
}

// The app icon at the sizes the desktop uses: transparent corners, the tile's colour where
// no flag is, and a flag whose pole still stands out at 16 pixels.
TEST(Art, AppIconReadsAtEverySize)
{
    const Color tile = color_hex(0x00C853);
    const Color flag = color_hex(0xFFFFFF);
    for (int size : {16, 32, 48, 512}) {
        const Image icon = art_app_icon(size, tile, flag);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const auto pixel = [&](int x, int y) {
            return &icon.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
        };
        EXPECT_EQ(alpha_at(icon, 0, 0), 0) << size;
        EXPECT_EQ(alpha_at(icon, size - 1, size - 1), 0) << size;
        // Inside the tile, right of the stand and below the cloth: the tile's colour, opaque.
        const std::uint8_t* plain = pixel(size * 13 / 16, size * 3 / 4);
        EXPECT_EQ(plain[1], tile.g) << size;
        EXPECT_EQ(plain[3], 255) << size;
        // The row through the middle of the pole, between cloth and stand: some pixel is
        // mostly the flag's colour (red goes from the tile's 0 to the flag's 255).
        const double side = size * 7.0 / 8;
        const int poleRow = static_cast<int>(size / 2.0 + 15 * side * 0.66 / 99);
        int brightest = 0;
        for (int x = 0; x < size; ++x) {
            brightest = std::max(brightest, static_cast<int>(pixel(x, poleRow)[0]));
        }
        EXPECT_GE(brightest, 180) << size;
    }
}

TEST(Art, SamePixelsEveryTime)
{
    for (int s = 0; s < spriteCount; ++s) {
        const Sprite sprite = static_cast<Sprite>(s);
        const int frame = sprite_info(sprite).frames - 1;
        EXPECT_EQ(art_render(sprite, frame).rgba, art_render(sprite, frame).rgba) << sprite_info(sprite).name;
    }
    // Whatever order the frames are asked for in, and whatever was made before.
    std::vector<Image> forward;
    for (int frame = 0; frame < 4; ++frame) {
        forward.push_back(art_render(Sprite::sMine, frame));
    }
    for (int frame : {3, 1, 2, 0}) {
        art_render(Sprite::sSquare, 3 - frame);
        EXPECT_EQ(art_render(Sprite::sMine, frame).rgba, forward[static_cast<std::size_t>(frame)].rgba) << frame;
    }
}

} // namespace
} // namespace vornisk
