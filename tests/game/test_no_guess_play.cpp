// The no-guess first press as the game runs it: the board made on a worker while frames go
// on, the press made on it, the card when none came in time, the cancels that end a waiting
// press, the hint, and whole boards played by the solver alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solver_play.hpp"
#include "input/board_hint.hpp"
#include "minefield/board_fixture.hpp"
#include "support/gated_generator.hpp"
#include "minefield/board_generation.hpp"
#include "minefield/grid_label.hpp"
#include "persist/board_import.hpp"
#include "render/board_help.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_no_guess_card.hpp"

namespace vornisk {
namespace {

using test::BoardGame;
using test::GatedGenerator;
using test::GeneratorGuard;

// A 7 x 10 board with its ten mines in the two top rows and beside them: the press at (3, 6)
// opens the region below.
std::vector<std::uint8_t> top_rows_board()
{
    std::vector<std::uint8_t> mines(70, 0);
    for (int i = 0; i < 10; ++i) {
        mines[static_cast<std::size_t>(i)] = 1;
    }
    return mines;
}

// A game with "No Guessing" on whose first press at (3, 6) waits at the gate for the top rows'
// board. Its end cancels the press first: the worker must be gone before its generator is.
struct WaitingPress {
    BoardGame game;
    GatedGenerator gated{top_rows_board()};
    GeneratorGuard guard{gated.generator(), noGuessDeadlineS};
    WaitingPress()
    {
        global.noGuess = 1;
        scr_execute_clear(game.g(), 3, 6, -1);
    }
    ~WaitingPress()
    {
        if (oGridControl* g = board.get()) {
            scr_no_guess_cancel(*g);
        }
    }
    Ref<oGridControl> board{&game.g()};
};

TEST(NoGuessPlay, TheFirstPressWaitsForItsBoardWhileFramesRunThenOpensAsAnOrdinaryFirstPress)
{
    WaitingPress waiting;
    BoardGame& game = waiting.game;
    GatedGenerator& gated = waiting.gated;
    oGridControl& g = game.g();
    EXPECT_EQ(g.noGuessPending, 1);
    EXPECT_EQ(g.firstPress, 1);
    // Frames go on; nothing else acts on the board meanwhile.
    const double before = g.gameTime;
    game.frames(20);
    EXPECT_GT(g.gameTime, before);
    gated.wait_started();
    scr_execute_clear(g, 0, 0, -1);
    scr_execute_flag(g, 1, 1, -1);
    EXPECT_EQ(game.cleared(), 0);
    EXPECT_EQ(game.flags(), 0);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_GT(g.generationTime, ringDelaySeconds) << "20 frames: the ring shows";
    EXPECT_NEAR(g.generation.progress(), 0.4, 1e-9);

    gated.open();
    g.generation.wait();
    game.frames(1);
    EXPECT_EQ(g.noGuessPending, 0);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.noGuessBoard, 1);
    EXPECT_EQ(g.mineGrid.values(), top_rows_board());
    EXPECT_EQ(g.gridMines, 10);
    EXPECT_TRUE(game.uncovered(3, 6));
    // The region opens as from any first press: all 60 safe cells here.
    game.frames_until([&] { return g.won != 0; }, 600);
    EXPECT_EQ(g.lost, 0);
}

TEST(NoGuessPlay, WithTheSettingOffTheDesignsPlacementRunsAtOnce)
{
    BoardGame game;
    oGridControl& g = game.g();
    GatedGenerator gated(top_rows_board());
    GeneratorGuard guard(gated.generator(), noGuessDeadlineS);
    scr_execute_clear(g, 3, 6, -1);
    EXPECT_EQ(g.noGuessPending, 0);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.noGuessBoard, 0);
    EXPECT_FALSE(gated.has_started());
}

