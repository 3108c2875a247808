// The pointer tracker: press and release edges, held time, claims, and the mapping to world units.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "game/boot.hpp"
#include "input/camera.hpp"
#include "input/pointer_tracker.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

// Checks how oInput turns raw pointer samples into pressed state, release edges, held times and
// positions in GUI and world units. Each test writes samples into the null platform with
// pointer(), runs frame() and then reads the oInput arrays. A sample stays in place until it is
// overwritten, so a held pointer needs no further call. The clock moves 20 ms a frame, so held
// times come out as multiples of 0.02 s. TearDown empties the runtime while the platform member
// still exists.
class PointerTracker : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        global_reset();
        platform.install();
        platform.clock.frameDeltaUs = 20'000;
        global.guiWidth = 1000;
        global.guiHeight = 500;
        global.internalWidth = 1000;
        global.internalHeight = 500;
        runtime().create<oControl>(0);
        input = &runtime().create<oInput>(0);
        camera = &runtime().create<oCamera>(0);
    }
    void TearDown() override { runtime().reset(); }

    void pointer(int slot, bool down, double gx, double gy)
    {
        platform.input.pointers[static_cast<std::size_t>(slot)] = PointerSample{down, gx, gy, gx, gy};
    }
    void frame() { platform.run_frame(); }

    NullPlatform platform;
    oInput* input = nullptr;
    oCamera* camera = nullptr;
};

TEST_F(PointerTracker, PressAndReleaseAreOneFrameEdgesWithTheHeldTime)
{
    pointer(0, true, 100, 50);
    frame();
    EXPECT_EQ(input->touchPressed[0], 1);
    EXPECT_EQ(input->touchReleased[0], 0);
    // The first frame of a press already counts its own time.
    EXPECT_DOUBLE_EQ(input->touchPressTime[0], 0.02);
    // The camera shows three world units per GUI unit.
    EXPECT_DOUBLE_EQ(input->touchPressX[0], 300);
    EXPECT_DOUBLE_EQ(input->touchPressY[0], 150);
    EXPECT_DOUBLE_EQ(input->touchPressXGui[0], 100);
    frame();
    EXPECT_DOUBLE_EQ(input->touchPressTime[0], 0.04);
    pointer(0, false, 120, 60);
    frame();
    EXPECT_EQ(input->touchPressed[0], 0);
    EXPECT_EQ(input->touchReleased[0], 1);
    // The release frame adds no time: two frames down give 0.04 s, and the value remains readable
    // after the release.
    EXPECT_DOUBLE_EQ(input->touchPressTime[0], 0.04);
    EXPECT_DOUBLE_EQ(input->touchReleaseX[0], 360);
    EXPECT_DOUBLE_EQ(input->touchReleaseYGui[0], 60);
    frame();
    EXPECT_EQ(input->touchReleased[0], 0);
    EXPECT_DOUBLE_EQ(input->touchPressTime[0], 0.04);
}

TEST_F(PointerTracker, ClaimsLastThroughTheReleaseFrameAndANewPressClearsThem)
{
    pointer(0, true, 10, 10);
    frame();
    input->touchAction[0] = actionPan;
    input->touchCompleted[0] = 1;
    frame();
    EXPECT_EQ(input->touchAction[0], actionPan);
    pointer(0, false, 10, 10);
    frame();
    EXPECT_EQ(input->touchAction[0], actionPan);
    EXPECT_EQ(input->touchCompleted[0], 1);
    frame();
    // The action is cleared one frame after the release, while touchCompleted stays set until the
    // next press.
    EXPECT_EQ(input->touchAction[0], actionNone);
    EXPECT_EQ(input->touchCompleted[0], 1);
    pointer(0, true, 10, 10);
    frame();
    EXPECT_EQ(input->touchCompleted[0], 0);
    EXPECT_EQ(input->touchAction[0], actionNone);
}

TEST_F(PointerTracker, PositionsFollowTheCameraAndTheHover)
{
    pointer(0, true, 100, 100);
    frame();
    camera->x = 500;
    camera->y = -200;
    frame();
    // A world position is the camera's corner plus three times the GUI position: 500 + 3 * 100 =
    // 800 across and -200 + 3 * 100 = 100 down.
    EXPECT_DOUBLE_EQ(input->touchX[0], 800);
    EXPECT_DOUBLE_EQ(input->touchY[0], 100);
    // The press point keeps the world position it had at the press, although the camera has moved
    // since.
    EXPECT_DOUBLE_EQ(input->touchPressX[0], 300);
    EXPECT_DOUBLE_EQ(input->touchPressY[0], 300);
    pointer(0, false, 100, 100);
    frame();
    pointer(0, false, 40, 30);
    frame();
    EXPECT_DOUBLE_EQ(input->touchXGui[0], 40);
    // A pointer that is up still updates its position, 500 + 3 * 40 = 620, but leaves the release
    // point alone.
    EXPECT_DOUBLE_EQ(input->touchX[0], 620);
    EXPECT_DOUBLE_EQ(input->touchReleaseXGui[0], 100);
}

TEST_F(PointerTracker, FiveSlotsAreTrackedIndependently)
{
    for (int slot = 0; slot < pointerSlots; ++slot) {
        pointer(slot, slot % 2 == 0, 10.0 * slot, 0);
    }
    frame();
    for (int slot = 0; slot < pointerSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        EXPECT_EQ(input->touchPressed[i], slot % 2 == 0 ? 1 : 0) << slot;
        EXPECT_DOUBLE_EQ(input->touchXGui[i], 10.0 * slot);
    }
    pointer(4, false, 0, 0);
    frame();
    EXPECT_EQ(input->touchReleased[4], 1);
    // Slot 2 is in its second frame down and still reads 1, so touchPressed lasts as long as the
    // pointer is held.
    EXPECT_EQ(input->touchPressed[2], 1);
}

} // namespace
} // namespace vornisk
