// The window resized while the F12 prompt holds the game: the held frame is shown whole at
// the new size, and a quit with the prompt still open keeps the new size in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/platform.hpp"
#include "support/headless_game.hpp"

namespace vornisk {
namespace {

struct Box {
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
};

// The dark grey pixels (the title's letters) above the place of the prompt's box, which is some
// 150 pixels tall in the middle of the window.
Box title_ink(const SdlBackend::FramePixels& frame, int darkerThan)
{
    Box box;
    for (int y = 0; y < (frame.height - 150) / 2; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Color c = frame.at(x, y);
            // Grey letters; the green of the PLAY button is no ink.
            if (c.r < darkerThan && std::abs(c.g - c.r) < 20 && std::abs(c.b - c.r) < 20) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

class PromptResize : public test::HeadlessGame {
protected:
    PromptResize() : HeadlessGame(800, 600) {}

    SdlBackend::FramePixels frame_now()
    {
        SdlBackend::FramePixels frame;
        std::string error;
        EXPECT_TRUE(backend.read_frame(frame, error)) << error;
        return frame;
    }
};

TEST_F(PromptResize, TheHeldFrameFollowsTheWindowAndAQuitKeepsTheSize)
{
    frames(40);  // the menu has faded in
    const Box before = title_ink(frame_now(), 128);
    ASSERT_GT(before.x1, before.x0) << "the main menu's title";
    backend.script_key(keyF12);
    frames(2);
    ASSERT_TRUE(backend.prompt().is_open());

    // Smaller and larger than the held frame, in either shape.
    for (const auto& [w, h] : {std::pair{600, 400}, std::pair{1000, 700}, std::pair{500, 700}}) {
        backend.script_resize(w, h);
        frames(6);
        const SdlBackend::FramePixels frame = frame_now();
        ASSERT_EQ(frame.width, w);
        ASSERT_EQ(frame.height, h);
        // The prompt's shade darkens everything to 0.6: the letters are below 128 * 0.6.
        const Box after = title_ink(frame, 77);
        const double scale = std::min(w / 800.0, h / 600.0);
        const double left = (w - 800 * scale) / 2;
        const double top = (h - 600 * scale) / 2;
        EXPECT_NEAR(after.x0, left + before.x0 * scale, 4) << w << "x" << h;
        EXPECT_NEAR(after.x1, left + before.x1 * scale, 4) << w << "x" << h;
        EXPECT_NEAR(after.y0, top + before.y0 * scale, 4) << w << "x" << h;
        EXPECT_NEAR(after.y1, top + before.y1 * scale, 4) << w << "x" << h;
    }

    // Closed one frame after a resize, before any watch of the window could see it.
    backend.script_resize(700, 500);
    frames(1);
    backend.script_quit();
    run_one_frame(backend);
    ASSERT_TRUE(runtime().finished());
    // Read through the files, which wait for the write that the quit handed to their writer.
    const auto text = platform().files->read("save.json");
    ASSERT_TRUE(text.has_value());
    const auto settings = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings["window_size"]["width"], 700);
    EXPECT_EQ(settings["window_size"]["height"], 500);
}

} // namespace
} // namespace vornisk
