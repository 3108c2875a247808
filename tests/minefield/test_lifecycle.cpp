// The game lifecycle: timers, win and loss, records, autosave points and the entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "input/board_actions.hpp"
#include "input/camera.hpp"
#include "minefield/board_fixture.hpp"
#include "platform/null/null_platform.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_game_end.hpp"
#include "support/disk_support.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// Null until the end card has been made, which the tests use to tell whether it has come yet.
oMenuGameEnd* card()
{
    return runtime().find<oMenuGameEnd>();
}

// A 10 x 7 game with 10 mines, won 1234 frames of 0.01 s after its first press.
struct WinPlan {
    static constexpr int framesToWin = 1234;
    // Keeps a reference, so the game must outlive the plan. The step is set here because 1234
    // frames make 12.34 s only at 0.01 s each.
    explicit WinPlan(BoardGame& played) : game(played) { game.set_dt(0.01); }
    // The first press starts the timer, 1233 frames pass, and the last cells open between frames.
    // The one frame after that notices the win and still counts: 1233 + 1 = 1234.
    void play_to_last_cell()
    {
        scr_execute_clear(game.g(), 5, 3, 0);
        game.frames(framesToWin - 1);
        game.clear_all_safe_cells();
        game.frames(1);
    }
    BoardGame& game;
};

// Plays the very game the cases play instead of writing 12.34: the timer is a sum of 1234 rounded
// steps, and the cases compare times exactly, above all the one with an equal record.
double baseline_win_time()
{
    BoardGame game(10, 7, 10, 4);
    WinPlan plan(game);
    plan.play_to_last_cell();
    return game.g().gameplayTime;
}

