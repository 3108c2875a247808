// The camera: bounds with their margins, level of detail, and the window watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input/camera.hpp"
#include "input/gesture_game.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

using test::BoardGame;
using test::LogCapture;

NullDisplay& null_display()
{
    // These tests run on the null platform.
    return dynamic_cast<NullDisplay&>(*platform().display);
}

int resets(const LogCapture& log)
{
    return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), std::string("reset cam")));
}

class CameraBounds : public ::testing::Test {
protected:
    void SetUp() override { global_reset(); }
    void TearDown() override { global_reset(); }
};

TEST_F(CameraBounds, ShrinksTheViewOnlyWhenLargerBothWaysThenClampsOrCentres)
{
    // A 1400 x 700 window at dpiScale 1: the margin is 70 GUI units, a tenth of the view's
    // height in world units until the view is taller than the field.
    global.guiHeight = 700;
    global.dpiScale = 1;
    global.displayRatio = 2;
    struct Case {
        const char* name;
        double fieldW, fieldH;
        int switchButton;
        double x, y, w, h;
        double wantX, wantY, wantW, wantH;
    };
    const Case cases[] = {
        {"larger both ways: fitted to the height, the top margin showing", 1170, 1650, 0,
         0, 0, 6000, 3000, -1378.5, -165, 3927, 1963.5},
        {"a wide field: fitted to the width, centred on the field with its margins", 4850, 850, 0,
         0, 0, 12000, 6000, 0, -791.75, 4850, 2425},
        {"wider only: centred across, clamped to the top margin, not fitted", 1170, 1650, 0,
         0, -500, 1400, 700, -115, -70, 1400, 700},
        {"wider only: clamped to the bottom margin", 1170, 1650, 0,
         0, 5000, 1400, 700, -115, 1013, 1400, 700},
        {"switch button shown: one more margin at the bottom", 1170, 1650, 1,
         0, 5000, 1400, 700, -115, 1083, 1400, 700},
        {"inside the field: clamped to its left side", 1170, 1650, 0,
         -50, 300, 1000, 500, 0, 300, 1000, 500},
        {"inside the field: clamped to its right side", 1170, 1650, 0,
         500, 300, 1000, 500, 170, 300, 1000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        global.showSwitchButton = c.switchButton;
        oCamera camera;
        camera.x = c.x;
        camera.y = c.y;
        camera.width = c.w;
        camera.height = c.h;
        scr_camera_bounds(camera, c.fieldW, c.fieldH);
        EXPECT_NEAR(camera.x, c.wantX, 1e-9);
        EXPECT_NEAR(camera.y, c.wantY, 1e-9);
        EXPECT_NEAR(camera.width, c.wantW, 1e-9);
        EXPECT_NEAR(camera.height, c.wantH, 1e-9);
    }
}

TEST(CameraLevelOfDetail, FollowsWorldUnitsPerPixelAndStaysWithinZeroToThree)
{
    struct Case {
        double unitsPerPixel;
        int mipMap;
    };
    const Case cases[] = {{0.1, 0}, {1, 0}, {1.6, 0}, {1.7, 1}, {4.7, 1}, {4.8, 2},
                          {13.4, 2}, {13.5, 3}, {500, 3}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(scr_camera_mip_map(c.unitsPerPixel * 1366, 1366), c.mipMap) << c.unitsPerPixel;
    }

    // The end step publishes the level and its scale every frame.
    test::GestureGame t;
    EXPECT_EQ(global.mipMap, 0);
    EXPECT_EQ(global.mipMapScale, 1);
    t.camera().width = 3 * global.windowWidth;
    t.frames(1);
    EXPECT_EQ(global.mipMap, 1);
    EXPECT_EQ(global.mipMapScale, 2);
}

TEST(CameraWatch, TheFiveForcedWatchesApplyEveryFifthFrameAndSaveOnceOnDesktop)
{
    LogCapture log;
    test::Scenario scenario;
    reset_save_calls();
    const oCamera& camera = scenario.find<oCamera>();
    // The begin step run at the camera's creation counts as its first frame.
    scenario.run_frames(4);
    EXPECT_EQ(resets(log), 0);
    scenario.run_frames(1);
    EXPECT_EQ(resets(log), 1);
    EXPECT_EQ(camera.forceCheck, 4);
    scenario.run_frames(15);
    EXPECT_EQ(resets(log), 4);
    EXPECT_EQ(save_calls().saveSettings, 0);
    scenario.run_frames(5);
    EXPECT_EQ(resets(log), 5);
    EXPECT_EQ(camera.forceCheck, 0);
    EXPECT_EQ(save_calls().saveSettings, 1);
    // Nothing changed: later watches apply nothing.
    scenario.run_frames(50);
    EXPECT_EQ(resets(log), 5);
    EXPECT_EQ(save_calls().saveSettings, 1);
}

TEST(CameraWatch, ARememberedPositionHoldsThroughTheForcedWatchesThenMovesAreRecorded)
{
    test::Scenario scenario;
    reset_save_calls();
    NullDisplay& display = null_display();
    display.displayWidth = 1920;
    display.displayHeight = 1080;
    // As read from the settings file: off the display's right edge.
    global.forceWindowX = 2000;
    global.forceWindowY = 100;
    scenario.run_frames(5);
    EXPECT_EQ(display.windowX, 1920 - 1366);
    EXPECT_EQ(display.windowY, 100);
    EXPECT_EQ(global.lastWindowX, 1920 - 1366);
    const int savesAfterFirstWatch = save_calls().saveSettings;
    EXPECT_EQ(savesAfterFirstWatch, 1);

    // Dragged away before each of the forced watches left, the fifth included, the window is
    // put back.
    const oCamera& camera = scenario.find<oCamera>();
    ASSERT_GT(camera.forceCheck, 0);
    while (camera.forceCheck > 0) {
        const int check = camera.forceCheck;
        display.windowX = 10;
        scenario.run_until([&] { return camera.forceCheck < check; }, 10);
        EXPECT_EQ(display.windowX, 1920 - 1366) << "the watch with forceCheck " << check;
    }
    EXPECT_EQ(global.forceWindowX, -1);
    EXPECT_EQ(global.forceWindowY, -1);

    // Afterwards a move is the user's: recorded and saved within five frames.
    display.windowX = 10;
    display.windowY = 20;
    const int before = save_calls().saveSettings;
    scenario.run_frames(5);
    EXPECT_EQ(display.windowX, 10);
    EXPECT_EQ(global.lastWindowX, 10);
    EXPECT_EQ(global.lastWindowY, 20);
    EXPECT_EQ(save_calls().saveSettings, before + 1);
}

TEST(CameraWatch, AWindowLargerThanTheDisplayGoesToItsCorner)
{
    test::Scenario scenario;
    NullDisplay& display = null_display();
    display.displayWidth = 1024;
    display.displayHeight = 600;
    global.forceWindowX = 300;
    global.forceWindowY = 200;
    scenario.run_frames(5);
    EXPECT_EQ(display.windowX, 0);
    EXPECT_EQ(display.windowY, 0);
}

TEST(CameraWatch, PhonesNeverWriteTheSettings)
{
    test::ScenarioOptions options;
    options.os = OsKind::android;
    test::Scenario scenario(options);
    reset_save_calls();
    NullDisplay& display = null_display();
    scenario.run_frames(25);
    display.windowX = 50;
    display.windowWidth = 1000;
    scenario.run_frames(10);
    EXPECT_EQ(global.windowWidth, 1000);
    EXPECT_EQ(global.lastWindowX, 0);
    EXPECT_EQ(save_calls().saveSettings, 0);
}

TEST(CameraWatch, AResizeKeepsTheZoomAndRedrawsTheBoardForThreeSeconds)
{
    LogCapture log;
    // A board large enough that the view at zoom 2 is never fitted.
    BoardGame game(30, 30, 100);
    oGridControl& g = game.g();
    oCamera& camera = game.scenario->find<oCamera>();
    camera.width = 2 * global.internalWidth;
    camera.height = 2 * global.internalHeight;
    game.frames(1);
    ASSERT_EQ(camera.forceCheck, 0);
    const int logged = resets(log);
    const int saves = save_calls().saveSettings;

    NullDisplay& display = null_display();
    display.windowWidth = 2000;
    display.windowHeight = 1000;
    game.frames(5);
    EXPECT_EQ(resets(log), logged + 1);
    EXPECT_EQ(global.internalWidth, 2000);
    EXPECT_EQ(global.windowHeight, 1000);
    EXPECT_EQ(global.displayRatio, 2);
    EXPECT_EQ(display.guiWidth, 2000);
    EXPECT_EQ(global.guiHeight, 1000);
    EXPECT_DOUBLE_EQ(camera.width, 4000);
    EXPECT_DOUBLE_EQ(camera.height, 2000);
    EXPECT_EQ(camera.forceCheck, -1);
    EXPECT_EQ(save_calls().saveSettings, saves + 1);

    // An overlay out of step with the window is a change too; it is made to cover the window.
    display.guiWidth = 700;
    game.frames(5);
    EXPECT_EQ(resets(log), logged + 2);
    EXPECT_EQ(display.guiWidth, 2000);
    EXPECT_DOUBLE_EQ(camera.width, 4000);

    // Each applied watch forces full redraws for three seconds, and then no longer.
    game.frames(1);
    EXPECT_GT(g.drawnCellsFull, 0);
    game.frames(static_cast<int>(3 / game.dt));
    game.frames(1);
    EXPECT_EQ(g.drawnCellsFull, 0);
}

TEST(CameraWatch, AWindowWithoutASizeIsIgnoredUntilItHasOneAgain)
{
    LogCapture log;
    BoardGame game;
    oCamera& camera = game.scenario->find<oCamera>();
    NullDisplay& display = null_display();
    // A forced watch is pending, as after a phone pause.
    camera.forceCheck = 1;
    const int logged = resets(log);
    for (const auto& [w, h] : {std::pair{0, 768}, std::pair{1366, 0}}) {
        display.windowWidth = w;
        display.windowHeight = h;
        game.frames(10);
        EXPECT_EQ(resets(log), logged);
        EXPECT_EQ(camera.forceCheck, 1);
        EXPECT_EQ(global.internalWidth, 1366);
        EXPECT_EQ(global.internalHeight, 768);
    }
    display.windowWidth = 1366;
    display.windowHeight = 768;
    game.frames(5);
    EXPECT_EQ(resets(log), logged + 1);
    EXPECT_EQ(camera.forceCheck, 0);
}

} // namespace
} // namespace vornisk
