// The board's overlay: where the timer and the mines counter sit, the counter's slide and
// bounce, the gear's placement with and without a board, and the switch button's two sides.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/easing.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"
#include "render/board_overlay.hpp"
#include "render/time_format.hpp"

namespace vornisk::test {
namespace {

using Kind = DrawCall::Kind;

NullDraw& null_draw()
{
    return static_cast<NullDraw&>(*platform().draw);
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<BoardGame>(7, 10, 10);
        game->frames(1);
        // A game under way with the board locked: neither the time nor the count moves.
        g().firstPress = 0;
        g().locked = 0;
        null_draw().recording = true;
    }
    oGridControl& g() { return game->g(); }

    void frame()
    {
        null_draw().calls.clear();
        game->frames(1);
    }
    std::vector<DrawCall> on_screen(Kind kind) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : null_draw().recorded(kind)) {
            if (c.target == noCanvas) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<DrawCall> pictures_of(Sprite sprite) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : on_screen(Kind::picture)) {
            if (c.sprite == sprite) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::unique_ptr<BoardGame> game;
};

TEST_F(Overlay, TimerAndCounterSitBySideOfTheSwitchButton)
{
    global.showMines = showMinesAlways;
    g().gameplayTime = 65.9;
    g().minesX = 1;
    const double dpi = global.dpiScale;
    const struct {
        int showSwitch;
        HAlign timerAlign;
        double timerX;
        double counterY;
    } cases[] = {
        {0, HAlign::right, global.guiWidth - 20 * dpi, global.guiHeight - 30 * dpi},
        {1, HAlign::left, 20 * dpi, 30 * dpi},
    };
    for (const auto& c : cases) {
        global.showSwitchButton = c.showSwitch;
        frame();
        const auto texts = on_screen(Kind::text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, "1:05");
        EXPECT_EQ(texts[0].halign, c.timerAlign);
        EXPECT_EQ(texts[0].valign, VAlign::middle);
        EXPECT_NEAR(texts[0].x, c.timerX, 1e-9);
        EXPECT_NEAR(texts[0].y, global.guiHeight - 30 * dpi, 1e-9);
        EXPECT_EQ(texts[1].text, "10");
        EXPECT_EQ(texts[1].halign, HAlign::left);
        EXPECT_NEAR(texts[1].y, c.counterY, 1e-9);
        // The icon is the mine's frame 1, 40 units left of the slid-in edge.
        const auto icon = pictures_of(Sprite::sMine);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].frame, 1);
        EXPECT_NEAR(icon[0].x, 70 * dpi - 40 * dpi, 1e-9);
        EXPECT_NEAR(icon[0].y, c.counterY, 1e-9);
        EXPECT_EQ(icon[0].color, global.textColor);
    }
}

TEST_F(Overlay, TheCounterSlidesInAtFiveAndBouncesOnAFlag)
{
    global.showMines = showMinesFive;
    g().minesLeft = 6;
    frame();
    EXPECT_EQ(g().minesX, 0);
    EXPECT_TRUE(pictures_of(Sprite::sMine).empty());

    g().minesLeft = 5;
    frame();
    EXPECT_NEAR(g().minesX, 3 * game->dt, 1e-9);
    game->frames(30);
    EXPECT_EQ(g().minesX, 1);

    // Rounded to the nearest whole count; a minus sign when too many flags are placed.
    g().minesLeft = -2.4;
    g().minesGuiBounce = 0.5;
    frame();
    const auto texts = on_screen(Kind::text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "-2");
    // At the peak of the bounce the count is 1.3 times taller, narrower, and moved right.
    const double dpi = global.dpiScale;
    EXPECT_NEAR(texts[1].yScale, 1.3 * dpi / 1.5, 1e-9);
    EXPECT_NEAR(texts[1].xScale, dpi / 1.5 / 1.3, 1e-9);
    EXPECT_NEAR(texts[1].x, 70 * dpi + (-20 + 5 * 1.3) * dpi, 1e-9);
    // It falls after the drawing, at 6 a second.
    EXPECT_NEAR(g().minesGuiBounce, 0.5 - 6 * game->dt, 1e-9);

    g().minesLeft = -0.4;
    frame();
    EXPECT_EQ(on_screen(Kind::text)[1].text, "0");

    // Flags removed until six are left again: it slides out.
    g().minesLeft = 6;
    game->frames(30);
    frame();
    EXPECT_EQ(g().minesX, 0);
    EXPECT_TRUE(pictures_of(Sprite::sMine).empty());
}