TEST(Win, RecordIsKeyedSmallerSideFirstAndOnlyABetterTimeReplacesIt)
{
    const double t = baseline_win_time();
    ASSERT_NEAR(t, 12.34, 1e-6);
    struct Case {
        const char* name;
        std::optional<double> prior;
        int showTimer, showTimerMenu;
        double stored;
        int newRecord;
        int announced;
    };
    // With t = 12.34 a record of 13.34 gives way, one of 11.34 stays, and an equal one stays
    // without being announced. A new record is stored whatever the timer settings, but the card
    // announces it only if at least one of the two timers is shown.
    const Case cases[] = {
        {"no record yet", std::nullopt, 1, 1, t, 1, 1},
        {"equal time", t, 1, 1, t, 0, 0},
        {"slower record is replaced", t + 1, 1, 1, t, 1, 1},
        {"faster record stays", t - 1, 1, 1, t - 1, 0, 0},
        {"timers hidden: stored, not announced", std::nullopt, 0, 0, t, 1, 0},
        {"record shown in the menu only", std::nullopt, 0, 1, t, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame game(10, 7, 10, 4);
        global.showTimer = c.showTimer;
        global.showTimerMenu = c.showTimerMenu;
        if (c.prior) {
            // The board is 10 wide and 7 high, yet the key starts with 7. A win stored under
            // "10x7" would leave two entries here.
            global.highScores["7x10 10*"] = *c.prior;
        }
        WinPlan plan(game);
        plan.play_to_last_cell();
        EXPECT_EQ(game.g().won, 1);
        game.frames_until([] { return card() != nullptr; });
        // Checked before the lookup below, which would itself add the key if it were missing.
        EXPECT_EQ(global.highScores.size(), 1u);
        EXPECT_EQ(global.highScores["7x10 10*"], c.stored);
        // The settings are saved just when the record changes, also when the timers are hidden and
        // the card says nothing.
        EXPECT_EQ(save_calls().saveSettings, c.newRecord);
        const oMenuGameEnd* endCard = card();
        ASSERT_NE(endCard, nullptr);
        EXPECT_EQ(endCard->newHighscore, c.announced);
        EXPECT_EQ(endCard->lost, 0);
        if (c.announced) {
            EXPECT_EQ(endCard->newHighscoreValue, t);
        }
    }
}

TEST(Win, CardComesHalfASecondLaterAndTheEndWaveRunsEightSeconds)
{
    BoardGame game(10, 7, 10, 4);
    // The content does not matter here; the file is there so that its deletion at the end of the
    // game can be seen.
    game.scenario->files().replace("game.json", "{}");
    global.saveExists = 1;
    WinPlan plan(game);
    plan.play_to_last_cell();
    oGridControl& g = game.g();
    ASSERT_EQ(g.won, 1);
    EXPECT_EQ(g.locked, 2);
    EXPECT_EQ(g.finalActive, 1);
    EXPECT_EQ(g.finalLost, 0);
    // 48 frames are 0.48 s after the win and 51 are 0.51 s, so the card has to come between the
    // two, around half a second.
    game.frames(48);
    EXPECT_EQ(card(), nullptr);
    game.frames(3);
    const oMenuGameEnd* endCard = card();
    ASSERT_NE(endCard, nullptr);
    EXPECT_EQ(endCard->depth(), 100);
    // Once the card is out both fields stand at 2, even after a win. What tells the outcome is
    // finalLost and the card's own lost field.
    EXPECT_EQ(g.won, 2);
    EXPECT_EQ(g.lost, 2);
    EXPECT_FALSE(game.scenario->files().exists("game.json"));
    EXPECT_EQ(global.saveExists, 0);
    // The game is over: the timer stands.
    const double time = g.gameplayTime;
    const int frames = game.frames_until([&] { return g.finalActive == 0; });
    EXPECT_EQ(g.gameplayTime, time);
    // The 48 + 3 frames above and the winning frame itself make the 52, so about 748 more frames
    // are expected before the wave ends.
    EXPECT_NEAR((frames + 52) * 0.01, 8.0, 0.03);
}

TEST(Win, LastSafeCellOpenedByTheWaveWinsInThatFrameAndTheTimerCountsIt)
{
    BoardGame game(7, 10, 0);
    oGridControl& g = game.g();
    // Without mines the whole board is one opening, and the wave alone finishes the game with no
    // further press.
    scr_execute_clear(g, 0, 0, 0);
    const int frames = game.frames_until([&] { return g.leftToClear == 0; });
    EXPECT_EQ(g.won, 1);
    // The press happens outside a frame, so each frame run since then counts in full, including
    // the one that opened the last cell.
    EXPECT_NEAR(g.gameplayTime, frames * game.dt, 1e-9);
}

TEST(Loss, CardInTheFrameOfTheMineAndAThreeSecondEndWave)
{
    BoardGame game(12, 12, 30);
    game.scenario->files().replace("game.json", "{}");
    global.saveExists = 1;
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    game.frames(10);
    // Both loops stop as soon as a mine has gone off, so exactly one is pressed.
    for (int x = 0; x < 12 && g.lost == 0; ++x) {
        for (int y = 0; y < 12 && g.lost == 0; ++y) {
            if (game.mine(x, y)) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    ASSERT_EQ(g.lost, 1);
    // A loss has no half-second wait: one frame is enough for the card, the lock and the deletion
    // of the save.
    game.frames(1);
    const oMenuGameEnd* endCard = card();
    ASSERT_NE(endCard, nullptr);
    EXPECT_EQ(endCard->lost, 1);
    EXPECT_EQ(endCard->newHighscore, 0);
    EXPECT_EQ(g.lost, 2);
    EXPECT_EQ(g.locked, 2);
    EXPECT_EQ(g.finalActive, 1);
    EXPECT_EQ(g.finalLost, 1);
    EXPECT_FALSE(game.scenario->files().exists("game.json"));
    EXPECT_TRUE(global.highScores.empty());
    const int frames = game.frames_until([&] { return g.finalActive == 0; });
    // The extra 1 is the frame that brought the card, in which the wave already ran.
    EXPECT_NEAR((frames + 1) * game.dt, 3.0, 2 * game.dt);
}

TEST(Timer, RunsOnlyWhileAGameIsPlayed)
{
    BoardGame game(12, 12, 20);
    oGridControl& g = game.g();
    game.frames(30);
    EXPECT_EQ(g.gameplayTime, 0);
    scr_execute_clear(g, 6, 6, 0);
    game.frames(60);
    EXPECT_NEAR(g.gameplayTime, 60 * game.dt, 1e-9);
    // The call returns the lock value the board had and sets it to 0 while the settings are open.
    // It must be handed back on return, or the board would not be playable again.
    const int kept = scr_game_open_settings(g);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(g.locked, 0);
    game.frames(60);
    EXPECT_NEAR(g.gameplayTime, 60 * game.dt, 1e-9);
    scr_game_back_from_settings(g, true, kept);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.updateDrawing, 1);
    game.frames(30);
    // 60 frames before the settings and 30 after them; the 60 in between are not counted.
    EXPECT_NEAR(g.gameplayTime, 90 * game.dt, 1e-9);
}

TEST(Timer, TimerAndCounterRollBackWhileTheRippleOfARetryRuns)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    game.frames(30);
    // Moves the counter away from the number of mines, so that there is a distance to roll back.
    // The assertion below checks that it did.
    scr_execute_flag(g, 0, 0, 0);
    for (int x = 0; x < 12 && g.lost == 0; ++x) {
        for (int y = 0; y < 12 && g.lost == 0; ++y) {
            // The flag may stand on a mine, so flagged mines are passed over in the search for one
            // to press.
            if (game.mine(x, y) && !game.uncovered(x, y) && g.flagGrid.get(x, y) == 0) {
                scr_execute_clear(g, x, y, 0);
            }
        }
    }
    game.frames(1);
    const double time = g.gameplayTime;
    const double counter = g.minesLeft;
    ASSERT_GT(time, 0.4);
    ASSERT_NE(counter, g.gridMines);
    scr_game_retry(g);
    game.frames(6);
    ASSERT_EQ(g.firstPress, 0) << "the ripple still runs";
    // Each frame keeps a tenth to the power of its time; the timer also still counts, as the
    // board is playable again.
    const double kept = std::pow(0.1, game.dt);
    double expected = time;
    for (int i = 0; i < 6; ++i) {
        // The old time shrinks first and the frame is added after that; the other way round, the
        // new frame would shrink too and the sum would differ.
        expected = expected * kept + game.dt;
    }
    EXPECT_NEAR(g.gameplayTime, expected, 1e-6);
    // Nothing is added to the counter, so six equal shrinkings of its distance from the number of
    // mines give the result directly.
    EXPECT_NEAR(g.minesLeft, g.gridMines + (counter - g.gridMines) * std::pow(kept, 6), 1e-6);
}

TEST(ReadyState, FlagLowersTheCounterWhichEasesBackUntilTheFirstUncoverCountsIt)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    scr_execute_flag(g, 0, 0, 0);
    EXPECT_EQ(g.minesLeft, 9);
    game.frames(60);
    // Nine tenths of the distance go in a second.
    EXPECT_NEAR(g.minesLeft, 9.9, 0.01);
    // The first uncover counts the flags anew, 10 - 1 = 9, and so drops whatever the easing had
    // given back.
    scr_execute_clear(g, 3, 5, 0);
    EXPECT_EQ(g.minesLeft, 9);
}

