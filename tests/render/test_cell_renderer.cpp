// The cell renderer: the layers of every state, the level of detail and the two end waves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "core/easing.hpp"
#include "platform/held_layers.hpp"
#include "platform/picture_run.hpp"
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

// A run that takes every base straight into its vertices once it has room, and records any
// other (a turned or pressed cover) as a quad of its own in line: x, y, colour, scale, angle.
class RecordingRun : public PictureRun {
public:
    std::vector<QuadVertex> vertices = std::vector<QuadVertex>(quadVertices * 4096);
    int quads = 0;

    void end() override { take_in(); }

private:
    void take_in()
    {
        quads += written_;
        written_ = 0;
    }
    void draw_other(float x, float y, float scale, float angle, const RunColor& color) override
    {
        take_in();
        vertices[static_cast<std::size_t>(quads) * quadVertices] = QuadVertex{x, y, color.packed, scale, angle};
        ++quads;
        out_ = vertices.data() + static_cast<std::ptrdiff_t>(quads) * quadVertices;
        room_ = static_cast<int>(vertices.size() / quadVertices) - quads;
        lowScale_ = 0.25F;
        highScale_ = 4;
        shape_ = FrameShape{3, 4, 6, 8, 0.1F, 0.2F, 0.3F, 0.4F};
    }
};

// Layers that take nothing straight: every letter and picture is recorded as it comes.
class RecordingLayers : public HeldLayers {
public:
    std::vector<std::array<float, 7>> letters;
    std::vector<std::array<float, 7>> pictures;

    void end() override {}

private:
    void letter_other(float x, float y, float scale, float angle, char code) override
    {
        letters.push_back({x, y, scale, angle, static_cast<float>(code), 0, 0});
    }
    void picture_other(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                       const RunColor& color) override
    {
        pictures.push_back({static_cast<float>(sprite), x, y, xScale, yScale, angle, static_cast<float>(color.packed)});
    }
};

// A row at rest is drawn layer by layer in chunks, its bases written straight in; it must
// draw what its cells draw one at a time: every base, number and picture, in order. The board
// mixes every state (numbers, leaving covers, flags rising, pressed covers, mines shown) over
// a row longer than two chunks, in both a theme with squares and one without.
TEST_F(CellRenderer, ARowAtRestDrawsWhatItsCellsDrawOneByOne)
{
    g.gridWidth = 150;
    g.gridHeight = 2;
    scr_grid_create_grids(g);
    std::mt19937 random(7);
    const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 150; ++x) {
            g.mineGrid.set(x, y, chance(25) ? 1 : 0);
            g.nearGrid.set(x, y, static_cast<std::uint8_t>(random() % 10));
            g.mineEaseGrid.set(x, y, chance(50) ? 1.0F : 0.3F);
            if (chance(40)) {
                g.clearedGrid.set(x, y, 1);
                g.removeEaseGrid.set(x, y, chance(85) ? 1.0F : 0.5F);
            } else {
                g.flagEaseGrid.set(x, y, chance(20) ? (chance(50) ? 1.0F : 0.6F) : 0.0F);
                // The second row has no pressed cover: its bases all go straight in.
                g.previewEaseGrid.set(x, y, y == 0 && chance(5) ? 0.5F : 0.0F);
            }
        }
    }
    for (const bool squares : {true, false}) {
        view.clearedColor = squares ? global.clearedColor : view.backColor;
        for (const int lost : {0, 1}) {
            g.lost = lost;
            for (int y = 0; y < 2; ++y) {
                RecordingRun rowBases;
                RecordingLayers rowLayers;
                scr_cell_layers_row(g, view, y, 0, 150, rowBases, rowLayers);
                rowBases.end();
                RecordingRun cellBases;
                RecordingLayers cellLayers;
                for (int x = 0; x < 150; ++x) {
                    scr_cell_layers_column(g, view, x, y, y + 1, cellBases, cellLayers);
                }
                cellBases.end();
                SCOPED_TRACE(testing::Message() << "squares " << squares << ", lost " << lost << ", row " << y);
                ASSERT_GT(cellBases.quads, 50);
                ASSERT_EQ(rowBases.quads, cellBases.quads);
                EXPECT_EQ(std::memcmp(rowBases.vertices.data(), cellBases.vertices.data(),
                                      static_cast<std::size_t>(cellBases.quads) * quadVertices * sizeof(QuadVertex)),
                          0);
                EXPECT_FALSE(cellLayers.letters.empty());
                EXPECT_EQ(rowLayers.letters, cellLayers.letters);
                EXPECT_FALSE(cellLayers.pictures.empty());
                EXPECT_EQ(rowLayers.pictures, cellLayers.pictures);
            }
        }
    }
}

} // namespace
} // namespace vornisk::test