TEST(NoGuessPlay, WhatEndsTheBoardCancelsItsGenerationAndJoinsTheWorker)
{
    struct Case {
        const char* name;
        void (*end)(BoardGame&);
    };
    const Case cases[] = {
        {"a new game", [](BoardGame& game) { scr_game_play(game.g(), true, false); }},
        {"the main menu", [](BoardGame& game) { scr_game_to_main_menu(game.g(), true); }},
        {"the application's end", [](BoardGame& game) { runtime().quit(); game.frames(1); }},
        {"an import", [](BoardGame& game) { ASSERT_TRUE(scr_game_import(game.g(), "..Mn...")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingPress waiting;
        BoardGame& game = waiting.game;
        oGridControl& g = game.g();
        game.frames(3);
        ASSERT_TRUE(g.generation.running());
        const Ref<oGridControl> board(&g);
        c.end(game);
        // Returned only once the worker was done: it saw the cancel and is gone. (At the
        // application's end the board itself is gone too.)
        EXPECT_TRUE(waiting.gated.sawCancel.load());
        if (const oGridControl* left = board.get()) {
            EXPECT_FALSE(left->generation.running());
            EXPECT_EQ(left->noGuessPending, 0);
            EXPECT_EQ(left->noGuessBoard, 0);
        }
        EXPECT_FALSE(game.scenario->files().exists("game.json")) << "no game had begun";
    }
}

TEST(NoGuessPlay, NoBoardInTimeBringsTheCardWhoseOrdinaryBoardIsMarkedAsOrdinary)
{
    // The engine itself, given no time at all on a board it cannot finish at once.
    BoardGame game(200, 200, 9999);
    oGridControl& g = game.g();
    global.noGuess = 1;
    GeneratorGuard guard(scr_no_guess_default_generator(), 0);
    scr_execute_clear(g, 100, 100, -1);
    g.generation.wait();
    game.frames(2);
    EXPECT_EQ(g.generationFailed, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(game.mines(), 0) << "no board that is not certified is put in place";
    oMenuNoGuessCard& card = game.scenario->find<oMenuNoGuessCard>();

    // "ORDINARY BOARD": the design's placement for the same press, an ordinary record board.
    card.menu.get()->selected = card.ordinaryButton;
    card.end_step();
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.noGuessPending, 0);
    EXPECT_EQ(g.noGuessBoard, 0);
    EXPECT_EQ(game.mines(), 9999);
    EXPECT_TRUE(game.uncovered(100, 100));
    EXPECT_EQ(scr_board_record_key(g), "200x200 9999*");
    game.frames(2);
    EXPECT_EQ(runtime().find<oMenuNoGuessCard>(), nullptr) << "the card goes with its press";
}

TEST(NoGuessPlay, TheCardTriesAgain)
{
    BoardGame game;
    oGridControl& g = game.g();
    global.noGuess = 1;
    {
        GeneratorGuard failing(test::failing_generator(), 10);
        scr_execute_clear(g, 3, 6, -1);
        g.generation.wait();
        game.frames(2);
    }
    ASSERT_EQ(g.generationFailed, 1);
    GatedGenerator gated(top_rows_board());
    GeneratorGuard guard(gated.generator(), noGuessDeadlineS);
    oMenuNoGuessCard& card = game.scenario->find<oMenuNoGuessCard>();
    card.menu.get()->selected = card.retryButton;
    card.end_step();
    EXPECT_EQ(g.generationFailed, 0);
    EXPECT_EQ(g.noGuessPending, 1);
    gated.wait_started();
    gated.open();
    g.generation.wait();
    game.frames(1);
    EXPECT_EQ(g.noGuessBoard, 1);
    EXPECT_TRUE(game.uncovered(3, 6));
}

TEST(NoGuessPlay, EscapeOnTheCardDropsThePressAndTheBoardWaitsForANewOne)
{
    BoardGame second;
    global.noGuess = 1;
    oGridControl& g2 = second.g();
    GeneratorGuard failing(test::failing_generator(), 10);
    scr_execute_clear(g2, 3, 6, -1);
    g2.generation.wait();
    second.frames(2);
    ASSERT_EQ(g2.generationFailed, 1);
    second.scenario->press_key(keyEscape);
    second.frames(2);
    EXPECT_EQ(g2.noGuessPending, 0);
    EXPECT_EQ(g2.firstPress, 1);
    EXPECT_EQ(runtime().find<oMenuNoGuessCard>(), nullptr);
    scr_execute_clear(g2, 3, 6, -1);
    EXPECT_EQ(g2.noGuessPending, 1) << "the next press starts again";
}

// ---- the hint ---------------------------------------------------------------------------

TEST(NoGuessPlay, TheHintMarksACertainlySafeCellSpendsTheRecordAndTheMarkIsSaved)
{
    BoardGame game(9, 9, 10);
    oGridControl& g = game.g();
    scr_execute_clear(g, 4, 4, -1);
    game.frames(120);
    ASSERT_EQ(g.lost, 0);
    ASSERT_GT(g.leftToClear, 0);
    game.scenario->press_key(keyH);
    game.frames(1);
    // This seed's opening leaves certain cells.
    ASSERT_EQ(g.hintMessage, hintNone);
    ASSERT_GE(g.hintX, 0);
    EXPECT_EQ(g.mineGrid.get(g.hintX, g.hintY), 0);
    EXPECT_EQ(g.clearedGrid.get(g.hintX, g.hintY), 0);
    EXPECT_EQ(g.hintUsed, 1);
    EXPECT_GT(g.hintTimer, 0);
    scr_save_game();
    EXPECT_EQ(nlohmann::json::parse(*game.scenario->files().read("game.json"))["grid"]["hint_used"], true);
    // The mark goes after its moment.
    game.frames(static_cast<int>(hintShownSeconds * 60) + 2);
    EXPECT_EQ(g.hintX, -1);
}

TEST(NoGuessPlay, TheHintSaysWhyItMarksNothing)
{
    struct Case {
        const char* name;
        const char* board;  // imported; nullptr: the board before its first press
        int message;
    };
    const Case cases[] = {
        {"before the first press", nullptr, hintFirstPress},
        // Two covered cells, one mine between them, no number: a guess.
        {"a board that needs a guess", ".Mn  ", hintNoSafeCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game;
        oGridControl& g = game.g();
        if (c.board != nullptr) {
            ASSERT_TRUE(scr_game_import(g, c.board));
        }
        scr_board_hint(g);
        EXPECT_EQ(g.hintMessage, c.message);
        EXPECT_GT(g.hintMessageTimer, 0);
        EXPECT_STRNE(scr_hint_message_text(c.message), "");
        EXPECT_EQ(g.hintX, -1);
        EXPECT_EQ(g.hintUsed, 0) << "nothing was shown: the record is still to be had";
    }
}

// ---- whole boards by the solver ------------------------------------------------------------

TEST(NoGuessPlay, A200By200NoGuessBoardIsWonByPressingOnlyCellsTheSolverProvesSafe)
{
    // 8,000 mines (20 %); the instant fill, so that every press opens its region at once.
    BoardGame game(200, 200, 8000, 11);
    oGridControl& g = game.g();
    global.noGuess = 1;
    global.clearAnimation = 0;
    const long presses = scr_solve_steps(g, 1'000'000, [&] { game.frames(1); });
    EXPECT_EQ(g.noGuessBoard, 1);
    EXPECT_GT(presses, 1);
    EXPECT_EQ(g.lost, 0);
    EXPECT_EQ(g.leftToClear, 0);
    game.frames(1);
    EXPECT_EQ(g.won, 1);
}

} // namespace
} // namespace vornisk
