// An idle game in progress on the headless backend: its frames are not drawn again while
// nothing moves, yet its clock, its timer on screen and its autosave go on, and what is shown
// is what a full drawing of the frame shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "screens/game_actions.hpp"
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

} // namespace
} // namespace vornisk
