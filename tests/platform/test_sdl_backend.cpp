// The headless SDL backend: scripted input edges, pause, resize and the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_sprite_atlas.hpp"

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

// Frames that draw the same as the last one are left as they are; every change shows.
class UnchangedFrames : public HeadlessBackend {
protected:
    static constexpr Color back{10, 20, 30};
    static constexpr Color red{200, 0, 0};
    static constexpr Color green{0, 200, 0};
    static constexpr Color blue{0, 0, 200};

    void SetUp() override
    {
        HeadlessBackend::SetUp();
        canvas = backend.canvas_create(40, 40);
        ASSERT_NE(canvas, noCanvas);
        paint_canvas(red);
    }
    void paint_canvas(Color color)
    {
        backend.set_target(canvas);
        backend.clear(color);
        backend.set_target(noCanvas);
    }
    // The background, the canvas at (20, 20) and a square at (100, 100) in `square`.
    void draw_scene(Color square)
    {
        backend.clear(back);
        backend.canvas_draw(canvas, 20, 20, 1, 1, 1);
        backend.fill_rect(100, 100, 30, 30, square, 1);
    }
    void scene_frame(Color square)
    {
        backend.begin_frame();
        draw_scene(square);
        backend.end_frame();
    }
    Color pixel(int x, int y)
    {
        SdlBackend::FramePixels pixels;
        std::string error;
        EXPECT_TRUE(backend.read_frame(pixels, error)) << error;
        return pixels.rgba.empty() ? Color{} : pixels.at(x, y);
    }

    CanvasId canvas = noCanvas;
};

TEST_F(UnchangedFrames, TheSameDrawingTwiceIsDrawnAndPresentedOnce)
{
    scene_frame(green);
    EXPECT_TRUE(backend.frame_drawn());
    const std::int64_t calls = backend.draw_calls();
    const std::int64_t unchanged = backend.renderer().frames_unchanged();
    scene_frame(green);
    EXPECT_FALSE(backend.frame_drawn());
    EXPECT_FALSE(backend.frame_presented());
    EXPECT_EQ(backend.draw_calls(), calls) << "nothing reached the driver";
    EXPECT_EQ(backend.renderer().frames_unchanged(), unchanged + 1);
    EXPECT_EQ(pixel(110, 110), green);
    EXPECT_EQ(pixel(30, 30), red);
    EXPECT_EQ(pixel(5, 5), back);

    // Asked to show every frame (measuring against a bare present), it presents it again.
    backend.set_present_every_frame(true);
    scene_frame(green);
    EXPECT_FALSE(backend.frame_drawn());
    EXPECT_TRUE(backend.frame_presented());
}

// After two identical frames, each change makes the next frame drawn, and its pixels show it.
TEST_F(UnchangedFrames, EveryChangeIsDrawn)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        Color expected;
    };
    const std::vector<Case> cases = {
        {"an argument", [this] { scene_frame(blue); }, 110, 110, blue},
        {"the canvas drawn into between frames",
         [this] {
             paint_canvas(blue);
             scene_frame(green);
         },
         30, 30, blue},
        {"the canvas drawn into after the screen showed it: that frame shows the old canvas, the next the new",
         [this] {
             backend.begin_frame();
             draw_scene(green);
             paint_canvas(blue);
             backend.end_frame();
             EXPECT_EQ(pixel(30, 30), red);
             scene_frame(green);
         },
         30, 30, blue},
        {"the render targets reset", [this] {
             backend.simulate_targets_reset();
             scene_frame(green);
         },
         110, 110, green},
        {"the window resized", [this] {
             backend.script_resize(320, 240);
             scene_frame(green);
         },
         110, 110, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.script_resize(640, 480);
        if (!backend.canvas_exists(canvas)) {
            canvas = backend.canvas_create(40, 40);
        }
        paint_canvas(red);
        scene_frame(green);
        scene_frame(green);
        EXPECT_FALSE(backend.frame_drawn());
        c.change();
        EXPECT_TRUE(backend.frame_drawn());
        EXPECT_TRUE(backend.frame_presented());
        EXPECT_EQ(pixel(c.x, c.y), c.expected);
    }
}

TEST_F(UnchangedFrames, AFrameThatDiffersInAPartIsDrawnThereAsAWholeDrawingWouldDrawIt)
{
    scene_frame(green);
    scene_frame(green);
    const std::int64_t inPart = backend.renderer().frames_drawn_in_part();
    scene_frame(blue);
    EXPECT_EQ(backend.renderer().frames_drawn_in_part(), inPart + 1);
    SdlBackend::FramePixels part;
    std::string error;
    ASSERT_TRUE(backend.read_frame(part, error)) << error;
    backend.renderer().forget_last_frame();
    scene_frame(blue);
    EXPECT_EQ(backend.renderer().frames_drawn_in_part(), inPart + 1);
    SdlBackend::FramePixels whole;
    ASSERT_TRUE(backend.read_frame(whole, error)) << error;
    EXPECT_EQ(part.at(110, 110), blue);
    EXPECT_TRUE(part.rgba == whole.rgba);
}

// A read in the middle of a frame sees what the frame drew so far, although the frame's
// drawing waits to be compared with the last one's.
TEST_F(UnchangedFrames, PixelsReadDuringAFrameShowItsDrawing)
{
    scene_frame(green);
    scene_frame(green);
    backend.begin_frame();
    draw_scene(blue);
    EXPECT_EQ(pixel(110, 110), blue);
    backend.fill_rect(0, 0, 10, 10, red, 1);
    backend.end_frame();
    EXPECT_TRUE(backend.frame_drawn());
    EXPECT_EQ(pixel(5, 5), red);
    EXPECT_EQ(pixel(110, 110), blue);
}

