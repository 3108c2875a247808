// The cell renderer: the layers of every state, the level of detail and the two end waves.
#include <gtest/gtest.h>

#include <cmath>

#include "core/easing.hpp"
#include "render/render_fixture.hpp"

namespace vornisk::test {
namespace {

using Kind = DrawCall::Kind;

// Cells reach the renderer at float precision, the precision it draws at.
double float_tolerance(double expected)
{
    return 1e-9 + 1e-6 * std::abs(expected);
}

void expect_picture(const DrawCall& c, Sprite sprite, double x, double y, double xs, double ys, double angle,
                    Color color, double alpha)
{
    EXPECT_EQ(c.kind, Kind::picture);
    EXPECT_EQ(c.sprite, sprite);
    EXPECT_NEAR(c.x, x, float_tolerance(x));
    EXPECT_NEAR(c.y, y, float_tolerance(y));
    EXPECT_NEAR(c.xScale, xs, float_tolerance(xs));
    EXPECT_NEAR(c.yScale, ys, float_tolerance(ys));
    EXPECT_NEAR(c.angle, angle, float_tolerance(angle));
    EXPECT_EQ(c.color, color);
    EXPECT_NEAR(c.alpha, alpha, float_tolerance(alpha));
}

using CellRenderer = CellFixture;

TEST_F(CellRenderer, ACoveredCellIsItsCoverAndTheMaskErasesFirst)
{
    auto calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 1u);
    expect_picture(calls[0], Sprite::sSquare, px, py, 1, 1, 0, global.solidColor, 1);
    EXPECT_EQ(calls[0].frame, 1);

    calls = draw(1, 1, 1);
    ASSERT_EQ(calls.size(), 2u);
    expect_picture(calls[0], Sprite::sMask, px, py, 1, 1, 0, global.backColor, 1);
    EXPECT_EQ(calls[1].sprite, Sprite::sSquare);

    // A chord preview presses the cover in by up to a fifth and turns it by up to 5 degrees.
    g.previewEaseGrid.set(1, 1, 0.5);
    calls = draw(1, 1);
    expect_picture(calls[0], Sprite::sSquare, px, py, 0.9, 0.9, 2.5, global.solidColor, 1);
}

TEST_F(CellRenderer, AnUncoveredCellShowsSquareNumberAndTheCoverLeaving)
{
    g.clearedGrid.set(1, 1, 1);
    g.nearGrid.set(1, 1, 3);
    g.removeEaseGrid.set(1, 1, 1);
    auto calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 2u);
    expect_picture(calls[0], Sprite::sSquare, px, py, 1, 1, 0, global.clearedColor, 1);
    EXPECT_EQ(calls[1].kind, Kind::text);
    EXPECT_EQ(calls[1].text, "3");
    EXPECT_EQ(calls[1].font, Font::fMineTextMip1);
    EXPECT_EQ(calls[1].color, global.textColor);
    EXPECT_NEAR(calls[1].alpha, 0.75, 1e-9);
    EXPECT_NEAR(calls[1].xScale, 1, 1e-9);
    EXPECT_NEAR(calls[1].yScale, 1, 1e-9);

    // Half-way: f = r (2 - r) = 0.75 of the cover gone, dropped by 4 f world units.
    g.removeEaseGrid.set(1, 1, 0.5);
    calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 3u);
    expect_picture(calls[2], Sprite::sSquare, px, py + 4 * 0.75 * 0.5, 0.25, 0.25, -7.5, global.solidColor, 0.25);

    // The board fading for the main menu fades the square only; the number keeps 0.75.
    g.removeEaseGrid.set(1, 1, 1);
    g.hideOnReset = 1;
    g.hideOnResetTimer = 0.25;
    calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].alpha, 0.75, 1e-9);
    EXPECT_NEAR(calls[1].alpha, 0.75, 1e-9);
}

TEST_F(CellRenderer, NoSquareWhereTheClearedColourIsTheBackground)
{
    g.clearedGrid.set(1, 1, 1);
    g.clearedGrid.set(0, 0, 1);
    g.nearGrid.set(1, 1, 2);
    g.removeEaseGrid.set(1, 1, 1);
    g.removeEaseGrid.set(0, 0, 1);
    view.clearedColor = view.backColor;
    const auto calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Kind::text);
    EXPECT_TRUE(draw(0, 0).empty());
}

