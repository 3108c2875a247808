// Screenshots of a demonstration menu through the real renderer: every item kind, a held
// filled button whose ripple stays inside its rounded box, a slider in mid-fling, and the
// focus ring in every theme.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/overlay_scale.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "look/themes.hpp"
#include "menu/menu_draw.hpp"
#include "screens/menu_main.hpp"
#include "support/headless_boot.hpp"

namespace vornisk {
namespace {

constexpr int windowW = 640;
constexpr int windowH = 400;

int channel_distance(Color a, Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class MenuScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        SdlOptions options;
        options.windowWidth = windowW;
        options.windowHeight = windowH;
        options.dataDir = (std::filesystem::temp_directory_path() /
                           ("vornisk-menu-shot-data-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(options.dataDir);
        std::string error;
        ASSERT_TRUE(test::boot_headless(backend, options, 1, 0.02, error)) << error;
        // The demonstration menu alone over the background.
        if (oMenuMain* mainMenu = runtime().find<oMenuMain>()) {
            runtime().destroy(*mainMenu);
        }
        build_menu();
        frames(2);
    }
    void TearDown() override
    {
        runtime().reset();
        global_reset();
        backend.close();
    }

    void build_menu()
    {
        menu = &scr_menu_create(0, 0, 1, 1);
        band = &scr_menu_create_sprite(*menu, 0.5, 0.08, 1, 0.16, Sprite::sButtonMiddle, 8);
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.4, 0.15);
        play = &scr_menu_create_button(*menu, 0.28, 0.32, "PLAY", "play", 1);
        quit = &scr_menu_create_button(*menu, 0.75, 0.32, "QUIT", "quit");
        scr_menu_set_button_settings(*menu, HAlign::left, VAlign::middle, fMenu, 0.2, 0.06);
        label = &scr_menu_create_label(*menu, 0.05, 0.55, "Theme");
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.6, 0.15);
        slider = &scr_menu_create_slider(*menu, 0.6, 0.6, global.themeNames, "Default", "Contrast");
        scr_menu_set_button_settings(*menu, HAlign::center, VAlign::middle, fMenu, 0.15, 0.08);
        toggle = &scr_menu_create_toggle(*menu, 0.5, 0.88, "vibrate", 1);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            run_one_frame(backend);
        }
    }

    SdlBackend::FramePixels shot(const char* name)
    {
        SdlBackend::FramePixels frame;
        std::string error;
        EXPECT_TRUE(backend.read_frame(frame, error)) << error;
        EXPECT_EQ(frame.width, windowW);
        const auto path = std::filesystem::temp_directory_path() / (std::string("vornisk-menu-") + name + ".png");
        EXPECT_TRUE(backend.save_screenshot(path.string(), error)) << error;
        return frame;
    }