TEST_F(Overlay, TheGearIsPlacedAlsoWithoutABoard)
{
    const double dpi = global.dpiScale;
    g().enabled = 0;
    // Without a board its timers stand still.
    g().settingsButtonTime = 0.9;
    frame();
    EXPECT_NEAR(g().gearX, global.guiWidth - 40 * dpi, 1e-9);
    EXPECT_NEAR(g().gearY, 40 * dpi, 1e-9);
    EXPECT_EQ(g().gearColor, color_blend(global.textColor, global.backColor, 0.6));
    // Dipped to 0.85 and turned by -45 degrees at the bottom of the press.
    EXPECT_NEAR(g().gearScale, 0.85 * dpi / 2, 1e-6);
    EXPECT_NEAR(g().gearRot, -45, 1e-4);
    // Without a board nothing is drawn.
    EXPECT_TRUE(on_screen(Kind::picture).empty());
    EXPECT_TRUE(on_screen(Kind::canvasDraw).empty());

    g().enabled = 1;
    frame();
    const auto gear = pictures_of(Sprite::sBackGearAnimation);
    ASSERT_EQ(gear.size(), 1u);
    EXPECT_EQ(gear[0].frame, 0);
    EXPECT_EQ(gear[0].x, g().gearX);
    EXPECT_EQ(gear[0].xScale, g().gearScale);
    EXPECT_EQ(gear[0].color, g().gearColor);
}

// The title bar of the settings screen, as far as the overlay knows it: by its kind.
class oMenuSettingsTitlebar : public Object {
public:
    const char* kind() const override { return "oMenuSettingsTitlebar"; }
};

TEST_F(Overlay, TheSettingsTitleBarTakesTheGearOver)
{
    Object& bar = runtime().create<oMenuSettingsTitlebar>(0);
    frame();
    EXPECT_TRUE(pictures_of(Sprite::sBackGearAnimation).empty());
    runtime().destroy(bar);
    frame();
    EXPECT_EQ(pictures_of(Sprite::sBackGearAnimation).size(), 1u);
}

TEST_F(Overlay, TheSwitchButtonShowsTheSideOfTheControls)
{
    global.showSwitchButton = 1;
    global.switchedControls = 0;
    frame();
    const double dpi = global.dpiScale;
    auto circle = pictures_of(Sprite::sCircle);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NEAR(circle[0].x, global.guiWidth - 50 * dpi, 1e-9);
    EXPECT_NEAR(circle[0].y, global.guiHeight - 50 * dpi, 1e-9);
    EXPECT_NEAR(circle[0].yScale, dpi / 3.5, 1e-9);
    EXPECT_EQ(circle[0].color, global.backColor);
    ASSERT_EQ(pictures_of(Sprite::sSquare).size(), 1u);
    EXPECT_EQ(pictures_of(Sprite::sSquare)[0].color, global.clearedColor);
    EXPECT_EQ(pictures_of(Sprite::sSquareSlightRot)[0].color, global.solidColor);
    EXPECT_TRUE(pictures_of(Sprite::sBigFlag).empty());
    EXPECT_NEAR(pictures_of(Sprite::sCircleShadow)[0].alpha, 0.5, 1e-9);

    // Switching flips it about its vertical axis: width through 0 half-way, then the flag.
    global.switchedControls = 1;
    game->frames(9);
    frame();
    circle = pictures_of(Sprite::sCircle);
    EXPECT_NEAR(g().switchButtonFlipTime, 10 * 3 * game->dt, 1e-9);
    EXPECT_EQ(circle[0].color, global.solidColor);
    EXPECT_EQ(pictures_of(Sprite::sBigFlag).size(), 1u);
    EXPECT_EQ(pictures_of(Sprite::sBigFlag)[0].color, global.flagColor);
    const double tf = g().switchButtonFlipTime;
    const double e = 1 + 0.2 * ease_quadOut_peek(0, 1, tf, 0.5, 1);
    EXPECT_NEAR(circle[0].xScale, e * dpi / 3.5 * ease_quadOut_peek(1, 0, tf, 0.5, 1), 1e-9);
    EXPECT_NEAR(circle[0].yScale, e * dpi / 3.5, 1e-9);

    global.showSwitchButton = 0;
    frame();
    EXPECT_TRUE(pictures_of(Sprite::sCircle).empty());
}

} // namespace
} // namespace vornisk::test
