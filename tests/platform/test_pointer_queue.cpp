// The pointer queue: one change of a slot's held state per frame, in the order of the events.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/pointer_queue.hpp"

namespace vornisk {
namespace {

// The held state of slot 0 in each of `frames` frames, as a string of 1 and 0.
std::string shown(PointerQueue& queue, int frames)
{
    std::string states;
    for (int i = 0; i < frames; ++i) {
        PointerQueue::State state;
        queue.advance(0, state);
        states += state.down ? '1' : '0';
    }
    return states;
}

TEST(PointerQueue, ChangesOfOneFrameGapAreShownOneAFrameWhereTheyHappened)
{
    PointerQueue queue;
    queue.press(0, 10, 20);
    queue.move(0, 30, 40);
    queue.release(0, 50, 60);
    queue.move(0, 70, 80);
    PointerQueue::State state;
    ASSERT_TRUE(queue.advance(0, state));
    EXPECT_TRUE(state.down);
    EXPECT_EQ(state.x, 10);
    ASSERT_TRUE(queue.advance(0, state));
    EXPECT_FALSE(state.down);
    EXPECT_EQ(state.x, 50) << "released where the release happened";
    ASSERT_TRUE(queue.advance(0, state));
    EXPECT_EQ(state.x, 70) << "then the newest position";
    EXPECT_FALSE(queue.advance(0, state)) << "nothing new";
    EXPECT_FALSE(queue.busy(0));
}

TEST(PointerQueue, RepeatsChangeNothingAndAFullQueueKeepsThePairs)
{
    PointerQueue queue;
    queue.release(0, 0, 0);  // already up
    queue.press(0, 0, 0);
    queue.press(0, 1, 1);  // already held
    queue.release(0, 0, 0);
    EXPECT_EQ(shown(queue, 3), "100");

    // Twenty clicks between two frames: the first eight are shown in turn, and the slot ends up.
    for (int i = 0; i < 20; ++i) {
        queue.press(0, i, 0);
        queue.release(0, i, 0);
    }
    EXPECT_EQ(shown(queue, 18), "101010101010101000");

    // A state set from outside drops what waited.
    queue.press(0, 0, 0);
    queue.release(0, 0, 0);
    queue.set(0, true, 5, 5);
    EXPECT_EQ(shown(queue, 2), "11");
    EXPECT_TRUE(queue.busy(0));
}

} // namespace
} // namespace vornisk
