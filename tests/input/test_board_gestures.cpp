// Board gestures: taps and long presses, chords, right clicks, pans and flings, pinches, the
// wheel, and the rules of locked and of pointers claimed by other consumers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/board_gestures.hpp"
#include "input/gesture_game.hpp"

namespace vornisk {
namespace {

using test::ChordBoard;
using test::GestureGame;

// Frames of 1/60 s: a press held n frames has been held n / 60 s at its release.
constexpr int quickTap = 11;  // 0.18 s
// Slower than quickTap on purpose: this tap uncovers a safe cell but leaves a mine alone, while 11
// frames on a mine lose the game.
constexpr int tap = 15;       // 0.25 s
constexpr int slowTap = 20;   // 0.33 s: no tap, no long press
constexpr int longPress = 30; // 0.5 s

// What became of one cell after a gesture; lost speaks for the whole game, not for the cell.
enum class Outcome { nothing, uncovered, flagged, lost };

// The order of the checks matters: a loss anywhere on the board is reported first, then
// uncovering, and a flag counts only on a cell that is still covered. A case that expects nothing
// therefore also proves that the game was not lost.
Outcome outcome_at(GestureGame& t, int cx, int cy)
{
    if (t.g().lost != 0) {
        return Outcome::lost;
    }
    if (t.game.uncovered(cx, cy)) {
        return Outcome::uncovered;
    }
    return t.g().flagGrid.get(cx, cy) != 0 ? Outcome::flagged : Outcome::nothing;
}

// Each row plays on a freshly opened board with the same seed, so the held time, the kind of cell
// and the controls setting are the things that differ.
TEST(TapAndLongPress, HeldTimeAndControlsDecideTheActionAndOnlyALongPressVibrates)
{
    struct Case {
        const char* name;
        int switched;
        bool onMine;
        int held;
        Outcome outcome;
        int vibrations;
    };
    const Case cases[] = {
        {"tap uncovers", 0, false, tap, Outcome::uncovered, 0},
        {"the same tap on a mine does nothing", 0, true, tap, Outcome::nothing, 0},
        {"a quick tap on a mine loses", 0, true, quickTap, Outcome::lost, 0},
        {"too slow for a tap, too quick for a long press", 0, false, slowTap, Outcome::nothing, 0},
        {"long press flags", 0, false, longPress, Outcome::flagged, 1},
        {"long press flags a mine", 0, true, longPress, Outcome::flagged, 1},
        {"switched: a tap flags", 1, false, tap, Outcome::flagged, 0},
        {"switched: a tap flags a mine as well", 1, true, tap, Outcome::flagged, 0},
        {"switched: too slow for a tap", 1, false, slowTap, Outcome::nothing, 0},
        {"switched: long press uncovers", 1, false, longPress, Outcome::uncovered, 1},
        {"switched: long press on a mine loses", 1, true, longPress, Outcome::lost, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        t.open_at(10, 8);
        const auto cell = t.covered_cell(c.onMine);
        ASSERT_TRUE(cell);
        // Set after open_at, whose opening press is itself a tap: with the controls switched that
        // tap would flag the cell, and the firstPress check there would fail.
        global.switchedControls = c.switched;
        // The counter keeps running, so the case is judged by the difference between before and
        // after the press.
        const int vibrations = t.scenario().vibrations();
        t.press_cell(cell->first, cell->second, c.held);
        EXPECT_EQ(outcome_at(t, cell->first, cell->second), c.outcome);
        EXPECT_EQ(t.scenario().vibrations() - vibrations, c.vibrations);
    }
}

TEST(TapAndLongPress, ASlipBelowThePanThresholdIsATapButNotOntoTheNextCell)
{
    struct Case {
        const char* name;
        double pressOffset; // from the cell's centre, pixels (= world units here)
        double slip;
        bool uncovers;
    };
    // A cell reaches 80 units either side of its centre. From offset 0 a slip of 10 stays well
    // inside; from offset 75 it ends at 85, which is in cell (11, 8).
    const Case cases[] = {
        {"slipping 10 px inside the cell", 0, 10, true},
        {"slipping 10 px over the cell's edge", 75, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        const auto [x, y] = t.cell_gui(10, 8);
        t.down(0, x + c.pressOffset, y);
        t.frames(3);
        // Calling down again on a slot that is already down moves the pointer and keeps the press
        // going. With 3 frames before and 5 after, the release still falls within a tap's time.
        t.down(0, x + c.pressOffset + c.slip, y);
        t.frames(5);
        t.up(0, x + c.pressOffset + c.slip, y);
        t.frames(1);
        EXPECT_EQ(t.game.uncovered(10, 8), c.uncovers);
        EXPECT_EQ(t.camera().x, GestureGame::viewX) << "no pan below the threshold";
    }
}

// 21 frames are 0.35 s. A covered cell ignores a release after 0.33 s, as the slowTap cases show,
// but a chord still goes through here.
TEST(Chord, ASatisfiedNumberPressesItsBlockInAndAReleaseAt035sStillOpensIt)
{
    GestureGame t;
    ChordBoard b(t, true);
    const auto [x, y] = t.cell_gui(b.nx, b.ny);
    t.down(0, x, y);
    double deepest = 0;
    // The preview rises and then falls again within this hold, so it is sampled after every frame;
    // a single reading at the end would miss the peak.
    for (int frame = 0; frame < 21; ++frame) {
        t.frames(1);
        deepest = std::max(deepest, static_cast<double>(t.g().previewEaseGrid.get(b.sx, b.sy)));
    }
    EXPECT_GT(deepest, 0.9);
    // Not refreshed after 0.3 s: the cell is springing back while still held.
    EXPECT_LT(t.g().previewEaseGrid.get(b.sx, b.sy), deepest);
    // ChordBoard has flagged the mines of this block, so the loop does meet flagged cells; they
    // must stay flat while the covered safe neighbour sinks in.
    for_each_in_block(t.g(), b.nx, b.ny, [&](int cx, int cy) {
        if (t.g().flagGrid.get(cx, cy) != 0) {
            EXPECT_EQ(t.g().previewEaseGrid.get(cx, cy), 0) << "flagged cells do not press in";
        }
    });
    t.up(0, x, y);
    t.frames(1);
    EXPECT_TRUE(t.game.uncovered(b.sx, b.sy));
    EXPECT_EQ(t.g().lost, 0);
    // A chord records its release point as the final press, just as the keyboard tests expect the
    // cell's middle for a key press.
    EXPECT_EQ(t.g().finalPressX, t.input().touchReleaseX[0]);
    EXPECT_EQ(t.g().finalPressY, t.input().touchReleaseY[0]);
}

// Neither case may change the board. Without satisfied, ChordBoard sets no flags at all, and the
// number is at least 1, so flags and number cannot match.
TEST(Chord, AReleaseOnAnUncoveredCellIsAChordOrNothing)
{
    struct Case {
        const char* name;
        bool satisfied;
        int held;
    };
    const Case cases[] = {
        {"flags do not match the number", false, tap},
        {"a long press on a number only spends the pointer", true, longPress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        ChordBoard b(t, c.satisfied);
        const int cleared = t.game.cleared();
        const int flags = t.game.flags();
        t.press_cell(b.nx, b.ny, c.held);
        EXPECT_EQ(t.game.cleared(), cleared);
        EXPECT_EQ(t.game.flags(), flags);
        EXPECT_EQ(t.g().lost, 0);
        // Left out for the satisfied case, where the block does press in during the first part of
        // the hold.
        if (!c.satisfied) {
            EXPECT_EQ(t.g().previewEaseGrid.get(b.sx, b.sy), 0) << "no preview for a chord that cannot happen";
        }
        // A press that reached the long-press time is marked as used even though it did nothing on
        // a number; a plain tap is not marked.
        EXPECT_EQ(t.input().touchCompleted[0], c.held == longPress ? 1 : 0);
    }
}

// The flag must follow within the one frame after each click, and a second click on the same cell
// takes it off again.
TEST(RightClick, TogglesTheFlagOfTheCoveredCellUnderTheMouseOnly)
{
    GestureGame t;
    t.open_at(10, 8);
    const auto covered = t.covered_cell(false);
    ASSERT_TRUE(covered);
    const auto [x, y] = t.cell_gui(covered->first, covered->second);
    t.scenario().press_right(x, y);
    t.frames(1);
    EXPECT_EQ(t.g().flagGrid.get(covered->first, covered->second), 1);
    t.scenario().press_right(x, y);
    t.frames(1);
    EXPECT_EQ(t.g().flagGrid.get(covered->first, covered->second), 0);

    // Cell (10, 8) was uncovered by the opening tap. The next click lies far outside the board, at
    // world x 1000 - 5000 = -4000. One flag count at the end covers both, since the earlier flag
    // is already off again.
    const auto [ux, uy] = t.cell_gui(10, 8);
    t.scenario().press_right(ux, uy);
    t.frames(1);
    t.scenario().press_right(-5000, -5000);
    t.frames(1);
    EXPECT_EQ(t.game.flags(), 0);
}

// The distance is far past the threshold from the second frame on, so the time alone holds the pan
// back: 3 frames are 0.05 s, the fourth makes 0.067 s.
TEST(Pan, StartsPastTheThresholdOnlyAfter006sAndCatchesUpTheWholeDistance)
{
    GestureGame t;
    t.down(0, 500, 400);
    t.frames(1);
    t.down(0, 600, 400);
    t.frames(2); // held 0.05 s
    EXPECT_EQ(t.input().touchAction[0], actionNone);
    EXPECT_EQ(t.camera().x, GestureGame::viewX);
    t.frames(1); // held 0.067 s
    EXPECT_EQ(t.input().touchAction[0], actionPan);
    EXPECT_EQ(t.input().touchCompleted[0], 1);
    // The pressed board point is under the pointer again.
    EXPECT_DOUBLE_EQ(t.camera().x, GestureGame::viewX - 100);
    t.frames(1);
    // The two agree as board positions, not as window pixels: the pointer was pressed at window x
    // 500 and now stands at 600, but the camera moved by the same 100.
    EXPECT_DOUBLE_EQ(t.input().touchX[0], t.input().touchPressX[0]);
}

TEST(Pan, ThresholdIsFifteenPixelsWithAMouseAndASeventhOfAnInchOnPhones)
{
    struct Case {
        OsKind os;
        double dpi;
        double moved;
        bool pans;
    };
    // At 350 dpi a seventh of an inch is 50 px, so on Android 45 px stays a press and 55 px pans.
    // The last Linux row shows that a mouse keeps its 15 px whatever the dpi.
    const Case cases[] = {
        {OsKind::gnuLinux, 96, 14, false}, {OsKind::gnuLinux, 96, 16, true},  {OsKind::gnuLinux, 350, 16, true},
        {OsKind::android, 350, 45, false}, {OsKind::android, 350, 55, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(os_kind_name(c.os)) + " " + std::to_string(c.moved));
        GestureGame t(30, 30, 200, 3, c.os);
        global.dpi = c.dpi;
        t.down(0, 500, 400);
        t.frames(1);
        t.down(0, 500, 400 + c.moved);
        // With the first frame this makes 6 frames, or 0.1 s, so the minimum time for a pan has
        // passed and the distance decides.
        t.frames(5);
        EXPECT_EQ(t.input().touchAction[0], c.pans ? actionPan : actionNone);
    }
}

// Drags slot 0 left by `step` pixels per frame for `frames` frames and lets go.
// Drags leftwards by the given step in each frame, then lets go where it ends.
void drag_and_let_go(GestureGame& t, const std::vector<double>& steps)
{
    double x = 800;
    // The press has had one frame at rest by now, so each step below becomes exactly one
    // difference in the speed history.
    t.down(0, x, 400);
    t.frames(1);
    for (const double step : steps) {
        x -= step;
        t.down(0, x, 400);
        t.frames(1);
    }
    // The lift comes at the last position reached, so the release frame adds no movement of its
    // own.
    t.up(0, x, 400);
    t.frames(1);
}

// An even drag: a step of 10 over 12 frames runs from x 800 to 680. The view moves the other way,
// so the camera's x grows.
void drag_and_let_go(GestureGame& t, double step, int frames)
{
    drag_and_let_go(t, std::vector<double>(static_cast<std::size_t>(frames), step));
}

TEST(Fling, TakesTheLargestRecentDifferenceWithTheHistoryMeanAndDecaysToRest)
{
    GestureGame t;
    drag_and_let_go(t, 10, 12);
    oGridControl& g = t.g();
    // The release frame adds a 0 difference: (largest of 0, 10, 10, 10) + mean 8, halved.
    // The camera motion of the release frame has already decayed it once.
    const double flung = 9;
    const double dt = t.game.dt;
    // One frame multiplies the speed by 0.2 to the power 2.5 / 60, about 0.935, and takes off 1366
    // / 1000 / 60, about 0.023: 9 becomes about 8.39. The maximum with 0 keeps the constant pull
    // from reversing the motion.
    const double expected = std::max(flung * std::pow(0.2, 2.5 * dt) - t.camera().width / 1000 * dt, 0.0);
    EXPECT_NEAR(g.panSpeedX, expected, 1e-9);
    EXPECT_EQ(g.panSpeedY, 0);

    const double x = t.camera().x;
    // The exponent is 2.5 x 0.4 = 1 here, which is where the factor of a fifth comes from.
    t.frames(24); // 0.4 s: a fifth is left, less the constant pull
    EXPECT_GT(t.camera().x, x);
    EXPECT_GT(g.panSpeedX, 0);
    EXPECT_LT(g.panSpeedX, 0.2 * expected);
    // Comparing with exactly 0 works because of the constant pull and the stop at 0; the power
    // decay alone would only shrink the speed towards 0.
    t.game.frames_until([&] { return g.panSpeedX == 0; }, 600);
    const double rest = t.camera().x;
    t.frames(10);
    EXPECT_EQ(t.camera().x, rest);
}

TEST(Fling, TheOldestOfTheFiveDifferencesOnlyCountsInTheMean)
{
    // A fast start and a slow end: (largest of 0, 2, 2, 2 + mean 26 / 5) / 2, not 20 with it.
    GestureGame t;
    // At the release the five latest differences are 20, 2, 2, 2 and 0, with a mean of 5.2, so the
    // result is (2 + 5.2) / 2 = 3.6. If the 20 could be the largest, it would be 12.6. The tens
    // have already left the history.
    drag_and_let_go(t, {10, 10, 10, 10, 10, 10, 10, 10, 20, 2, 2, 2});
    const double dt = t.game.dt;
    EXPECT_NEAR(t.g().panSpeedX, 3.6 * std::pow(0.2, 2.5 * dt) - t.camera().width / 1000 * dt, 1e-9);
}

// A locked value of 0 freezes the fling instead of ending it: speed and camera stay exactly as
// they were, and closing the settings lets the motion run on.
TEST(Locked, ZeroHoldsARunningFlingAndLeavesOnlyTheWheel)
{
    GestureGame t;
    drag_and_let_go(t, 10, 12);
    oGridControl& g = t.g();
    // The returned value has to be kept, since scr_game_back_from_settings takes it when the
    // screen closes.
    const int kept = scr_game_open_settings(g);
    const double speed = g.panSpeedX;
    const double x = t.camera().x;
    t.frames(30);
    EXPECT_EQ(g.panSpeedX, speed);
    EXPECT_EQ(t.camera().x, x);
    // No pan starts under the settings screen.
    t.down(0, 600, 400);
    t.frames(2);
    // 200 px over 7 frames is past both the distance and the time for a pan, so the lock is what
    // stops it.
    t.down(0, 400, 400);
    t.frames(5);
    EXPECT_EQ(t.input().touchAction[0], actionNone);
    EXPECT_EQ(t.camera().x, x);
    t.up(0, 400, 400);
    t.frames(1);
    const double width = t.camera().width;
    t.scenario().turn_wheel(1);
    t.frames(1);
    EXPECT_LT(t.camera().width, width);

    // The wheel zooms about the pointer and so has shifted the camera's x; the resumed fling must
    // be measured from this new position.
    const double zoomedX = t.camera().x;
    scr_game_back_from_settings(g, true, kept);
    t.frames(1);
    EXPECT_GT(t.camera().x, zoomedX);
    EXPECT_LT(g.panSpeedX, speed);
}

// With locked at 2 the same cell gets a tap, a right click and a long press in turn and must end
// covered and unflagged, while a drag still moves the view.
TEST(Locked, TwoPansButNoCellOrButtonActs)
{
    GestureGame t;
    t.open_at(10, 8);
    const auto covered = t.covered_cell(false);
    ASSERT_TRUE(covered);
    t.g().locked = 2;
    const auto [x, y] = t.cell_gui(covered->first, covered->second);
    t.press_at(x, y, tap);
    t.scenario().press_right(x, y);
    t.frames(1);
    t.down(0, x, y);
    t.frames(longPress);
    // Read while the pointer is still down, because a long press would mark the pointer as used
    // during the hold, before any release.
    EXPECT_EQ(t.input().touchCompleted[0], 0) << "no long press";
    t.up(0, x, y);
    t.frames(1);
    EXPECT_EQ(outcome_at(t, covered->first, covered->second), Outcome::nothing);
    // Ten pixels in from the corner lies inside the gear's square, whose side is 65 x dpiScale;
    // with the board unlocked this press would take hold of the gear.
    t.down(0, global.guiWidth - 10, 10);
    t.frames(1);
    EXPECT_EQ(t.g().settingsButtonFinger, -1);
    t.up(0, global.guiWidth - 10, 10);
    t.frames(1);

    drag_and_let_go(t, 10, 12);
    EXPECT_GT(t.camera().x, GestureGame::viewX);
}

TEST(Claims, APointerOwnedByAnotherConsumerNeverActsOnTheBoard)
{
    // Both kinds of claim are tried against a tap first, then against a pan and a long press in a
    // single hold.
    for (const int claim : {actionMenuScroll, actionSliderDrag}) {
        SCOPED_TRACE(claim);
        GestureGame t;
        const auto [x, y] = t.cell_gui(10, 8);
        // Claimed in its first frame, as the game-end card does before the board looks.
        t.down(0, x, y);
        t.frames(1);
        t.input().touchAction[0] = claim;
        // Together with the frame before the claim this makes exactly the 15 frames of a tap,
        // which would open the board if the pointer were free.
        t.frames(tap - 1);
        t.up(0, x, y);
        t.frames(1);
        EXPECT_EQ(t.g().firstPress, 1) << "no tap";

        t.down(0, x, y);
        t.frames(1);
        // The claim is renewed because this is a new press, and it is set before the pointer
        // moves. The 200 px and 30 frames that follow would otherwise be enough for a pan or a
        // long press.
        t.input().touchAction[0] = claim;
        t.down(0, x - 200, y);
        t.frames(longPress);
        EXPECT_EQ(t.camera().x, GestureGame::viewX) << "no pan";
        EXPECT_EQ(t.input().touchCompleted[0], 0) << "no long press";
        EXPECT_EQ(t.game.flags(), 0);

        // Still fresh, it is taken as the partner of a pinch that another finger starts.
        t.down(1, 700, 400);
        t.frames(1);
        EXPECT_EQ(t.input().touchAction[1], actionPinchLead);
        EXPECT_EQ(t.input().touchAction[0], actionPinchPartner);
    }
}

// Window x of the world point that shows at window x `gx`.
double world_x_at(GestureGame& t, double gx)
{
    // The reverse of the x part of cell_gui. At full width window x 683 shows world x 1000 + 683 =
    // 1683.
    const oCamera& cam = t.camera();
    return cam.x + gx * cam.width / global.guiWidth;
}

TEST(Pinch, ZoomsByTheRatioOfDistancesAboutTheMidpoint)
{
    GestureGame t;
    const double mid = world_x_at(t, 683);
    t.down(0, 583, 384);
    t.down(1, 783, 384);
    t.frames(1);
    // When both fingers land in the same frame, the lower slot leads here; a finger that joins one
    // already down becomes the lead itself, as the later tests show.
    EXPECT_EQ(t.input().touchAction[0], actionPinchLead);
    EXPECT_EQ(t.input().touchAction[1], actionPinchPartner);
    EXPECT_EQ(t.g().pinchStartDistance, 200);
    // The gap grows from 200 to 300 with its midpoint still at 683, so the width shrinks to 1366 x
    // 200 / 300, about 910.7.
    t.down(0, 533, 384);
    t.down(1, 833, 384);
    t.frames(1);
    // A reference that follows the camera through later frames; the values to compare against are
    // therefore copied into x and width below.
    const oCamera& cam = t.camera();
    EXPECT_NEAR(cam.width, 1366.0 * 200 / 300, 1e-9);
    EXPECT_NEAR(cam.height, cam.width / global.displayRatio, 1e-9);
    EXPECT_NEAR(world_x_at(t, 683), mid, 1e-9);
    // The board draw of the frame redrew the whole board.
    EXPECT_GT(t.g().drawnCellsFull, 0);

    // Both fingers moving together at the same distance: neither zoom nor pan.
    const double x = cam.x;
    const double width = cam.width;
    // Both fingers shift right by 50 and the gap stays at 300.
    t.down(0, 583, 384);
    t.down(1, 883, 384);
    t.frames(1);
    EXPECT_NEAR(cam.width, width, 1e-9);
    EXPECT_NEAR(cam.x, x, 1e-9);

    // Fingers on one point define no zoom: the view holds.
    t.down(0, 700, 384);
    t.down(1, 700, 384);
    t.frames(1);
    EXPECT_NEAR(cam.width, width, 1e-9);
}

TEST(Pinch, NeverZoomsInPastTheLimit)
{
    struct Case {
        double dpi;
        double startGap;
        double limit;
    };
    // The limit is a share of the full width: 72 / dpi, but at most 0.5. At 96 dpi 72 / 96 = 0.75
    // is cut to 0.5, at 144 it is just 0.5, and at 300 it is 0.24. The last row starts with both
    // fingers on one point, where the start distance is 0.
    const Case cases[] = {{96, 100, 0.5}, {144, 100, 0.5}, {300, 100, 72.0 / 300}, {96, 0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, start gap " + std::to_string(c.startGap));
        GestureGame t;
        global.dpi = c.dpi;
        t.down(0, 683 - c.startGap / 2, 384);
        t.down(1, 683 + c.startGap / 2, 384);
        t.frames(1);
        // The gap becomes 1200. From 100 that asks for a twelfth of the width, about 114, which is
        // below the narrowest limit in the table, about 328.
        t.down(0, 83, 384);
        t.down(1, 1283, 384);
        t.frames(1);
        EXPECT_NEAR(t.camera().width, 1366 * c.limit, 1e-9);
        EXPECT_NEAR(t.camera().height, 1366 * c.limit / global.displayRatio, 1e-9);
    }
}

TEST(Pinch, GrowsFromAPanAndHandsTheBoardBackWithoutAJump)
{
    GestureGame t;
    const oCamera& cam = t.camera();
    t.down(0, 400, 400);
    t.frames(1);
    t.down(0, 450, 400);
    t.frames(5);
    ASSERT_EQ(t.input().touchAction[0], actionPan);

    // The newcomer takes the lead and the panning finger becomes its partner, so the pan ends
    // without a release.
    t.down(1, 800, 400);
    t.frames(1);
    EXPECT_EQ(t.input().touchAction[1], actionPinchLead);
    EXPECT_EQ(t.input().touchAction[0], actionPinchPartner);
    t.down(1, 900, 400);
    t.frames(1);
    const double x = cam.x;
    const double width = cam.width;
    EXPECT_LT(width, 1366);

    // The finger left behind goes back to panning. The zoom has changed which board point lies
    // under it, so the frames at rest check that the pan starts from the present view instead of
    // catching up to the old press point.
    t.up(1, 900, 400);
    t.frames(1);
    EXPECT_EQ(t.input().touchAction[0], actionPan);
    t.frames(3);
    EXPECT_DOUBLE_EQ(cam.x, x);
    EXPECT_DOUBLE_EQ(cam.width, width);
    t.down(0, 420, 400);
    t.frames(1);
    // Moving from 450 to 420 is 30 window pixels, and each is worth width / 1366 world units at
    // the present zoom.
    EXPECT_NEAR(cam.x, x + 30 * width / 1366, 1e-9);
    // Held still, the pan speed is 0 again before the next pinch.
    t.frames(2);

    // Lifting both fingers of a pinch at once: no pan, no fling.
    t.down(1, 900, 400);
    t.frames(1);
    ASSERT_EQ(t.input().touchAction[1], actionPinchLead);
    const double before = cam.x;
    // Both lifts must come before the same frame; lifted one at a time, the finger that remained
    // would turn back into a pan as above.
    t.up(0, 420, 400);
    t.up(1, 900, 400);
    t.frames(10);
    EXPECT_EQ(t.g().panSpeedX, 0);
    EXPECT_DOUBLE_EQ(cam.x, before);
}

TEST(Pinch, AThirdFingerNeitherDriftsTheBoardNorLeavesTwoPointersPanning)
{
    GestureGame t;
    const oCamera& cam = t.camera();
    t.down(0, 400, 400);
    t.down(1, 700, 400);
    t.down(2, 700, 600);
    t.frames(1);
    const double x = cam.x;
    const double y = cam.y;
    const double width = cam.width;
    // Half a second at rest would show any drift that builds up a little in each frame.
    t.frames(30);
    EXPECT_DOUBLE_EQ(cam.x, x);
    EXPECT_DOUBLE_EQ(cam.y, y);
    EXPECT_DOUBLE_EQ(cam.width, width);

    t.up(0, 400, 400);
    t.frames(1);
    // Either remaining finger may take over the pan, so the test counts panning pointers instead
    // of naming a slot; two at once would both move the camera.
    const int panning = (t.input().touchAction[1] == actionPan ? 1 : 0) + (t.input().touchAction[2] == actionPan ? 1 : 0);
    EXPECT_EQ(panning, 1);
    t.frames(30);
    EXPECT_DOUBLE_EQ(cam.x, x);
    EXPECT_DOUBLE_EQ(cam.y, y);
    // The spare finger and the panning one make a new pinch.
    EXPECT_EQ(t.input().touchAction[1] + t.input().touchAction[2], actionPinchLead + actionPinchPartner);
}

// The first pair starts 200 apart and the second 300. Measuring the second pair against the first
// one's distance would change the zoom with all four fingers at rest.
TEST(Pinch, ASecondPairZoomsByItsOwnStartDistanceOnly)
{
    GestureGame t;
    const oCamera& cam = t.camera();
    t.down(0, 100, 400);
    t.down(1, 300, 400);
    t.frames(1);
    const double width = cam.width;
    t.down(2, 600, 400);
    t.down(3, 900, 400);
    t.frames(1);
    ASSERT_EQ(t.input().touchAction[2], actionPinchLead);
    ASSERT_EQ(t.input().touchAction[3], actionPinchPartner);
    t.frames(10);
    EXPECT_DOUBLE_EQ(cam.width, width) << "four resting fingers";

    // The newer pair zooms; the older one, measured no more, moves nothing.
    t.down(3, 1200, 400);
    t.frames(1);
    EXPECT_NEAR(cam.width, width / 2, 1e-9);
    // The older pair closes from 200 to 150, which would zoom out if it were still measured.
    t.down(1, 250, 400);
    t.frames(1);
    EXPECT_NEAR(cam.width, width / 2, 1e-9);

    t.up(2, 600, 400);
    t.up(3, 1200, 400);
    t.frames(5);
    EXPECT_NEAR(cam.width, width / 2, 1e-9) << "lifting the measured pair";
}

TEST(Wheel, ZoomsAboutTheMouseOneStepPerFrameWhateverLocked)
{
    struct Case {
        const char* name;
        int up;
        int down;
        int locked;
        double factor;
    };
    // Several turns in one direction within a frame count once: three up give 0.9, not 0.9 cubed,
    // about 0.73. Two up and one down cancel completely and do not leave a net step up.
    const Case cases[] = {
        {"down zooms out", 0, 1, 1, 1.3},
        {"up zooms in", 1, 0, 1, 0.9},
        {"three turns up are one step", 3, 0, 1, 0.9},
        {"both ways in one frame are none", 2, 1, 1, 1},
        {"under the settings screen", 0, 1, 0, 1.3},
        {"with the game over", 1, 0, 2, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        t.g().locked = c.locked;
        // No press goes before this, so it merely rests the mouse at (300, 200); the frame after
        // it lets the game take in the position before the wheel turns.
        t.up(0, 300, 200);
        t.frames(1);
        const double underX = world_x_at(t, 300);
        // The view is still at one world unit per pixel, so window y 200 is simply 200 units below
        // the top; after the zoom the check has to scale by the new height.
        const double underY = t.camera().y + 200;
        if (c.up > 0) {
            t.scenario().turn_wheel(c.up);
        }
        if (c.down > 0) {
            t.scenario().turn_wheel(-c.down);
        }
        t.frames(1);
        const oCamera& cam = t.camera();
        EXPECT_NEAR(cam.width, 1366 * c.factor, 1e-9);
        EXPECT_NEAR(cam.height, cam.width / global.displayRatio, 1e-9);
        EXPECT_NEAR(world_x_at(t, 300), underX, 1e-9);
        EXPECT_NEAR(cam.y + 200 * cam.height / global.guiHeight, underY, 1e-9);
    }

    // The wheel obeys the same limit as the pinch. One step in from 700 would give 630, less than
    // the 683 that a limit of 0.5 allows, so the width stops at the limit.
    GestureGame t;
    t.camera().width = 700;
    t.camera().height = 700 / global.displayRatio;
    t.scenario().turn_wheel(1);
    t.frames(1);
    EXPECT_NEAR(t.camera().width, 1366 * scr_zoom_limit(), 1e-9);
}

} // namespace
} // namespace vornisk
