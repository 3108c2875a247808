// The list walk, the per-cell animations, the mine wave and the reset ripple.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "input/board_actions.hpp"
#include "look/sound.hpp"
#include "minefield/board_fixture.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_game_end.hpp"

namespace vornisk {
namespace {

using test::BoardGame;

// Checks the lists that carry the board's moving cells and the values they drive, frame by frame.
// The list tests use a bare CellList, whose walk keeps an entry when the callback returns true and
// drops it on false. The board tests trigger a flag, clear, loss or reset on a BoardGame, run
// frames and compare the ease grids with rate times elapsed time. An entry leaves its list when
// its value arrives, so an empty list is the sign that a fade or wave is over.
std::vector<int> xs(const CellList<CellEntry>& list)
{
    std::vector<int> out;
    for (const CellEntry& e : list) {
        out.push_back(e.x);
    }
    return out;
}

CellList<CellEntry> list_of(std::initializer_list<int> values)
{
    CellList<CellEntry> list;
    for (const int v : values) {
        list.push({v, 0});
    }
    return list;
}

TEST(CellListWalk, RemovalContinuesWithTheNextAndAddedEntriesWait)
{
    CellList<CellEntry> list = list_of({1, 2, 3, 4, 5});
    std::vector<int> visited;
    list.walk([&](CellEntry e) {
        visited.push_back(e.x);
        // The 20 is pushed in mid-walk: this walk does not visit it, yet it survives behind the
        // kept 1, 4 and 5 and takes part in the next one.
        if (e.x == 2) {
            list.push({20, 0});
        }
        // Two neighbours in a row removed: neither the 3 nor the 4 is skipped.
        return e.x != 2 && e.x != 3;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(xs(list), (std::vector<int>{1, 4, 5, 20}));

    visited.clear();
    list.walk([&](CellEntry e) {
        visited.push_back(e.x);
        return true;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 4, 5, 20}));
}

// The list is emptied while entry 2 is visited, so 3 is not reached. The false returned for 2 must
// not cost the 9 that now stands in the list.
TEST(CellListWalk, EmptyingDuringTheWalkStopsItAndKeepsLaterEntries)
{
    CellList<CellEntry> list = list_of({1, 2, 3});
    std::vector<int> visited;
    list.walk([&](CellEntry e) {
        visited.push_back(e.x);
        if (e.x == 2) {
            list.clear();
            list.push({9, 0});
        }
        return false;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_EQ(xs(list), (std::vector<int>{9}));
}

TEST(CellListWalk, ReusesItsStorage)
{
    CellList<CellEntry> list = list_of({1, 2, 3, 4});
    std::size_t capacity = 0;
    for (int frame = 0; frame < 100; ++frame) {
        // The first round may still grow the storage, as four entries are pushed on top of the
        // first four; the capacity is read after it and must not change in the 99 rounds that
        // follow.
        if (frame == 1) {
            capacity = list.capacity();
        }
        list.walk([&](CellEntry e) {
            list.push({e.x + 4, 0});
            return false;
        });
        list.clear();
        for (int i = 0; i < 4; ++i) {
            list.push({i, 0});
        }
    }
    EXPECT_EQ(list.capacity(), capacity);
}

TEST(FlagAnimation, FlagToggledBackWithinAThirdOfASecondReversesAndLeavesTwice)
{
    BoardGame game;
    oGridControl& g = game.g();
    scr_flag_cell(g, 1, 1);
    game.frames(6);
    EXPECT_NEAR(g.flagEaseGrid.get(1, 1), 6 * 3 * game.dt, 1e-5);
    scr_flag_cell(g, 1, 1);
    // The second toggle adds an entry of its own instead of replacing the first. Each moves the
    // value by 3 per second, together about 0.1 per frame, so the 0.3 is gone in about three
    // frames and the four run here leave one to spare.
    ASSERT_EQ(g.flagEaseList.size(), 2u);
    // Emptied so that the two redraws counted at the end come from the two entries leaving.
    g.updateCellList.clear();
    game.frames(1);
    // Two entries move the value: 6 per second back toward 0.
    EXPECT_NEAR(g.flagEaseGrid.get(1, 1), 6 * 3 * game.dt - 6 * game.dt, 1e-5);
    game.frames(3);
    EXPECT_EQ(g.flagEaseGrid.get(1, 1), 0);
    EXPECT_TRUE(g.flagEaseList.empty());
    EXPECT_EQ(g.updateCellList.size(), 2u);
}

TEST(FlagAnimation, EachFlagLeavesWhenItsOwnAnimationEnds)
{
    BoardGame game;
    oGridControl& g = game.g();
    // By the end the flags have had 40, 32, 24, 16 and 8 frames, in the order they were placed.
    for (int i = 0; i < 5; ++i) {
        scr_flag_cell(g, i, 0);
        game.frames(8);
    }
    // A flag grows in 20 frames: the first three have finished, the last two still grow.
    ASSERT_EQ(g.flagEaseList.size(), 2u);
    EXPECT_EQ(g.flagEaseList[0].x, 3);
    EXPECT_EQ(g.flagEaseList[1].x, 4);
    game.frames(20);
    EXPECT_TRUE(g.flagEaseList.empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.flagEaseGrid.get(i, 0), 1);
    }
}

TEST(CoverAnimation, CoverGoesInAThirdOfASecondThenIsRedrawnOnce)
{
    // With 69 mines on 70 cells only the pressed cell is free, so exactly one cover fades.
    BoardGame game(7, 10, 69);
    oGridControl& g = game.g();
    scr_execute_clear(g, 3, 5, 0);
    ASSERT_EQ(g.removeEaseList.size(), 1u);
    game.frames(19);
    EXPECT_NEAR(g.removeEaseGrid.get(3, 5), 19 * 3 * game.dt, 1e-5);
    EXPECT_TRUE(g.updateCellList.empty());
    // 19 frames reach about 0.95; the 20th should finish the fade, and one more allows for
    // rounding in the sum.
    game.frames(2);
    EXPECT_EQ(g.removeEaseGrid.get(3, 5), 1);
    EXPECT_TRUE(g.removeEaseList.empty());
    EXPECT_EQ(g.updateCellList.size(), 1u);
}

TEST(CoverAnimation, AFillOfMostOfAHugeBoardFadesWithFullRedrawsInsteadOfCellRedraws)
{
    BoardGame game(300, 300, 0);
    global.clearAnimation = 0;
    oGridControl& g = game.g();
    // No frame runs before the next check, so the fill has to reach all 90000 cells within this
    // call.
    scr_execute_clear(g, 150, 150, 0);
    ASSERT_EQ(g.removeEaseList.size(), 300u * 300u);
    // The walk alone, frame by frame: the frame's draw would clear both requests.
    global.deltaTimeGameS = 1.0 / 60;
    int frames = 0;
    while (!g.removeEaseList.empty() && frames < 100) {
        // Lowered before each walk, so that a 1 afterwards was set by that walk and not left over
        // from an earlier one.
        g.updateDrawing = 0;
        scr_animate_cells(g);
        ++frames;
        EXPECT_EQ(g.updateDrawing, 1) << "frame " << frames;
        EXPECT_TRUE(g.updateCellList.empty()) << "frame " << frames;
    }
    // At 3 per second a step of 1/60 s adds 0.05, and 1 / 0.05 gives 20 walks.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(BoardGame::count(g.removeEaseGrid), 300 * 300);
    EXPECT_EQ(*std::min_element(g.removeEaseGrid.values().begin(), g.removeEaseGrid.values().end()), 1);
}

TEST(PreviewAnimation, HeldOneFrameThenSpringsBackAndIsRedrawnOnce)
{
    BoardGame game;
    oGridControl& g = game.g();
    // What the chord gesture does in a frame in which it holds the cell.
    g.previewUpdateList.push({2, 2});
    g.previewEaseList.push({2, 2});
    game.frames(1);
    EXPECT_NEAR(g.previewEaseGrid.get(2, 2), 4.5 * game.dt, 1e-5);
    EXPECT_TRUE(g.previewUpdateList.empty());
    // No new entry is pushed for this frame, so nothing holds the cell any more, and it falls from
    // about 0.075 to exactly 0 rather than below.
    game.frames(1);
    EXPECT_EQ(g.previewEaseGrid.get(2, 2), 0);
    EXPECT_TRUE(g.previewEaseList.empty());
    EXPECT_EQ(g.updateCellList.size(), 1u);
}

TEST(TweenOff, FlagAndCoverListsStayEmptyWhileTheMineWaveStillAnimates)
{
    BoardGame game(7, 10, 69);
    global.tweenEnabled = 0;
    oGridControl& g = game.g();
    scr_execute_flag(g, 0, 0, 0);
    scr_execute_clear(g, 3, 5, 0);
    // A neighbour is a mine: uncovering it loses.
    scr_execute_clear(g, 3, 4, 0);
    EXPECT_TRUE(g.flagEaseList.empty());
    EXPECT_TRUE(g.removeEaseList.empty());
    EXPECT_EQ(g.flagEaseGrid.get(0, 0), 1);
    game.frames(1);
    EXPECT_GT(g.mineEaseGrid.get(3, 4), 0);
    EXPECT_GT(g.drawnCellsFull, 0);
}

std::pair<int, int> first_mine(BoardGame& game)
{
    for (int x = 0; x < game.g().gridWidth; ++x) {
        for (int y = 0; y < game.g().gridHeight; ++y) {
            if (game.mine(x, y)) {
                return {x, y};
            }
        }
    }
    ADD_FAILURE() << "no mine on the board";
    return {0, 0};
}

// Starts a game at the centre, then uncovers a mine.
void lose(BoardGame& game)
{
    oGridControl& g = game.g();
    // The mines must be laid before one can be looked up: a board waiting for its first press
    // holds none, and first_mine would record a failure.
    scr_execute_clear(g, g.gridWidth / 2, g.gridHeight / 2, 0);
    const auto [x, y] = first_mine(game);
    scr_execute_clear(g, x, y, 0);
}

TEST(MineWave, ReachesEveryCellExactlyOnce)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    lose(game);
    std::set<std::pair<int, int>> seen;
    // The condition doubles as a probe between frames. The inner set is new on each call and
    // catches a cell listed twice at one moment; the outer one gathers the cells the wave has
    // touched, 144 on a 12 by 12 board.
    game.frames_until([&] {
        std::set<std::pair<int, int>> now;
        for (const CellEntry& e : g.mineEaseList) {
            EXPECT_TRUE(now.insert({e.x, e.y}).second) << "cell twice in the wave";
            seen.insert({e.x, e.y});
        }
        return g.mineEaseList.empty();
    });
    EXPECT_EQ(seen.size(), 144u);
    for (const float v : g.mineEaseGrid.values()) {
        EXPECT_EQ(v, 1);
    }
}

TEST(MineWave, PopsEveryCellWhileTheChanceTestThinsTheSounds)
{
    BoardGame game(30, 30, 100);
    oGridControl& g = game.g();
    lose(game);
    game.frames_until([&] { return g.mineEaseList.empty(); });
    const int pops = game.sound_count(sndMinePop);
    EXPECT_GT(pops, 5);
    // The wave runs over 900 cells here, so fewer than 899 sounds shows that some were held back.
    EXPECT_LT(pops, 899);
    bool first = true;
    for (const SoundCall& call : game.scenario->sounds()) {
        if (call.id != sndMinePop) {
            continue;
        }
        if (first) {
            EXPECT_DOUBLE_EQ(call.gain, 0.3);
            first = false;
        }
        EXPECT_GE(call.gain, 0.06);
        EXPECT_LE(call.gain, 0.3);
        ASSERT_TRUE(call.pitch.has_value());
        EXPECT_GE(*call.pitch, 0.9);
    }
}

TEST(ResetRipple, AfterAWinEachMineVanishesAtOnceWithItsSound)
{
    BoardGame game(7, 10, 10);
    oGridControl& g = game.g();
    scr_execute_clear(g, 3, 5, 0);
    game.clear_all_safe_cells();
    game.frames_until([&] { return runtime().count<oMenuGameEnd>() == 1; });
    // The sounds of the game and of the win are dropped here, so the ten counted below are one for
    // each mine in the ripple.
    game.scenario->clear_sounds();
    scr_game_retry(g);
    // A mine waiting in the ripple before a frame is gone after it.
    std::vector<CellEntry> waiting;
    // Each call first checks the mines noted at the call before, then notes those now waiting. The
    // extra call that frames_until makes at the end finds both lists empty and changes nothing.
    game.frames_until([&] {
        for (const CellEntry& e : waiting) {
            EXPECT_FALSE(game.mine(e.x, e.y)) << e.x << "," << e.y;
        }
        waiting.clear();
        for (const CellEntry& e : g.resetEaseList) {
            if (game.mine(e.x, e.y)) {
                waiting.push_back(e);
            }
        }
        return g.resetEaseList.empty();
    });
    EXPECT_EQ(game.mines(), 0);
    EXPECT_EQ(game.cleared(), 0);
    EXPECT_EQ(game.sound_count(sndMineReset), 10);
    EXPECT_EQ(g.firstPress, 1);
    // An empty ripple list is not yet the end of the reset, which is still marked as running.
    EXPECT_EQ(g.resetting, 1);
}

TEST(ResetRipple, AfterAFinishedMineWaveMinesShrinkForHalfASecond)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    lose(game);
    game.frames_until([&] { return g.mineEaseList.empty(); });
    scr_game_retry(g);
    // A mine the ripple has lowered once, then the frames until it is gone.
    int mineX = -1, mineY = -1;
    game.frames_until([&] {
        for (const CellEntry& e : g.resetEaseList) {
            // The finished wave left the cells at 1, so a value below 1 marks a mine that has
            // begun to shrink.
            if (game.mine(e.x, e.y) && g.mineEaseGrid.get(e.x, e.y) < 1) {
                mineX = e.x;
                mineY = e.y;
                return true;
            }
        }
        return false;
    });
    const int frames = game.frames_until([&] { return !game.mine(mineX, mineY); });
    // 0.5 s is 30 frames; the margin allows for the step already made before the counting starts.
    EXPECT_NEAR(frames * game.dt, 0.5, 3 * game.dt);
}

TEST(ResetRipple, HidingResetIsSilentAndDisablesTheBoardWithinASecond)
{
    BoardGame game(12, 12, 30);
    oGridControl& g = game.g();
    scr_execute_clear(g, 6, 6, 0);
    const auto [x, y] = first_mine(game);
    // The flag sits on a mine, so the silence checked below is tested on a board that has both a
    // mine and a flag to remove.
    scr_flag_cell(g, x, y);
    game.frames(30);
    game.scenario->clear_sounds();
    scr_game_to_main_menu(g, false);
    EXPECT_EQ(g.locked, 0);
    const int frames = game.frames_until([&] { return g.enabled == 0; }, 200);
    EXPECT_LE(frames * game.dt, 1.0 + 2 * game.dt);
    EXPECT_EQ(game.sound_count(sndMineReset), 0);
    EXPECT_EQ(game.sound_count(sndFlagClear), 0);
    EXPECT_EQ(g.locked, 1);
    EXPECT_EQ(g.firstPress, 1);
    EXPECT_EQ(game.mines() + game.flags() + game.cleared(), 0);
}

} // namespace
} // namespace vornisk
