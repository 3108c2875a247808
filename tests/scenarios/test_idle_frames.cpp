// An idle game in progress on the headless backend: its frames are not drawn again while
// nothing moves, yet its clock, its timer on screen and its autosave go on, and what is shown
// is what a full drawing of the frame shows.
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL2/SDL.h>

#include "input/board_actions.hpp"
#include "menu/menu_focus.hpp"
#include "minefield/grid_control.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_settings.hpp"
#include "screens/screen_entry.hpp"
#include "support/headless_game.hpp"
#include "support/main_menu.hpp"

namespace vornisk {
namespace {

class IdleFrames : public test::HeadlessGame {
protected:
    IdleFrames() : HeadlessGame(640, 480) {}

    // A 30 x 16 game whose opening has settled.
    oGridControl& game_in_progress_now()
    {
        test::dismiss_main_menu();
        oGridControl& grid = *runtime().find<oGridControl>();
        global.gridWidth = 30;
        global.gridHeight = 16;
        global.mineCount = 99;
        scr_game_play(grid, false, true);
        backend.set_frame_duration_us(50'000);
        frames(20);
        scr_execute_clear(grid, 15, 8, 0);
        frames(60);
        EXPECT_TRUE(game_in_progress(grid));
        return grid;
    }
    // How many of the next n frames were left as the last one was drawn.
    std::int64_t unchanged_of(int n)
    {
        const std::int64_t before = backend.renderer().frames_unchanged();
        frames(n);
        return backend.renderer().frames_unchanged() - before;
    }
    SdlBackend::FramePixels shown()
    {
        SdlBackend::FramePixels pixels;
        std::string error;
        EXPECT_TRUE(backend.read_frame(pixels, error)) << error;
        return pixels;
    }
};

TEST_F(IdleFrames, TimeGoesOnWhileFramesAreLeftAsTheyWereAndTheyShowWhatDrawingThemShows)
{
    oGridControl& grid = game_in_progress_now();
    const std::filesystem::path saved = dataDir / "game.json";
    std::filesystem::remove(saved);
    const double gameTime = grid.gameTime;
    const std::int64_t drawn = backend.renderer().frames_drawn();
    const std::int64_t unchanged = backend.renderer().frames_unchanged();

    // Eleven seconds in frames of 0.1 s: the timer shows each new second, the autosave is due
    // after ten.
    backend.set_frame_duration_us(100'000);
    frames(110);
    EXPECT_NEAR(grid.gameTime - gameTime, 11.0, 0.01);
    EXPECT_TRUE(std::filesystem::exists(saved)) << "the autosave ran while frames were left as they were";
    const std::int64_t drawnNow = backend.renderer().frames_drawn() - drawn;
    EXPECT_GE(drawnNow, 11) << "each second of the timer is drawn";
    EXPECT_LE(drawnNow, 25);
    EXPECT_GE(backend.renderer().frames_unchanged() - unchanged, 110 - 25);

    // Frames that take no time: the timer stands and every frame draws what the last one drew.
    backend.set_frame_duration_us(0);
    frames(2);
    EXPECT_FALSE(backend.frame_drawn());
    const SdlBackend::FramePixels kept = shown();
    backend.renderer().forget_last_frame();
    frames(1);
    EXPECT_TRUE(backend.frame_drawn());
    const SdlBackend::FramePixels drawnAgain = shown();
    ASSERT_EQ(kept.width, drawnAgain.width);
    ASSERT_EQ(kept.height, drawnAgain.height);
    EXPECT_TRUE(kept.rgba == drawnAgain.rgba) << "the frame left as it was is the one drawing makes";
}

// The menus at rest draw nothing new: their sliders' strips are drawn into their canvases
// again only when what they show changes.
TEST_F(IdleFrames, RestingMenusLeaveTheirFramesAsTheyWereAndAMovedSliderIsDrawn)
{
    frames(120);
    EXPECT_EQ(unchanged_of(60), 60) << "the main menu after its fade-in";

    scr_open_settings_from_main_menu();
    frames(120);
    EXPECT_EQ(unchanged_of(60), 60) << "the settings screen after its fade-in";

    oMenuSettings* settings = runtime().find<oMenuSettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->menu.get(), nullptr);
    oMenuControl& menu = *settings->menu.get();
    oMenuObjectSlider& slider = *settings->minesSlider;

    // A fling: the strip moves and settles on an entry, then rests again.
    slider.speedX = 0.3;
    frames(1);
    EXPECT_TRUE(backend.frame_drawn());
    EXPECT_LT(unchanged_of(10), 10);
    frames(600);
    EXPECT_EQ(slider.positionX, -slider.selectedIndex) << "it stands on its entry";
    EXPECT_EQ(unchanged_of(30), 30) << "the flung strip came to rest";

    // A key on the theme slider: the value changes at once and the strip glides after it,
    // while every colour fades to the new theme's, the strips' text too.
    oMenuObjectSlider& themes = *settings->themeSlider;
    const Color text = global.textColor;
    global.menuFocusShown = 1;
    scr_menu_focus_set(menu, &themes);
    const int index = themes.selectedIndex;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_RIGHT;
        event.key.keysym.scancode = SDL_SCANCODE_RIGHT;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    frames(1);
    EXPECT_EQ(themes.selectedIndex, index + 1);
    EXPECT_TRUE(backend.frame_drawn());
    // The ring's canvas is drawn every frame while it shows: hidden, as a pointer hides it.
    global.menuFocusShown = 0;
    frames(180);
    EXPECT_EQ(themes.keyOffset, 0);
    EXPECT_NE(global.textColor, text) << "the theme changed";
    EXPECT_EQ(unchanged_of(30), 30) << "the strip and the colours at rest";

    // What was left on screen is what drawing it all again, the strips too, shows.
    const SdlBackend::FramePixels kept = shown();
    for (auto& each : menu.sliders) {
        each->updatedDraw = 1;
    }
    backend.renderer().forget_last_frame();
    frames(1);
    EXPECT_TRUE(backend.frame_drawn());
    EXPECT_TRUE(kept.rgba == shown().rgba);
}

} // namespace
} // namespace vornisk
