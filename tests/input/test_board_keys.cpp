// Keyboard play on the board: the cursor's moves and jumps, the frontier, uncover, chord and
// flag at the cursor, a new game, zoom, the pointer taking over, and the view that follows.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "input/board_gestures.hpp"
#include "input/board_keys.hpp"
#include "input/camera.hpp"
#include "look/sound.hpp"
#include "input/gesture_game.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

using test::BoardGame;
using test::ChordBoard;
using test::GestureGame;

NullInput& keys()
{
    return static_cast<NullInput&>(*platform().input);
}

// A tap of the key (pressed and let go before the next frame), then one frame.
void tap(GestureGame& t, int key, int modifiers = 0)
{
    keys().tap_key(key, modifiers);
    t.frames(1);
}

CellEntry cursor(GestureGame& t)
{
    return {t.g().keyCursorX, t.g().keyCursorY};
}

struct MoveCase {
    KeyAction action;
    int fromX, fromY, toX, toY;
};

void expect_targets(const oGridControl& g, std::initializer_list<MoveCase> cases)
{
    for (const MoveCase& c : cases) {
        const CellEntry to = scr_key_cursor_target(g, c.action, c.fromX, c.fromY);
        EXPECT_EQ(to, (CellEntry{c.toX, c.toY})) << key_action_info(c.action).name << " from " << c.fromX << ","
                                                 << c.fromY;
    }
}

TEST(CursorMoves, EachMoveAndJumpLandsOnItsCellAndStopsAtTheEdges)
{
    BoardGame game(8, 6, 5);
    expect_targets(game.g(), {
        {KeyAction::cursorLeft, 3, 2, 2, 2},     {KeyAction::cursorRight, 3, 2, 4, 2},
        {KeyAction::cursorUp, 3, 2, 3, 1},       {KeyAction::cursorDown, 3, 2, 3, 3},
        {KeyAction::cursorLeftFar, 3, 2, 0, 2},  {KeyAction::cursorRightFar, 1, 2, 6, 2},
        {KeyAction::cursorRightFar, 3, 2, 7, 2}, {KeyAction::cursorUpFar, 3, 2, 3, 0},
        {KeyAction::cursorDownFar, 3, 0, 3, 5},  {KeyAction::rowStart, 3, 2, 0, 2},
        {KeyAction::rowEnd, 3, 2, 7, 2},         {KeyAction::columnStart, 3, 2, 3, 0},
        {KeyAction::columnEnd, 3, 2, 3, 5},      {KeyAction::cursorLeft, 0, 0, 0, 0},
        {KeyAction::cursorDown, 7, 5, 7, 5},     {KeyAction::cursorRight, 7, 0, 7, 0},
        // Before anything is uncovered there is no frontier.
        {KeyAction::frontierNext, 3, 2, 3, 2},   {KeyAction::uncover, 3, 2, 3, 2},
    });
}

TEST(CursorMoves, TabWalksTheCoveredUnflaggedCellsBesideUncoveredOnesRoundTheBoard)
{
    BoardGame game(8, 6, 5);
    oGridControl& g = game.g();
    // Two uncovered cells and a flag beside the first: the frontier is the rest of their blocks.
    g.clearedGrid.set(1, 1, 1);
    g.clearedGrid.set(6, 4, 1);
    g.flagGrid.set(2, 1, 1);
    expect_targets(g, {
        {KeyAction::frontierNext, 0, 0, 1, 0},     {KeyAction::frontierNext, 1, 0, 2, 0},
        // Past the flag and the uncovered cell, on to the next row.
        {KeyAction::frontierNext, 0, 1, 0, 2},     {KeyAction::frontierNext, 2, 2, 5, 3},
        {KeyAction::frontierNext, 7, 5, 0, 0},     {KeyAction::frontierNext, 6, 5, 7, 5},
        {KeyAction::frontierPrevious, 0, 0, 7, 5}, {KeyAction::frontierPrevious, 0, 2, 0, 1},
        {KeyAction::frontierPrevious, 5, 3, 2, 2},
    });
}