// Counts the saves made while the given time runs. The number of frames is cut to a whole one, so
// the callers add half a frame where rounding could matter: 10.55 s at 0.1 s gives 105 frames.
int saves_over(BoardGame& game, double seconds)
{
    const int before = save_calls().saveGame;
    game.frames(static_cast<int>(seconds / game.dt));
    return save_calls().saveGame - before;
}

TEST(Autosave, EveryTenSecondsOfAGameInProgressAndNeverOtherwise)
{
    {
        SCOPED_TRACE("in progress, then under the settings screen");
        BoardGame game(12, 12, 20);
        game.set_dt(0.1);
        scr_execute_clear(game.g(), 6, 6, 0);
        // 10.5 s pass and hold one save. The next 10 s, under the settings screen, bring the game
        // to 20.5 s and hold the second one, so saving goes on while the timer stands.
        EXPECT_EQ(saves_over(game, 10.55), 1);
        scr_game_open_settings(game.g());
        EXPECT_EQ(saves_over(game, 10.05), 1);
    }
    {
        SCOPED_TRACE("ready");
        BoardGame game(12, 12, 20);
        game.set_dt(0.1);
        EXPECT_EQ(saves_over(game, 25), 0);
        // The save timer ran on: the first uncover saves in its frame.
        scr_execute_clear(game.g(), 6, 6, 0);
        EXPECT_EQ(saves_over(game, 0.1), 1);
    }
    {
        SCOPED_TRACE("finished, then restarting");
        // 144 cells less 140 mines leave four safe ones, so the game is soon finished.
        BoardGame game(12, 12, 140);
        game.set_dt(0.1);
        scr_execute_clear(game.g(), 6, 6, 0);
        game.clear_all_safe_cells();
        EXPECT_EQ(saves_over(game, 25), 0);
        EXPECT_EQ(game.g().won, 2);
        scr_game_retry(game.g());
        EXPECT_EQ(saves_over(game, 25), 0);
    }
    {
        SCOPED_TRACE("leaving");
        BoardGame game(12, 12, 20);
        game.set_dt(0.1);
        scr_execute_clear(game.g(), 6, 6, 0);
        // Five seconds on the save timer, so a save would fall due within the 25 s below if the
        // board were still enabled.
        game.frames(50);
        scr_game_to_main_menu(game.g(), false);
        EXPECT_EQ(saves_over(game, 25), 0);
        EXPECT_EQ(game.g().enabled, 0);
    }
}

