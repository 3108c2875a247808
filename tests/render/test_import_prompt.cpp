// F12 on the board: the "Grid to import" prompt holds the game and its answer is imported.
#include <gtest/gtest.h>

#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk::test {
namespace {

NullInput& null_input()
{
    return static_cast<NullInput&>(*platform().input);
}

TEST(ImportPrompt, F12AsksForABoardAndTheAnswerReplacesIt)
{
    BoardGame game(7, 10, 10);
    null_input().tap_key(keyF12);
    game.frames(1);
    ASSERT_TRUE(null_input().promptLine.is_open());
    EXPECT_EQ(null_input().promptLine.title(), "Grid to import");
    EXPECT_EQ(null_input().promptLine.line(), "");

    // The game is held: no frame runs while the prompt is open.
    const std::int64_t frame = runtime().frame();
    const double time = game.g().gameTime;
    game.frames(10);
    EXPECT_EQ(runtime().frame(), frame);
    EXPECT_EQ(game.g().gameTime, time);

    null_input().promptLine.type("M  n   n  F");
    null_input().promptLine.accept();
    game.frames(1);
    EXPECT_EQ(game.g().gridWidth, 3);
    EXPECT_EQ(game.g().gridHeight, 3);
    EXPECT_EQ(game.mines(), 2);
    EXPECT_EQ(null_input().promptsOpened, 1);
}

TEST(ImportPrompt, EscapeLeavesTheBoardAsItWas)
{
    BoardGame game(7, 10, 10);
    game.frames(1);
    // Before any game and without the board shown, F12 still asks.
    game.g().enabled = 0;
    null_input().tap_key(keyF12);
    game.frames(1);
    ASSERT_TRUE(null_input().promptLine.is_open());
    null_input().promptLine.type("MMn");
    null_input().promptLine.cancel();
    LogCapture log;
    game.frames(1);
    EXPECT_FALSE(null_input().promptLine.is_open());
    EXPECT_EQ(game.g().gridWidth, 7);
    EXPECT_EQ(game.g().gridHeight, 10);
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace vornisk::test