TEST(BoardKeys, TheFirstKeyShowsTheCursorUnderTheMouseAndOnlyTheNextOnesMoveIt)
{
    GestureGame t;
    // The mouse rests on cell (8, 7).
    const auto [mx, my] = t.cell_gui(8, 7);
    t.down(0, mx, my);
    t.up(0, mx, my);
    t.frames(2);
    EXPECT_EQ(t.g().keyCursorShown, 0);
    tap(t, keyRight);
    EXPECT_EQ(t.g().keyCursorShown, 1);
    EXPECT_EQ(cursor(t), (CellEntry{8, 7}));
    tap(t, 'l');
    tap(t, keyRight, keyModShift);
    tap(t, 'j');
    EXPECT_EQ(cursor(t), (CellEntry{14, 8}));
    // Two presses of one key between two frames are two moves.
    keys().tap_key('a');
    keys().tap_key('a');
    t.frames(1);
    EXPECT_EQ(cursor(t), (CellEntry{12, 8}));
    // A held key's repeats move on; a repeat of the flag key flags nothing more.
    keys().keyboard.press('w');
    keys().keyboard.press('w');
    keys().keyboard.release('w');
    t.frames(1);
    EXPECT_EQ(cursor(t), (CellEntry{12, 6}));
    keys().keyboard.press('f');
    keys().keyboard.press('f');
    keys().keyboard.release('f');
    t.frames(1);
    EXPECT_EQ(t.g().flagGrid.get(12, 6), 1);

    // The pointer moving takes over: the ring fades out, and the next key only shows it again.
    t.down(0, mx + 40, my);
    t.up(0, mx + 40, my);
    t.frames(1);
    EXPECT_EQ(t.g().keyCursorShown, 0);
    t.frames(20);
    EXPECT_EQ(t.g().keyCursorAlpha, 0);
    t.scenario().set_pointer(0, false, -100, -100);  // the mouse leaves the window
    t.frames(1);
    tap(t, keySpace);
    EXPECT_EQ(t.g().keyCursorShown, 1);
    EXPECT_EQ(cursor(t), (CellEntry{12, 6})) << "off the view the mouse leaves the cursor where it was";
    EXPECT_EQ(t.g().firstPress, 1) << "the key that shows the cursor does nothing else";
}

TEST(BoardKeys, SpaceUncoversWithTheFirstPressAtTheCursorAndFTogglesAFlag)
{
    GestureGame t;
    tap(t, keyDown);
    const CellEntry c = cursor(t);
    tap(t, 'f');
    EXPECT_EQ(t.g().flagGrid.get(c.x, c.y), 1);
    EXPECT_EQ(t.game.sound_count(sndFlagSet), 1);
    // A flagged cell ignores the uncover, also before the first press.
    tap(t, keySpace);
    EXPECT_EQ(t.g().firstPress, 1);
    tap(t, 'f');
    EXPECT_EQ(t.g().flagGrid.get(c.x, c.y), 0);

    t.g().finalPressX = 0;
    t.scenario().clear_sounds();
    tap(t, keyReturn);
    EXPECT_EQ(t.g().firstPress, 0);
    EXPECT_TRUE(t.game.uncovered(c.x, c.y));
    // The first press's block is free of mines; the end waves start from the cell's middle.
    for (int x = c.x - 2; x <= c.x + 2; ++x) {
        for (int y = c.y - 2; y <= c.y + 2; ++y) {
            EXPECT_FALSE(t.game.mine(x, y));
        }
    }
    EXPECT_EQ(t.g().finalPressX, 100 + 160.0 * c.x);
    EXPECT_EQ(t.g().finalPressY, 100 + 160.0 * c.y);
    EXPECT_EQ(t.scenario().vibrations(), 0);
    t.game.frames_until([&t] { return t.g().toBeCleared.empty(); });
    EXPECT_GT(t.game.sound_count(sndClearOne) + t.game.sound_count(sndClearThree) + t.game.sound_count(sndClearFour),
              0)
        << "the opening sounds as a tap's does";
    // F on an uncovered cell does nothing.
    const int flags = t.game.flags();
    tap(t, 'f');
    EXPECT_EQ(t.game.flags(), flags);
}