TEST(Autosave, PhonePauseSavesAGameInProgressAndForcesRedrawsAndWindowChecks)
{
    BoardGame game(12, 12, 20, 1, OsKind::android);
    auto* display = dynamic_cast<NullDisplay*>(platform().display);
    ASSERT_NE(display, nullptr);
    display->isPaused = true;
    // The board is ready but no cell has been pressed, so there is no game to save.
    game.frames(1);
    EXPECT_EQ(save_calls().saveGame, 0);
    scr_execute_clear(game.g(), 6, 6, 0);
    oCamera* camera = runtime().find<oCamera>();
    ASSERT_NE(camera, nullptr);
    // Set to 0 because the first pause may have raised it already; the 5 below then comes from the
    // second one.
    camera->forceCheck = 0;
    display->isPaused = true;
    game.frames(1);
    EXPECT_EQ(save_calls().saveGame, 1);
    EXPECT_EQ(camera->forceCheck, 5);
    // Three forced redraws, the first counted down in the same frame.
    EXPECT_EQ(game.g().redrawFrames, 2);
}

// A web page may be closed while hidden, with no frame after: its pause saves as a phone's
// does, while a desktop window's pause (there is none) saves nothing.
TEST(Autosave, ADesktopPauseSavesOnlyWhereThePauseMayEndTheRun)
{
    for (const bool mayEnd : {false, true}) {
        SCOPED_TRACE(mayEnd ? "the pause may end the run" : "a plain desktop");
        BoardGame game(12, 12, 20);
        auto* display = dynamic_cast<NullDisplay*>(platform().display);
        ASSERT_NE(display, nullptr);
        display->pauseMayEndRun = mayEnd;
        scr_execute_clear(game.g(), 6, 6, 0);
        game.frames(1);
        // Taken after a frame of play, so that only saves made in the paused frame are counted.
        const int before = save_calls().saveGame;
        display->isPaused = true;
        game.frames(1);
        EXPECT_EQ(save_calls().saveGame - before, mayEnd ? 1 : 0);
    }
}

TEST(Autosave, APhonePauseSaveIsOnDiskBeforeTheFrameGoesOn)
{
    BoardGame game(12, 12, 20, 1, OsKind::android);
    scr_execute_clear(game.g(), 6, 6, 0);
    test::TempDir dir("pause-save");
    // The writer thread is held: only a save written in the frame itself can be on disk.
    test::HeldSyncs held;
    DiskFiles files(dir.path.string());
    files.set_system_calls(&held);
    const test::InstalledFiles installed(files);
    auto* display = dynamic_cast<NullDisplay*>(platform().display);
    ASSERT_NE(display, nullptr);
    display->isPaused = true;
    game.frames(1);
    // "(none)" stands for a file that is not there.
    EXPECT_NE(dir.bytes("game.json"), "(none)");
    // Lets the writer go on before the files object ends at the close of the test.
    held.let_through();
}

