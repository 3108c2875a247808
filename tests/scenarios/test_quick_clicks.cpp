// A press and its release that both arrive between two frames, as SDL events on the headless
// backend: a quick click on PLAY starts the game and a quick tap of a finger uncovers a cell.
// Each is seen as a press held in one frame and released in the next.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "screens/menu_main.hpp"
#include "support/headless_game.hpp"

namespace vornisk {
namespace {

constexpr int windowW = 1366;
constexpr int windowH = 768;

class QuickClicks : public test::HeadlessGame {
protected:
    QuickClicks() : HeadlessGame(windowW, windowH) {}

    static void push_mouse(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void push_finger(Uint32 type, double x, double y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 7;
        event.tfinger.x = static_cast<float>(x / windowW);
        event.tfinger.y = static_cast<float>(y / windowH);
        event.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Starts a game with a click on PLAY whose press and release come before one frame.
    void quick_click_play()
    {
        // PLAY's place on a 1366 x 768 window.
        push_mouse(SDL_MOUSEBUTTONDOWN, 683, 322);
        push_mouse(SDL_MOUSEBUTTONUP, 683, 322);
        run_one_frame(backend);
        EXPECT_TRUE(backend.pointer(0).down) << "the press is shown in the first frame";
        run_one_frame(backend);
        EXPECT_FALSE(backend.pointer(0).down) << "the release is shown in the frame after";
        frames(40);
    }
};

TEST_F(QuickClicks, AClickBetweenTwoFramesStartsTheGame)
{
    ASSERT_NE(runtime().find<oMenuMain>(), nullptr);
    quick_click_play();
    EXPECT_EQ(runtime().find<oMenuMain>(), nullptr);
    const oGridControl* g = runtime().find<oGridControl>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->enabled, 1);
}

TEST_F(QuickClicks, ATouchTapBetweenTwoFramesUncoversACell)
{
    quick_click_play();
    const oGridControl* g = runtime().find<oGridControl>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->enabled, 1);
    const int covered = g->leftToClear;
    // The board's middle cell, where the camera shows it.
    const oCamera* cam = runtime().find<oCamera>();
    ASSERT_NE(cam, nullptr);
    const double x = (100 + 160.0 * (g->gridWidth / 2) - cam->x) * global.guiWidth / cam->width;
    const double y = (100 + 160.0 * (g->gridHeight / 2) - cam->y) * global.guiHeight / cam->height;
    push_finger(SDL_FINGERDOWN, x, y);
    push_finger(SDL_FINGERUP, x, y);
    run_one_frame(backend);
    EXPECT_TRUE(backend.pointer(1).down);
    frames(30);
    EXPECT_LT(g->leftToClear, covered);
    EXPECT_EQ(g->clearedGrid.get(g->gridWidth / 2, g->gridHeight / 2), 1);
}

// Two quick clicks in one frame gap are two presses, each held one frame.
TEST_F(QuickClicks, EveryPressOfAFrameGapIsShownInTurn)
{
    for (int i = 0; i < 2; ++i) {
        push_mouse(SDL_MOUSEBUTTONDOWN, 10 + i, 10);
        push_mouse(SDL_MOUSEBUTTONUP, 10 + i, 10);
    }
    const bool expected[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        run_one_frame(backend);
        EXPECT_EQ(backend.pointer(0).down, expected[i]) << "frame " << i;
    }
    EXPECT_EQ(backend.pointer(0).rawX, 11);
}

} // namespace
} // namespace vornisk