TEST(BoardKeys, HeldSpaceOnANumberPressesInAndItsReleaseThereChords)
{
    struct Case {
        const char* name;
        bool satisfied;
        bool moveAway;
        bool chords;
    };
    const Case cases[] = {
        {"flags match", true, false, true},
        {"flags do not match", false, false, false},
        {"the cursor left the number before the release", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureGame t;
        ChordBoard b(t, c.satisfied);
        tap(t, keyUp);
        t.g().keyCursorX = b.nx;
        t.g().keyCursorY = b.ny;
        const int cleared = t.game.cleared();
        keys().keyboard.press(keySpace);
        t.frames(30);
        // Held for half a second: still pressed in, not yet opened.
        EXPECT_EQ(t.game.cleared(), cleared);
        EXPECT_EQ(t.g().previewEaseGrid.get(b.sx, b.sy) > 0.9, c.satisfied) << t.g().previewEaseGrid.get(b.sx, b.sy);
        if (c.moveAway) {
            tap(t, keyRight);
            tap(t, keyLeft);
        }
        keys().keyboard.release(keySpace);
        t.frames(1);
        EXPECT_EQ(t.game.uncovered(b.sx, b.sy), c.chords);
        EXPECT_EQ(t.g().lost, 0);
        EXPECT_EQ(t.g().keyChordX, -1);
    }
}

TEST(BoardKeys, NewGameSweepsTheBoardForgetsTheSavedGameAndCountsItGivenUp)
{
    GestureGame t;
    t.open_at(10, 8);
    scr_save_game();
    ASSERT_TRUE(t.scenario().files().exists("game.json"));
    tap(t, 'n');
    EXPECT_EQ(t.g().resetting, 1);
    EXPECT_EQ(t.g().locked, 1);
    EXPECT_FALSE(t.scenario().files().exists("game.json"));
    // Given up, and counted so in the statistics.
    const auto stats = t.scenario().files().read("stats.json");
    ASSERT_TRUE(stats);
    EXPECT_EQ(nlohmann::json::parse(*stats)["boards"][0]["abandoned"], 1);
    // The next uncover starts the new game at the cursor.
    tap(t, keySpace);
    tap(t, keySpace);
    EXPECT_EQ(t.g().resetting, 0);
    EXPECT_EQ(t.g().firstPress, 0);
    EXPECT_TRUE(t.game.uncovered(t.g().keyCursorX, t.g().keyCursorY));
}

TEST(BoardKeys, ZoomKeepsTheCursorInPlaceAndZeroShowsTheWholeBoard)
{
    GestureGame t;
    // The cursor shows under the mouse, in the middle of the view.
    const auto [mx, my] = t.cell_gui(10, 8);
    t.scenario().set_pointer(0, false, mx, my);
    t.frames(1);
    tap(t, keyDown);
    const CellEntry c = cursor(t);
    ASSERT_EQ(c, (CellEntry{10, 8}));
    const auto before = t.cell_gui(c.x, c.y);
    const double width = t.camera().width;
    tap(t, '=');
    EXPECT_NEAR(t.camera().width, width / 1.25, 1e-6);
    const auto in = t.cell_gui(c.x, c.y);
    EXPECT_NEAR(in.first, before.first, 1e-6);
    EXPECT_NEAR(in.second, before.second, 1e-6);
    tap(t, '-');
    EXPECT_NEAR(t.camera().width, width, 1e-6);
    // Never past the zoom limit.
    for (int i = 0; i < 20; ++i) {
        tap(t, keyPadPlus);
    }
    EXPECT_NEAR(t.camera().width / global.internalWidth, scr_zoom_limit(), 1e-9);
    tap(t, '0');
    EXPECT_GE(t.camera().width, t.g().fieldWidth - 1e-6);
    EXPECT_GE(t.camera().height, t.g().fieldHeight - 1e-6);
}

// The cursor's cell inside the view, and the view within the camera's bounds, in every frame.
void expect_cursor_in_view_and_view_in_bounds(GestureGame& t, const char* when)
{
    const oCamera& cam = t.camera();
    const double left = 20 + 160.0 * t.g().keyCursorX;
    const double top = 20 + 160.0 * t.g().keyCursorY;
    EXPECT_GE(left, cam.x - 1e-6) << when;
    EXPECT_LE(left + 160, cam.x + cam.width + 1e-6) << when;
    EXPECT_GE(top, cam.y - 1e-6) << when;
    EXPECT_LE(top + 160, cam.y + cam.height + 1e-6) << when;
    EXPECT_GE(cam.x, -1e-6) << when;
    EXPECT_LE(cam.x + cam.width, t.g().fieldWidth + 1e-6) << when;
    // Above and below, the bounds leave a margin of 70 GUI units (1.9 below) at this zoom.
    const double off = cam.height / global.guiHeight * 70 * global.dpiScale;
    EXPECT_GE(cam.y, -off - 1e-6) << when;
    EXPECT_LE(cam.y + cam.height, t.g().fieldHeight + 0.9 * off + 1e-6) << when;
}

TEST(CameraFollow, OnA200By200BoardTheCursorNeverLeavesTheViewAndTheViewStaysInBounds)
{
    GestureGame t(200, 200, 4000);
    tap(t, keyDown);
    ASSERT_EQ(t.g().keyCursorShown, 1);
    int moved = 0;
    struct Step {
        int key;
        int modifiers;
    };
    const Step steps[] = {
        {keyEnd, 0},      {keyPageDown, 0}, {keyHome, 0},     {keyPageUp, 0},          {keyRight, keyModShift},
        {keyRight, 0},    {keyDown, keyModShift}, {'-', 0},   {keyEnd, 0},             {keyUp, keyModShift},
        {'=', 0},         {'=', 0},         {keyPageDown, 0}, {keyLeft, keyModShift},  {keyHome, 0},
    };
    for (const Step& s : steps) {
        keys().tap_key(s.key, s.modifiers);
        // Every frame of the glide.
        for (int frame = 0; frame < 40; ++frame) {
            const double x = t.camera().x;
            const double y = t.camera().y;
            t.frames(1);
            moved += x != t.camera().x || y != t.camera().y ? 1 : 0;
            expect_cursor_in_view_and_view_in_bounds(t, key_name(s.key).c_str());
        }
        // Come to rest, the cell and a cell round it are in view, but where the board ends.
        const oCamera& cam = t.camera();
        const double left = 20 + 160.0 * t.g().keyCursorX;
        EXPECT_TRUE(left - 160 >= cam.x - 1e-6 || cam.x == 0) << key_name(s.key);
        EXPECT_TRUE(left + 320 <= cam.x + cam.width + 1e-6 || cam.x + cam.width >= t.g().fieldWidth - 1e-6)
            << key_name(s.key);
        EXPECT_EQ(t.g().panSpeedX, 0);
    }
    EXPECT_GT(moved, 100) << "the view glides over many frames";
    EXPECT_EQ(cursor(t), (CellEntry{0, 199}));
    // Resting, the view stops moving.
    const double x = t.camera().x;
    t.frames(5);
    EXPECT_EQ(t.camera().x, x);
}

} // namespace
} // namespace vornisk