    static Color px(const SdlBackend::FramePixels& f, double x, double y)
    {
        return f.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    // Item box in whole pixels: left, top, right, bottom.
    struct Rect {
        double x0, y0, x1, y1;
    };
    Rect rect_of(const oMenuObject& item) const
    {
        const MenuItemRect r = menu_item_rect(*menu, item);
        return {std::round(r.cx - r.w / 2), std::round(r.cy - r.h / 2), std::round(r.cx + r.w / 2),
                std::round(r.cy + r.h / 2)};
    }

    SdlBackend backend;
    oMenuControl* menu = nullptr;
    oMenuObjectSprite* band = nullptr;
    oMenuObjectButton* play = nullptr;
    oMenuObjectButton* quit = nullptr;
    oMenuObjectLabel* label = nullptr;
    oMenuObjectSlider* slider = nullptr;
    oMenuObjectToggle* toggle = nullptr;
};

TEST_F(MenuScreenshot, EveryItemKindShowsInItsThemeColour)
{
    const SdlBackend::FramePixels f = shot("demo");
    const Rect b = rect_of(*play);
    const Rect s = rect_of(*band);
    // The sprite band in the card colour, the filled box in the button colour, away from text.
    EXPECT_EQ(color_to_text(px(f, 5, (s.y0 + s.y1) / 2)), color_to_text(global.cardColor));
    EXPECT_EQ(color_to_text(px(f, b.x0 + 12, (b.y0 + b.y1) / 2)), color_to_text(global.buttonColor));
    EXPECT_EQ(color_to_text(px(f, b.x1 - 12, b.y0 + 16)), color_to_text(global.buttonColor));
    // Rounded: the box's own corner pixel is background.
    EXPECT_EQ(color_to_text(px(f, b.x0 + 0.5, b.y0 + 0.5)), color_to_text(global.backColor));
    EXPECT_EQ(color_to_text(px(f, b.x1 - 1.5, b.y1 - 1.5)), color_to_text(global.backColor));

    // Captions: some pixel near each anchor has the caption colour's darkness.
    const auto has_ink = [&](const Rect& r, Color ink) {
        for (double y = r.y0; y < r.y1; ++y) {
            for (double x = r.x0; x < r.x1; ++x) {
                if (channel_distance(px(f, x, y), ink) < 40) {
                    return true;
                }
            }
        }
        return false;
    };
    const MenuItemRect pc = menu_item_rect(*menu, *play);
    EXPECT_TRUE(has_ink({pc.cx - 30, pc.cy - 10, pc.cx + 30, pc.cy + 10}, global.buttonTextColor));
    const MenuItemRect qc = menu_item_rect(*menu, *quit);
    EXPECT_TRUE(has_ink({qc.cx - 30, qc.cy - 10, qc.cx + 30, qc.cy + 10}, global.textColor));
    // The plain button draws no box.
    EXPECT_EQ(color_to_text(px(f, qc.cx - qc.w / 2 + 6, qc.cy)), color_to_text(global.backColor));
    const MenuItemRect lc = menu_item_rect(*menu, *label);
    EXPECT_TRUE(has_ink({lc.cx, lc.cy - 8, lc.cx + 60, lc.cy + 8}, global.textColor));

    // The toggle is on: the track in the button colour beside the knob, the knob in the back colour.
    const MenuItemRect tc = menu_item_rect(*menu, *toggle);
    const double tw = tc.w / 1.5;
    EXPECT_LT(channel_distance(px(f, tc.cx - 0.25 * tw, tc.cy), global.buttonColor), 8);
    EXPECT_EQ(color_to_text(px(f, tc.cx + 0.32 * tw, tc.cy)), color_to_text(global.backColor));

    // The slider's guide lines, half-transparent text colour over the background.
    const MenuItemRect sc = menu_item_rect(*menu, *slider);
    const Color line = color_blend(global.backColor, global.textColor, 0.5);
    EXPECT_LT(channel_distance(px(f, sc.cx, sc.cy - sc.h / 2.2), line), 16);
    EXPECT_LT(channel_distance(px(f, sc.cx, sc.cy + sc.h / 2.2), line), 16);
    // The middle entry's text, and nothing at the strip's faded ends.
    EXPECT_TRUE(has_ink({sc.cx - 40, sc.cy - 8, sc.cx + 40, sc.cy + 8}, global.textColor));
    const Color back = global.backColor;
    for (double y = sc.cy - sc.h / 4; y < sc.cy + sc.h / 4; ++y) {
        EXPECT_LT(channel_distance(px(f, sc.cx - sc.w / 2 + 1, y), back), 8) << y;
        EXPECT_LT(channel_distance(px(f, sc.cx + sc.w / 2 - 2, y), back), 8) << y;
    }
}

TEST_F(MenuScreenshot, ATranslucentBoxIsEvenAcrossTheSeamsOfItsPieces)
{
    menu->alpha = 0.5;
    frames(1);
    const SdlBackend::FramePixels f = shot("translucent");
    const Rect b = rect_of(*play);
    const double cr = std::min(b.x1 - b.x0, b.y1 - b.y0) * 64 / 270;
    const Color even = color_blend(global.backColor, global.buttonColor, 0.5);
    // Down through the left corners' column and the middle piece, and across the seam
    // between the top-left corner and the top piece: one colour everywhere.
    for (double y = b.y0 + 2; y < b.y1 - 2; ++y) {
        EXPECT_LT(channel_distance(px(f, b.x0 + cr + 2, y), even), 3) << "y " << y;
    }
    for (double x = b.x0 + cr - 5; x < b.x0 + cr + 5; ++x) {
        EXPECT_LT(channel_distance(px(f, x, b.y0 + cr / 2), even), 3) << "x " << x;
        EXPECT_LT(channel_distance(px(f, x, b.y1 - cr / 2), even), 3) << "x " << x;
    }
}

TEST_F(MenuScreenshot, AHeldFilledButtonsRippleStaysInsideTheRoundedBox)
{
    const Rect b = rect_of(*play);
    const double pressX = b.x0 + 10;
    const double pressY = (b.y0 + b.y1) / 2;
    backend.script_pointer(0, true, pressX, pressY);
    frames(9); // the ripple is a few tenths of a second old and wider than the box is tall
    ASSERT_EQ(play->pressed, 1);
    const double t = menu->menuTime - play->pressedTime;
    const double radius = 3740 * t * t;
    ASSERT_GT(radius, (b.y1 - b.y0));
    const SdlBackend::FramePixels f = shot("ripple");

    // Inside the box near the press: tinted toward white.
    const Color tinted = color_blend(global.buttonColor, colorWhite, 0.5 - 0.4 * t);
    EXPECT_LT(channel_distance(px(f, pressX + 3, pressY), tinted), 6);
    // Beyond the ripple's reach inside the box (above the caption): the plain button colour.
    ASSERT_LT(pressX + radius + 5, b.x1 - 15);
    EXPECT_EQ(color_to_text(px(f, b.x1 - 15, b.y0 + 8)), color_to_text(global.buttonColor));
    // Inside the disc but outside the box (left, above, below, and the cut-off corner): untouched.
    for (const auto& [x, y] : {std::pair{b.x0 - 3, pressY}, {pressX, b.y0 - 3}, {pressX, b.y1 + 2},
                               {b.x0 + 0.5, b.y0 + 0.5}, {b.x0 + 0.5, b.y1 - 1.5}}) {
        EXPECT_EQ(color_to_text(px(f, x, y)), color_to_text(global.backColor)) << x << "," << y;
    }
}

TEST_F(MenuScreenshot, ASliderInMidFlingShowsItsEntriesBetweenRestingPlaces)
{
    const MenuItemRect sc = menu_item_rect(*menu, *slider);
    // A quick drag to the left, let go while moving.
    backend.script_pointer(0, true, sc.cx, sc.cy);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        backend.script_pointer(0, true, sc.cx - 12.0 * i, sc.cy);
        frames(1);
    }
    backend.script_pointer(0, false, sc.cx - 72, sc.cy);
    frames(4);
    ASSERT_EQ(slider->pressed, 0);
    ASSERT_LT(slider->speedX, 0);
    const double offset = slider->positionX + slider->selectedIndex;
    ASSERT_GT(std::abs(offset), 0.1) << "caught at a resting place";
    const SdlBackend::FramePixels f = shot("fling");

