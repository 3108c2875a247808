// Start-up on the null platform: the platform profile, defaults, the boot scene's length
// and the frame clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "look/themes.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

// Boots the game on a NullPlatform held in memory and compares the globals, display and scene it
// leaves with expected values. A test first sets up the display, files or clock of `null`, then
// calls boot(), then steps frames by hand, so nothing depends on real time. The runtime and the
// globals are shared by the whole process, which is why they are reset around each test, and again
// inside a test that boots more than once.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        global_reset();
        startOptions.seed = 1;
    }
    void TearDown() override
    {
        runtime().reset();
        global_reset();
    }

    void boot()
    {
        // The platform has to be in place first: game_start() reads the display and the files from
        // it.
        null.install();
        game_start();
    }

    void run_to_main_scene()
    {
        boot();
        // After ten frames the boot scene is still current; the eleventh changes to the main
        // scene. A failed ASSERT leaves only this helper, so the calling test would still go on.
        null.run_frames(11);
        ASSERT_EQ(runtime().scene(), mainScene);
    }

    // Outlives TearDown(), so the runtime is reset while its platform still exists.
    NullPlatform null;
};

TEST_F(BootTest, PlatformProfile)
{
    // On desktops the expected size is the display's, limited to 1366 x 768 on each axis
    // separately: 1280 x 1024 gives 1280 x 768. On phones and tablets it is the window's own size,
    // so the Android row expects a height of 2200, not the display's 2340.
    const struct {
        const char* name;
        OsKind os;
        DeviceKind device;
        int displayWidth, displayHeight;
        int windowWidth, windowHeight;
        double expectedWidth, expectedHeight;
        int onPhone;
        double dpiScaleFactor;
    } cases[] = {
        {"large desktop display", OsKind::gnuLinux, DeviceKind::other, 2560, 1440, 800, 600, 1366, 768, 0, 1},
        {"tall desktop display", OsKind::windows, DeviceKind::other, 1280, 1024, 800, 600, 1280, 768, 0, 1},
        {"small desktop display", OsKind::macos, DeviceKind::other, 1024, 600, 800, 500, 1024, 600, 0, 1},
        {"uwp counts as desktop", OsKind::uwp, DeviceKind::other, 1920, 1080, 800, 600, 1366, 768, 0, 1},
        {"android phone", OsKind::android, DeviceKind::other, 1080, 2340, 1080, 2200, 1080, 2200, 1, 0.4},
        {"iphone", OsKind::ios, DeviceKind::other, 1170, 2532, 1170, 2532, 1170, 2532, 1, 0.4},
        {"ipad", OsKind::ios, DeviceKind::ipad, 2048, 2732, 2048, 2732, 2048, 2732, 1, 0.7},
        {"ipad pro", OsKind::ios, DeviceKind::ipadPro, 2732, 2048, 2732, 2048, 2732, 2048, 1, 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().reset();
        global_reset();
        // Refills the same object, so no display value of the previous case carries over; boot()
        // then installs it again.
        null = NullPlatform{};
        null.display.os = c.os;
        null.display.device = c.device;
        null.display.displayWidth = c.displayWidth;
        null.display.displayHeight = c.displayHeight;
        null.display.windowWidth = c.windowWidth;
        null.display.windowHeight = c.windowHeight;
        // Neither 0 nor -1, so the position checks below can tell a copied position from a default
        // one.
        null.display.windowX = 40;
        null.display.windowY = 30;
        null.display.guiWidth = 640;
        null.display.guiHeight = 480;
        null.display.dpi = 144;
        boot();

        const Globals& g = global;
        EXPECT_EQ(g.onPhone, c.onPhone);
        EXPECT_EQ(g.internalWidth, c.expectedWidth);
        EXPECT_EQ(g.internalHeight, c.expectedHeight);
        EXPECT_EQ(g.windowWidth, c.expectedWidth);
        EXPECT_EQ(g.windowHeight, c.expectedHeight);
        EXPECT_DOUBLE_EQ(g.displayRatio, c.expectedWidth / c.expectedHeight);
        EXPECT_EQ(g.guiWidth, 640);
        EXPECT_EQ(g.guiHeight, 480);
        EXPECT_EQ(g.dpi, 144);
        EXPECT_DOUBLE_EQ(g.dpiScaleFactor, c.dpiScaleFactor);
        // At 144 dpi the scale before the device factor is 2, which gives 0.8 on the phone rows,
        // 1.4 on the iPad rows and 2 on desktops.
        EXPECT_DOUBLE_EQ(g.dpiScale, 2 * c.dpiScaleFactor);
        // The window is sized to what start-up decided.
        EXPECT_EQ(null.display.windowWidth, c.expectedWidth);
        EXPECT_EQ(null.display.windowHeight, c.expectedHeight);
        // Phones take the window's starting position as both the enforced and the last one.
        // Desktops ignore it at start-up: -1 stands for no enforced position, and the last
        // position stays 0.
        if (c.onPhone) {
            EXPECT_EQ(g.forceWindowX, 40);
            EXPECT_EQ(g.forceWindowY, 30);
            EXPECT_EQ(g.lastWindowX, 40);
            EXPECT_EQ(g.lastWindowY, 30);
        } else {
            EXPECT_EQ(g.forceWindowX, -1);
            EXPECT_EQ(g.forceWindowY, -1);
            EXPECT_EQ(g.lastWindowX, 0);
            EXPECT_EQ(g.lastWindowY, 0);
        }
    }
}

TEST_F(BootTest, DesktopWindowStaysWhereItIsWithoutAnEnforcedPosition)
{
    null.display.windowX = 37;
    null.display.windowY = 12;
    boot();
    // An enforced position takes effect during a frame, so checking right after boot() would prove
    // too little.
    null.run_frames(3);
    EXPECT_EQ(null.display.windowX, 37);
    EXPECT_EQ(null.display.windowY, 12);
}

TEST_F(BootTest, EnforcedWindowPositionIsClampedToTheDisplay)
{
    // Each axis is held between 0 and the display size minus the window size: x = 5000 becomes
    // 1920 - 1366 = 554. For the 2000 wide window that upper limit is -80, and 0 wins. A y of -20
    // still counts as enforced and becomes 0, while -1 on one axis leaves the window unmoved on
    // both.
    const struct {
        const char* name;
        int windowWidth, windowHeight;
        double forceX, forceY;
        int expectedX, expectedY;
    } cases[] = {
        {"inside", 1366, 768, 100, 50, 100, 50},
        {"past the right, above the top", 1366, 768, 5000, -20, 1920 - 1366, 0},
        {"window larger than the display", 2000, 1200, 100, 100, 0, 0},
        {"only x enforced", 1366, 768, 100, -1, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().reset();
        global_reset();
        null = NullPlatform{};
        null.display.displayWidth = 1920;
        null.display.displayHeight = 1080;
        // Differs from the results of the enforced rows, so 7, 7 in the last row shows that the
        // window was not moved.
        null.display.windowX = 7;
        null.display.windowY = 7;
        boot();
        // As a settings file restoring the window would leave it.
        null.display.set_window_size(c.windowWidth, c.windowHeight);
        // Set after boot(), because start-up writes both fields itself.
        global.forceWindowX = c.forceX;
        global.forceWindowY = c.forceY;
        null.run_frame();
        EXPECT_EQ(null.display.windowX, c.expectedX);
        EXPECT_EQ(null.display.windowY, c.expectedY);
    }
}

TEST_F(BootTest, StartUpResetsSettingsFrameTimeAndThemeAndSwitchesPlatformModesOff)
{
    // Leftovers that start-up must overwrite.
    global.vibrate = 0;
    global.gridWidth = 30;
    global.highScores["7x10 10"] = 3;
    global.deltaTimeGameS = 0.5;
    global.deltaTimeGame = 500;
    global.deltaTimeGameUS = 500000;
    global.menuStack = {4, 5};
    global.backColor = color_hex(0x123456);
    // Black, so that the white expected after the boot frames must come from a clear made since.
    null.draw.lastClear = color_hex(0x000000);
    boot();

    const Globals& g = global;
    EXPECT_EQ(g.vibrate, 1);
    EXPECT_EQ(g.gridWidth, 7);
    EXPECT_EQ(g.gridHeight, 10);
    EXPECT_EQ(g.mineCount, 10);
    EXPECT_TRUE(g.highScores.empty());
    EXPECT_TRUE(g.menuStack.empty());
    // The starting frame time is 0.1 microseconds, not zero, held in seconds, milliseconds and
    // microseconds alike.
    EXPECT_EQ(g.deltaTimeGameS, 0.1 / 1'000'000);
    EXPECT_EQ(g.deltaTimeGame, 0.1 / 1000);
    EXPECT_EQ(g.deltaTimeGameUS, 0.1);
    EXPECT_FALSE(null.display.doubleTapAsRight);
    EXPECT_FALSE(null.display.fullWindowTarget);

    EXPECT_EQ(g.currentTheme, "Default");
    EXPECT_EQ(g.themeNames.size(), 6u);
    const Theme& def = g.themes.at("Default");
    EXPECT_EQ(g.backColor, def.backColor);
    EXPECT_EQ(g.solidColor, def.solidColor);
    EXPECT_EQ(g.cardColor, def.cardColor);

    // The boot scene fills the window with the background; the frame time is untouched
    // until the frame clock of the main scene first runs.
    null.run_frames(10);
    EXPECT_EQ(null.draw.lastClear, color_hex(0xFFFFFF));
    EXPECT_EQ(g.deltaTimeGameS, 0.1 / 1'000'000);
}

TEST_F(BootTest, SavedFileFlagsFollowTheFilesPresent)
{
    // Empty on purpose: the flag depends on the file being there, not on what it holds.
    null.files.content["save.sav"] = "";
    boot();
    EXPECT_EQ(global.oldSaveExists, 1);
    EXPECT_EQ(global.saveExists, 0);

    runtime().reset();
    global_reset();
    // The platform object is kept between the two boots, so the first file must be removed or
    // oldSaveExists would be 1 again.
    null.files.content.clear();
    null.files.content["game.json"] = "{}";
    boot();
    EXPECT_EQ(global.oldSaveExists, 0);
    EXPECT_EQ(global.saveExists, 1);
}

TEST_F(BootTest, MainSceneStartsInTheEleventhStepHoweverLongStepsTake)
{
    // The boot scene counts steps, not time: steps of no length must not hold it up, and steps of
    // three seconds must not shorten it.
    for (const std::int64_t frameUs : {std::int64_t{0}, std::int64_t{16'667}, std::int64_t{3'000'000}}) {
        SCOPED_TRACE(frameUs);
        runtime().reset();
        global_reset();
        null.clock.frameDeltaUs = frameUs;
        boot();
        null.run_frames(10);
        EXPECT_EQ(runtime().scene(), bootScene);
        // Looked up again for each boot and used only before the next frame, which removes the
        // object.
        const oInit* init = runtime().find<oInit>();
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->timer, 10);
        null.run_frame();
        EXPECT_EQ(runtime().scene(), mainScene);
        EXPECT_EQ(runtime().find<oInit>(), nullptr);
        EXPECT_NE(runtime().find<oControl>(), nullptr);
    }
}

TEST_F(BootTest, FrameClockPublishesTheFrameTimeAndCapsItAtOneSecond)
{
    // The frame clock runs only once the main scene has begun; before that the starting value
    // would still stand.
    run_to_main_scene();
    const struct {
        std::int64_t frameUs;
        double seconds;
    } cases[] = {{16'667, 0.016667}, {1'000'000, 1}, {1'000'001, 1}, {3'000'000, 1}, {0, 0}};
    // The frame length is set before the frame that publishes it. 16,667 microseconds gives
    // 0.016667 s and 16.667 ms; 1,000,001 is the first value cut to one second, in all three
    // units; and 0 is published as 0, with no lower limit.
    for (const auto& c : cases) {
        null.clock.frameDeltaUs = c.frameUs;
        null.run_frame();
        EXPECT_DOUBLE_EQ(global.deltaTimeGameS, c.seconds) << c.frameUs;
        EXPECT_DOUBLE_EQ(global.deltaTimeGame, c.seconds * 1000) << c.frameUs;
        EXPECT_DOUBLE_EQ(global.deltaTimeGameUS, c.seconds * 1'000'000) << c.frameUs;
    }
}

} // namespace
} // namespace vornisk
