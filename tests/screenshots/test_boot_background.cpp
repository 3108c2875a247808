// Screenshots of the boot scene through the real renderer on the offscreen driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "look/themes.hpp"

namespace vornisk {
namespace {

// Runs the game's boot scene on a headless 320 by 200 window and compares read-back pixels with
// the colour expected of the current theme. Runtime and globals outlive a single test, so both are
// reset before the backend opens and again before it closes. Each test then draws whole frames
// before it looks at pixels.
class BootScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        global_reset();
        SdlOptions options;
        options.headless = true;
        options.windowWidth = 320;
        options.windowHeight = 200;
        // The process id keeps test processes running at the same time out of each other's data.
        options.dataDir = (std::filesystem::temp_directory_path() / ("vornisk-shot-data-" + std::to_string(::getpid()))).string();
        std::string error;
        ASSERT_TRUE(backend.open(options, error)) << error;
        platform_install(backend.facilities());
        startOptions.seed = 1;
        game_start();
    }
    void TearDown() override
    {
        runtime().reset();
        global_reset();
        backend.close();
    }

    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next statement.
    void expect_filled_with(Color expected)
    {
        SdlBackend::FramePixels frame;
        std::string error;
        ASSERT_TRUE(backend.read_frame(frame, error)) << error;
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 200);
        // Corners and centre: a fill that missed part of the window shows at one of them.
        for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {160, 100}}) {
            EXPECT_EQ(color_to_text(frame.at(x, y)), color_to_text(expected)) << x << "," << y;
        }
    }

    SdlBackend backend;
};

TEST_F(BootScreenshot, FillsTheWindowWithTheDefaultBackground)
{
    for (int i = 0; i < 3; ++i) {
        run_one_frame(backend);
    }
    expect_filled_with(color_hex(0xFFFFFF));
    std::string error;
    const auto path = std::filesystem::temp_directory_path() / "vornisk-boot-default.png";
    EXPECT_TRUE(backend.save_screenshot(path.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(BootScreenshot, FollowsTheAppliedTheme)
{
    // This frame draws the scene before any switch, so Night has to replace a picture already on
    // screen.
    run_one_frame(backend);
    scr_theme_apply("Night");
    run_one_frame(backend);
    expect_filled_with(color_hex(0x000000));
    // Red expects white where Night expected black, so a background stuck at Night's colour fails
    // here.
    scr_theme_apply("Red");
    run_one_frame(backend);
    expect_filled_with(color_hex(0xFFFFFF));
}

} // namespace
} // namespace vornisk