// The first frames (the boot scene's background) need nothing the bare window has not: they
// go to the window, and the frame target and the pictures wait for a frame that needs them.
TEST_F(HeadlessBackend, FramesOfClearsAloneGoStraightToTheWindow)
{
    const Color back{10, 20, 30};
    backend.begin_frame();
    backend.clear(back);
    backend.end_frame();
    EXPECT_TRUE(backend.frame_presented());
    EXPECT_FALSE(backend.frame_target_made());
    EXPECT_EQ(backend.renderer().memory().atlasTextures, 0u) << "no picture was drawn";
    // A screenshot draws the frame again where it can be read.
    SdlBackend::FramePixels pixels;
    std::string error;
    ASSERT_TRUE(backend.read_frame(pixels, error)) << error;
    EXPECT_EQ(pixels.at(0, 0), back);
    EXPECT_EQ(pixels.at(639, 479), back);
    // The pictures are made as the next frame begins, before it draws.
    backend.begin_frame();
    EXPECT_GT(backend.renderer().memory().pictures, 0u);
    backend.end_frame();
}

// The first frame that draws more than clears, however it shows it, is drawn whole into the
// frame target; a frame target made at a frame's end leaves the next same frame unchanged.
TEST_F(HeadlessBackend, TheFirstFrameThatDrawsMoreTakesTheFrameTarget)
{
    static constexpr Color back{10, 20, 30};
    static constexpr Color red{200, 0, 0};
    static constexpr Color green{0, 200, 0};
    struct Case {
        const char* what;
        std::function<void(SdlBackend&, CanvasId)> draw;
        int x, y;
        Color expected;
        bool sameFrameUnchanged;
        // Pictures (a fill is one) or glyphs drawn: the pictures are made, before any glyph.
        bool picturesMade = true;
    };
    const std::vector<Case> cases = {
        {"a filled square", [](SdlBackend& b, CanvasId) { b.fill_rect(100, 100, 30, 30, green, 1); }, 110, 110, green,
         true},
        {"a canvas drawn into in the frame",
         [](SdlBackend& b, CanvasId canvas) {
             b.set_target(canvas);
             b.clear(red);
             b.set_target(noCanvas);
             b.canvas_draw(canvas, 20, 20, 1, 1, 1);
         },
         30, 30, red, false, false},
        {"more quads than a frame's record holds",
         [](SdlBackend& b, CanvasId) {
             for (int i = 0; i < 5000; ++i) {
                 b.fill_rect(100, 100, 30, 30, green, 1);
             }
         },
         110, 110, green, false},
        {"pixels read in the frame",
         [](SdlBackend& b, CanvasId) {
             SdlBackend::FramePixels mid;
             std::string error;
             EXPECT_TRUE(b.read_frame(mid, error)) << error;
             EXPECT_EQ(mid.at(110, 110), back);
             b.fill_rect(100, 100, 30, 30, green, 1);
         },
         110, 110, green, false},
        {"text", [](SdlBackend& b, CanvasId) { b.text(Font::fMenuTitle, 300, 200, "Vornisk", 1, 1, 0, green, 1); }, 5, 5,
         back, true},
    };
    backend.close();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlOptions options;
        options.headless = true;
        options.windowWidth = 640;
        options.windowHeight = 480;
        options.dataDir = (dataDir / std::to_string(n++)).string();
        SdlBackend b;
        std::string error;
        ASSERT_TRUE(b.open(options, error)) << error;
        const CanvasId canvas = b.canvas_create(40, 40);
        const auto scene = [&] {
            b.begin_frame();
            b.clear(back);
            c.draw(b, canvas);
            b.end_frame();
        };
        scene();
        EXPECT_TRUE(b.frame_target_made());
        EXPECT_TRUE(b.frame_presented());
        EXPECT_EQ(b.renderer().memory().pictures > 0, c.picturesMade);
        SdlBackend::FramePixels pixels;
        ASSERT_TRUE(b.read_frame(pixels, error)) << error;
        EXPECT_EQ(pixels.at(c.x, c.y), c.expected);
        EXPECT_EQ(pixels.at(5, 5), back);
        scene();
        EXPECT_EQ(b.frame_drawn(), !c.sameFrameUnchanged);
        ASSERT_TRUE(b.read_frame(pixels, error)) << error;
        EXPECT_EQ(pixels.at(c.x, c.y), c.expected);
        b.close();
    }
}

// Made late, pictures that do not fit cannot stop the start any more: they are left out, and
// looking them up finds nothing rather than tables that were never filled.
TEST_F(HeadlessBackend, DeferredPicturesThatDoNotFitAreLeftOut)
{
    AtlasPages tiny(64, 64, 1);
    tiny.set_renderer(backend.renderer().sdl_renderer());
    SpriteAtlas sprites(tiny);
    sprites.defer_build("");
    EXPECT_EQ(sprites.quad(Sprite::sCircle, 0), nullptr);
    EXPECT_FALSE(sprites.deferred());
    EXPECT_EQ(sprites.white().page, -1);
    EXPECT_EQ(sprites.texture(sprites.white().page), nullptr);
    EXPECT_EQ(tiny.page_count(), 0);
}

TEST_F(HeadlessBackend, RemembersTheWindowPosition)
{
    backend.set_window_position(25, 35);
    EXPECT_EQ(backend.window_x(), 25);
    EXPECT_EQ(backend.window_y(), 35);
}

} // namespace
} // namespace vornisk