    // The ink of the middle entry lies around where the strip has carried it.
    const double sep = slider->entrySeperation * sc.w;
    const double expected = sc.cx + offset * sep;
    double sum = 0;
    double count = 0;
    for (double y = sc.cy - sc.h / 4; y < sc.cy + sc.h / 4; ++y) {
        for (double x = expected - sep / 2; x < expected + sep / 2; ++x) {
            const int ink = channel_distance(px(f, x, y), global.backColor);
            if (ink > 60) {
                sum += x;
                count += 1;
            }
        }
    }
    ASSERT_GT(count, 20);
    EXPECT_NEAR(sum / count, expected, sep * 0.2);
}

TEST_F(MenuScreenshot, TheFocusRingIsALineInTheTextColourRoundTheItemInEveryTheme)
{
    global.menuFocusShown = 1;
    menu->focused = play;
    const Rect b = rect_of(*play);
    const double t = std::max(2.0, std::round(3 * scr_overlay_scale()));
    const double x0 = std::floor(b.x0 - 2 * t);
    const double y0 = std::floor(b.y0 - 2 * t);
    const double cy = (b.y0 + b.y1) / 2;
    const double cr = std::min(b.x1 - b.x0 + 4 * t, b.y1 - b.y0 + 4 * t) * 64 / 270;
    for (const std::string& name : global.themeNames) {
        SCOPED_TRACE(name);
        scr_theme_apply(name);
        frames(10);
        const SdlBackend::FramePixels f = shot(("ring-" + name).c_str());
        // Legible: the line stands apart from the background it lies on.
        EXPECT_GE(channel_distance(global.textColor, global.backColor), 0x99);
        EXPECT_LT(channel_distance(px(f, x0 + t / 2, cy), global.textColor), 8) << "the line";
        EXPECT_LT(channel_distance(px(f, x0 + 1.5 * t, cy), global.backColor), 8) << "the gap";
        EXPECT_EQ(color_to_text(px(f, b.x0 + 12, cy)), color_to_text(global.buttonColor)) << "the button";
        // Inside a rounded corner the line's inner part is erased: background, not ink.
        const double in = (cr - t - 2) / std::sqrt(2.0);
        EXPECT_LT(channel_distance(px(f, x0 + cr - in, y0 + cr - in), global.backColor), 8) << "the corner";
    }
    // Hidden again once the pointer moves.
    backend.script_pointer(0, false, 10, 10);
    frames(10);
    const SdlBackend::FramePixels f = shot("ring-hidden");
    EXPECT_LT(channel_distance(px(f, x0 + t / 2, cy), global.backColor), 8);
}

} // namespace
} // namespace vornisk