TEST(Autosave, ApplicationEndSavesOnlyAGameInProgress)
{
    for (const bool pressed : {true, false}) {
        BoardGame game(12, 12, 20);
        if (pressed) {
            scr_execute_clear(game.g(), 6, 6, 0);
        }
        // The end of the application is handled in the frame that follows the request.
        runtime().quit();
        game.frames(1);
        EXPECT_EQ(save_calls().saveGame, pressed ? 1 : 0);
    }
}

TEST(Autosave, ApplicationEndLeavesAGameBehindTheMainMenuAlone)
{
    // A game read at start-up waits, disabled, until the main menu resumes it: quitting from
    // there must not write the unresumed board back over the file.
    BoardGame game(12, 12, 20);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    // The game counts as in progress, so it is the disabled board alone that keeps the save from
    // being written.
    ASSERT_TRUE(game_in_progress(g));
    g.enabled = 0;
    runtime().quit();
    game.frames(1);
    EXPECT_EQ(save_calls().saveGame, 0);
}

TEST(Retry, FirstTapStartsANewGameWhetherOrNotTheRippleHasEnded)
{
    for (const bool waitForRipple : {false, true}) {
        SCOPED_TRACE(waitForRipple ? "after the ripple" : "during the ripple");
        BoardGame game(12, 12, 30);
        oGridControl& g = game.g();
        scr_execute_clear(g, 6, 6, 0);
        for (int x = 0; x < 12 && g.lost == 0; ++x) {
            for (int y = 0; y < 12 && g.lost == 0; ++y) {
                if (game.mine(x, y)) {
                    scr_execute_clear(g, x, y, 0);
                }
            }
        }
        game.frames(5);
        scr_game_retry(g);
        // Right after the retry the board is unlocked but still resetting. firstPress stays 0
        // until the ripple has run out, so a press during the ripple cannot rely on it to start
        // the new game.
        EXPECT_EQ(g.resetting, 1);
        EXPECT_EQ(g.locked, 1);
        if (waitForRipple) {
            game.frames_until([&] { return g.resetEaseList.empty(); });
            EXPECT_EQ(g.firstPress, 1);
            EXPECT_EQ(g.resetting, 1);
        } else {
            game.frames(3);
            EXPECT_EQ(g.firstPress, 0);
        }
        scr_execute_clear(g, 2, 2, 0);
        EXPECT_EQ(g.resetting, 0);
        EXPECT_EQ(g.lost, 0);
        EXPECT_EQ(g.firstPress, 0);
        EXPECT_EQ(game.mines(), 30);
        // The pressed cell must be free of mines, also when the press cuts the ripple short.
        EXPECT_FALSE(game.mine(2, 2));
        // The press drops what is left of the ripple, which would otherwise go on over the new
        // game.
        EXPECT_TRUE(g.resetEaseList.empty());
    }
}