TEST_F(CellRenderer, AGrowingFlagOvershootsAndLeans)
{
    g.flagEaseGrid.set(1, 1, 1);
    auto calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 2u);
    expect_picture(calls[1], Sprite::sFlag, px, py + 30 * 0.5, 1, 1, 0, global.flagColor, 1);

    g.flagEaseGrid.set(1, 1, 0.5f);
    calls = draw(1, 1);
    const double ys = ease_backOut(0, 1, 0.5, 1, 3.5);
    const double xs = (ys + std::exp2(10 * (0.5 - 1))) / 2;
    expect_picture(calls[1], Sprite::sFlag, px, py + 15, xs, ys, 10 * (1 - ys), global.flagColor, 1);
    EXPECT_GT(ys, 1.2);
}

TEST_F(CellRenderer, MinesAfterALoss)
{
    g.lost = 1;
    g.mineGrid.set(0, 0, 1);
    g.mineGrid.set(1, 1, 1);
    g.mineGrid.set(2, 2, 1);
    // An unflagged mine still below 0 is mirrored at about three quarters of its size.
    g.mineEaseGrid.set(0, 0, -0.1f);
    auto calls = draw(0, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].sprite, Sprite::sMine);
    EXPECT_NEAR(calls[1].xScale, -0.7545, 1e-4);

    // A correctly flagged mine: pole leaning over, stand narrowed, the mine out beside it.
    g.flagEaseGrid.set(1, 1, 1);
    g.mineEaseGrid.set(1, 1, 0.5);
    calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 4u);
    expect_picture(calls[1], Sprite::sFlagPole, px - 2 * 0.5 * 0.5, py + (30 - 7.5) * 0.5, 1, 1, 15,
                   global.flagColor, 1);
    expect_picture(calls[2], Sprite::sFlagStand, px, py + 15, 0.5, 1, 0, global.flagColor, 1);
    const double ms = ease_backOut(0, 0.76, 0.5, 1, 3.5);
    expect_picture(calls[3], Sprite::sMine, px + 7.5 * 0.5, py + 7.5 * 0.5, ms, ms, 0, global.mineColor, 1);

    // Settled: no stand left.
    g.mineEaseGrid.set(1, 1, 1);
    calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].sprite, Sprite::sFlagPole);
    EXPECT_NEAR(calls[2].xScale, 0.76, float_tolerance(0.76));

    // A flag on a cell without a mine stays a flag.
    g.flagEaseGrid.set(2, 1, 1);
    calls = draw(2, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].sprite, Sprite::sFlag);
}

TEST_F(CellRenderer, ASettledWinLooksUnchanged)
{
    g.lost = 2;
    g.mineGrid.set(1, 1, 1);
    g.flagEaseGrid.set(1, 1, 1);
    g.mineGrid.set(0, 0, 1);
    auto calls = draw(1, 1);
    ASSERT_EQ(calls.size(), 3u);
    expect_picture(calls[1], Sprite::sFlagPole, px, py + 15, 1, 1, 0, global.flagColor, 1);
    expect_picture(calls[2], Sprite::sFlagStand, px, py + 15, 1, 1, 0, global.flagColor, 1);
    // The unflagged mine has no size: only its cover is drawn.
    EXPECT_EQ(draw(0, 0).size(), 1u);
}

TEST_F(CellRenderer, EveryLevelOfDetailDrawsTheSameSizeOnTheCanvas)
{
    g.clearedGrid.set(1, 1, 1);
    g.nearGrid.set(1, 1, 5);
    g.removeEaseGrid.set(1, 1, 1);
    const Font fonts[] = {Font::fMineTextMip0, Font::fMineTextMip1, Font::fMineTextMip2, Font::fMineTextMip3};
    for (int k = 0; k < 4; ++k) {
        view.frame = k;
        view.spriteScale = view.p * std::ldexp(1.0, k);
        const auto calls = draw(1, 1);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].frame, k);
        EXPECT_NEAR(calls[0].xScale * sprite_frame_width(Sprite::sSquare, k), 80, 1e-9) << k;
        EXPECT_EQ(calls[1].font, fonts[k]);
        EXPECT_NEAR(calls[1].xScale * font_info(fonts[k]).size, 0.5 * font_info(Font::fMineTextMip0).size, 1e-9);
    }
}

} // namespace
} // namespace vornisk::test
