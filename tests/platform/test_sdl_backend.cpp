// The headless SDL backend: scripted input edges, pause, resize and the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {
namespace {

class HeadlessBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        SdlOptions options;
        options.headless = true;
        options.windowWidth = 640;
        options.windowHeight = 480;
        // One folder per process: a data directory takes one instance at a time.
        dataDir = std::filesystem::temp_directory_path() / ("vornisk-backend-test-" + std::to_string(::getpid()));
        options.dataDir = dataDir.string();
        std::string error;
        ASSERT_TRUE(backend.open(options, error)) << error;
    }
    void TearDown() override
    {
        backend.close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void frame()
    {
        backend.begin_frame();
        backend.end_frame();
    }

    SdlBackend backend;
    std::filesystem::path dataDir;
};

TEST_F(HeadlessBackend, SimulatesTheDisplayItWasGiven)
{
    EXPECT_EQ(backend.display_width(), 640);
    EXPECT_EQ(backend.display_height(), 480);
    EXPECT_EQ(backend.window_width(), 640);
    EXPECT_EQ(backend.gui_width(), 640);
    EXPECT_EQ(backend.display_dpi(), 96);
    EXPECT_EQ(backend.os_kind(), OsKind::gnuLinux);
    EXPECT_FALSE(backend.renderer_name().empty());
}

TEST_F(HeadlessBackend, PointerStatesHoldAndEdgesLastOneFrame)
{
    backend.script_pointer(2, true, 10, 20);
    backend.script_right(30, 40);
    backend.script_wheel(-1);
    backend.script_wheel(2);
    // Text before the F12: input after an F12 waits for the prompt it opens.
    backend.script_text("abc");
    backend.script_key(keyF12);
    backend.script_pause();
    frame();
    EXPECT_TRUE(backend.pointer(2).down);
    EXPECT_EQ(backend.pointer(2).guiX, 10);
    EXPECT_EQ(backend.pointer(0).guiX, 30);
    EXPECT_TRUE(backend.right_pressed());
    EXPECT_EQ(backend.wheel().down, 1);
    EXPECT_EQ(backend.wheel().up, 2);
    EXPECT_TRUE(backend.key_pressed(keyF12));
    EXPECT_FALSE(backend.key_pressed(keyBack));
    EXPECT_EQ(backend.text_typed(), "abc");
    EXPECT_TRUE(backend.paused());
    backend.consume_key(keyF12);
    EXPECT_FALSE(backend.key_pressed(keyF12));

    frame();
    EXPECT_TRUE(backend.pointer(2).down);
    EXPECT_FALSE(backend.right_pressed());
    EXPECT_EQ(backend.wheel().up + backend.wheel().down, 0);
    EXPECT_EQ(backend.text_typed(), "");
    EXPECT_FALSE(backend.paused());
    EXPECT_EQ(backend.pointer(7).down, false);
}

TEST_F(HeadlessBackend, KeysComeAsEventsInOrderWithTheirHeldStateAndModifiers)
{
    using Edge = SdlBackend::ScriptKeyEdge;
    const auto events = [this] {
        std::vector<std::tuple<int, int, KeyEdge>> out;
        for (const KeyEvent& e : backend.key_events()) {
            out.emplace_back(e.key, e.modifiers, e.edge);
        }
        return out;
    };
    // A tap: pressed and let go in one frame gap, so held in no frame.
    backend.script_key(keyRight, keyModShift);
    frame();
    EXPECT_EQ(events(), (std::vector<std::tuple<int, int, KeyEdge>>{{keyRight, keyModShift, KeyEdge::down},
                                                                      {keyRight, keyModShift, KeyEdge::up}}));
    EXPECT_TRUE(backend.key_pressed(keyRight));
    EXPECT_FALSE(backend.key_held(keyRight));

    // Held Shift gives its modifier to the keys that follow, until it is let go.
    backend.script_key(keyShift, 0, Edge::down);
    backend.script_key(keySpace, 0, Edge::down);
    frame();
    EXPECT_EQ(events(), (std::vector<std::tuple<int, int, KeyEdge>>{{keyShift, keyModShift, KeyEdge::down},
                                                                      {keySpace, keyModShift, KeyEdge::down}}));
    EXPECT_TRUE(backend.key_held(keySpace));
    EXPECT_EQ(backend.key_modifiers(), keyModShift);
    backend.consume_key(keySpace);
    EXPECT_FALSE(backend.key_pressed(keySpace));
    EXPECT_TRUE(backend.key_events()[1].consumed);

    frame();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(backend.key_held(keySpace));
    // Pressed again while held: a repeat, no new press.
    backend.script_key(keySpace, 0, Edge::down);
    backend.script_key(keyShift, 0, Edge::up);
    frame();
    EXPECT_FALSE(backend.key_pressed(keySpace));
    EXPECT_EQ(events(), (std::vector<std::tuple<int, int, KeyEdge>>{{keySpace, keyModShift, KeyEdge::repeat},
                                                                      {keyShift, keyModShift, KeyEdge::up}}));
    backend.script_key(keySpace, 0, Edge::up);
    frame();
    EXPECT_EQ(events(), (std::vector<std::tuple<int, int, KeyEdge>>{{keySpace, 0, KeyEdge::up}}));
    EXPECT_FALSE(backend.key_held(keySpace));
    EXPECT_EQ(backend.key_modifiers(), 0);
}

TEST_F(HeadlessBackend, FramesLastTheScriptedDuration)
{
    backend.set_frame_duration_us(250'000);
    frame();
    EXPECT_EQ(backend.frame_delta_us(), 250'000);
}

TEST_F(HeadlessBackend, ResizeChangesTheWindowAndTheFrameSize)
{
    backend.clear(color_hex(0x123456));
    frame();
    backend.script_resize(300, 200);
    frame();
    EXPECT_EQ(backend.window_width(), 300);
    EXPECT_EQ(backend.window_height(), 200);
    backend.begin_frame();
    backend.clear(color_hex(0x123456));
    SdlBackend::FramePixels pixels;
    std::string error;
    ASSERT_TRUE(backend.read_frame(pixels, error)) << error;
    EXPECT_EQ(pixels.width, 300);
    EXPECT_EQ(pixels.height, 200);
    EXPECT_EQ(pixels.at(299, 199), color_hex(0x123456));
    backend.end_frame();
}

TEST_F(HeadlessBackend, RemembersTheWindowPosition)
{
    backend.set_window_position(25, 35);
    EXPECT_EQ(backend.window_x(), 25);
    EXPECT_EQ(backend.window_y(), 35);
}

} // namespace
} // namespace vornisk