TEST(Retry, PendingClearsOfTheLostGameNeverOpenTheNextBoard)
{
    BoardGame game(20, 20, 40, 11);
    oGridControl& g = game.g();
    scr_execute_clear(g, 10, 10, 0);
    // Once the wave has reached a number, chord it over wrong flags while the wave spreads on.
    const auto try_chord = [&] {
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                const int n = g.nearGrid.get(x, y);
                if (!game.uncovered(x, y) || n == 0) {
                    continue;
                }
                std::vector<CellEntry> wrong;
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, 19); ++i) {
                    for (int j = std::max(y - 1, 0); j <= std::min(y + 1, 19); ++j) {
                        if (!game.uncovered(i, j) && !game.mine(i, j)) {
                            wrong.push_back({i, j});
                        }
                    }
                }
                if (static_cast<int>(wrong.size()) < n) {
                    continue;
                }
                for (int k = 0; k < n; ++k) {
                    scr_flag_cell(g, wrong[static_cast<std::size_t>(k)].x, wrong[static_cast<std::size_t>(k)].y);
                }
                scr_clear_near(g, x, y);
                return true;
            }
        }
        return false;
    };
    bool chorded = false;
    // One attempt per frame, because the loss must come while cells are still queued. The loop
    // gives up when the queue is empty or after 60 frames.
    for (int frame = 0; frame < 60 && !chorded && !g.toBeCleared.empty(); ++frame) {
        game.frames(1);
        chorded = try_chord();
    }
    ASSERT_TRUE(chorded);
    ASSERT_EQ(g.lost, 1);
    ASSERT_FALSE(g.toBeCleared.empty()) << "the wave should still be spreading";
    game.frames(2);
    scr_game_retry(g);
    // The retry itself empties the queue; entries left in it would come due on the new board.
    EXPECT_TRUE(g.toBeCleared.empty());
    game.frames_until([&] { return g.resetEaseList.empty(); });
    // More time after the ripple, in which any clear that had survived would open a cell and show
    // in the count below.
    game.frames(30);
    EXPECT_EQ(g.resetting, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(game.cleared(), 0);

    scr_execute_clear(g, 3, 3, 0);
    game.frames_until([&] { return g.toBeCleared.empty(); });
    EXPECT_EQ(g.lost, 0);
    EXPECT_EQ(game.mines(), 40);
    int safeCovered = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            EXPECT_FALSE(game.mine(x, y) && game.uncovered(x, y));
            safeCovered += !game.mine(x, y) && !game.uncovered(x, y) ? 1 : 0;
        }
    }
    // Counted from the grids: a cell opened by the old wave or counted twice would put leftToClear
    // out of step, and the game could then not be won, or be won too early.
    EXPECT_EQ(g.leftToClear, safeCovered);
    EXPECT_GT(g.leftToClear, 0);
    // And it can be won.
    game.clear_all_safe_cells();
    game.frames(1);
    EXPECT_EQ(g.won, 1);
}

TEST(Play, RebootStartsANewGameAndCentresTheCamera)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    game.frames(5);
    scr_game_to_main_menu(g, false);
    game.frames(10);
    oCamera& camera = *runtime().find<oCamera>();
    // Far from the centre, so the camera cannot be in the right place below by chance.
    camera.x = 12345;
    scr_game_play(g, true, false);
    EXPECT_EQ(g.enabled, 1);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(g.resetting, 0);
    EXPECT_EQ(g.hideOnReset, 0);
    // Both counts are zero: the new game has no mines until its first press lays them.
    EXPECT_EQ(game.cleared() + game.mines(), 0);
    // The camera's position is its upper left corner, so half of its own size is taken off the
    // middle of the field.
    EXPECT_EQ(camera.x, g.fieldWidth / 2 - camera.width / 2);
    EXPECT_EQ(camera.y, g.fieldHeight / 2 - camera.height / 2);
    EXPECT_EQ(g.redrawFrames, 2);
    game.frames(2);
    // Each frame takes one off the two forced redraws.
    EXPECT_EQ(g.redrawFrames, 0);
}

TEST(Play, WithoutRebootTheBoardIsPlayedUnchanged)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    const int opened = game.cleared();
    // A changed size in the settings must not reach a game that goes on; it would take a reboot to
    // apply it.
    global.gridWidth = 20;
    scr_game_play(g, false, false);
    EXPECT_EQ(g.gridWidth, 12);
    EXPECT_EQ(game.cleared(), opened);
    EXPECT_EQ(g.firstPress, 0);
    EXPECT_EQ(g.enabled, 1);
}

TEST(ToMainMenu, FromTheSettingsScreenDeletesTheSavedGame)
{
    // With true the saved game goes, both the file and the mark that it exists; with false both
    // stay for a later resume. The board is set to hide in either case.
    for (const bool fromSettings : {true, false}) {
        BoardGame game(12, 12, 30);
        game.scenario->files().replace("game.json", "{}");
        global.saveExists = 1;
        scr_execute_clear(game.g(), 6, 6, 0);
        scr_game_to_main_menu(game.g(), fromSettings);
        EXPECT_EQ(game.scenario->files().exists("game.json"), !fromSettings);
        EXPECT_EQ(global.saveExists, fromSettings ? 0 : 1);
        EXPECT_EQ(game.g().hideOnReset, 1);
        EXPECT_EQ(game.g().hideOnResetTimer, 0);
    }
}

} // namespace
} // namespace vornisk
