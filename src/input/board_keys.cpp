// Keyboard play on the board.
//
//   pointer watch   a pointer that moves or goes down hides the cursor
//   key pass        the frame's key events in order: the first key shows the cursor, later
//                   ones move it and act at it
//   chord           the uncover key held on a number presses its neighbours in; its release
//                   there chords
//   follow          the view keeps the cursor in sight; the ring eases after the cursor
#include "input/board_keys.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "core/runtime.hpp"
#include "input/board_actions.hpp"
#include "input/board_gestures.hpp"
#include "input/board_hint.hpp"
#include "input/camera.hpp"
#include "input/key_actions.hpp"
#include "input/pointer_tracker.hpp"
#include "minefield/grid_control.hpp"

namespace vornisk {

namespace {
BoardKeysLinks links;

constexpr int farStep = 5;
// Each key zoom step, in and out alike, so that one of each comes back where it began.
constexpr double keyZoomFactor = 1.25;
// The ring halves its way to the cursor every 1/40 s, the view every 1/15 s.
constexpr double ringHalvesPerSecond = 40;
constexpr double viewHalvesPerSecond = 15;
constexpr double ringFadePerSecond = 8;

bool frontier(const oGridControl& g, int x, int y)
{
    if (g.clearedGrid.get(x, y) != 0 || g.flagGrid.get(x, y) != 0) {
        return false;
    }
    bool beside = false;
    for_each_in_block(g, x, y, [&](int i, int j) { beside = beside || g.clearedGrid.get(i, j) != 0; });
    return beside;
}

CellEntry frontier_from(const oGridControl& g, int x, int y, int direction)
{
    const long long w = g.gridWidth;
    const long long n = w * g.gridHeight;
    const long long at = static_cast<long long>(y) * w + x;
    for (long long k = 1; k <= n; ++k) {
        const long long i = mod_negative(at + direction * k, n);
        const int cx = static_cast<int>(i % w);
        const int cy = static_cast<int>(i / w);
        if (frontier(g, cx, cy)) {
            return {cx, cy};
        }
    }
    return {x, y};
}

bool moves_cursor(KeyAction a)
{
    return a <= KeyAction::frontierPrevious;
}

// The cell the cursor shows up on: the one under the mouse when it is in view (the player's
// eyes are there), else where the cursor was when that is in view, else the view's middle.
CellEntry first_cell(const oGridControl& g, const oCamera& camera)
{
    const auto in_view = [&](CellEntry c) {
        const double cx = cell_world_middle(c.x);
        const double cy = cell_world_middle(c.y);
        return inside_grid(g, c.x, c.y) && cx >= camera.x && cx <= camera.x + camera.width && cy >= camera.y &&
               cy <= camera.y + camera.height;
    };
    if (const oInput* in = g.inputController.get()) {
        const CellEntry under{coord_to_grid_x(in->touchX[0]), coord_to_grid_y(in->touchY[0])};
        if (in_view(under)) {
            return under;
        }
    }
    const CellEntry was{g.keyCursorX, g.keyCursorY};
    if (in_view(was)) {
        return was;
    }
    return {std::clamp(coord_to_grid_x(camera.x + camera.width / 2), 0, g.gridWidth - 1),
            std::clamp(coord_to_grid_y(camera.y + camera.height / 2), 0, g.gridHeight - 1)};
}

void show_cursor(oGridControl& g, const oCamera& camera)
{
    const CellEntry c = first_cell(g, camera);
    g.keyCursorShown = 1;
    g.keyCursorX = c.x;
    g.keyCursorY = c.y;
    // It appears where it is, fading in, rather than flying in from where it was.
    g.keyCursorDrawX = c.x;
    g.keyCursorDrawY = c.y;
}

void hide_cursor(oGridControl& g)
{
    g.keyCursorShown = 0;
    g.keyChordX = -1;
    g.keyChordY = -1;
}

// A pointer that moves or goes down takes over from the keys.
void watch_pointer(oGridControl& g)
{
    const oInput* in = g.inputController.get();
    if (in == nullptr) {
        return;
    }
    bool moved = in->touchXGui[0] != g.keyPointerX || in->touchYGui[0] != g.keyPointerY;
    for (std::size_t i = 0; i < pointerSlots; ++i) {
        moved = moved || in->touchPressed[i] != 0;
    }
    g.keyPointerX = in->touchXGui[0];
    g.keyPointerY = in->touchYGui[0];
    if (moved && g.keyCursorShown) {
        hide_cursor(g);
    }
}

void zoom(oGridControl& g, oCamera& camera, KeyAction action)
{
    if (action == KeyAction::zoomFit) {
        // Far wider than the field: the camera's end step fits it to the board.
        camera.width = std::max(g.fieldWidth, g.fieldHeight * global.displayRatio) * 4;
        camera.height = camera.width / global.displayRatio;
    } else {
        // About the cursor when it shows, else about the view's middle.
        const double ax = g.keyCursorShown ? cell_world_middle(g.keyCursorX) : camera.x + camera.width / 2;
        const double ay = g.keyCursorShown ? cell_world_middle(g.keyCursorY) : camera.y + camera.height / 2;
        scr_camera_zoom_about(camera, action == KeyAction::zoomIn ? 1 / keyZoomFactor : keyZoomFactor, ax, ay);
    }
    g.updateDrawing = 1;
}

void uncover_down(oGridControl& g)
{
    const int x = g.keyCursorX;
    const int y = g.keyCursorY;
    // A covered cell opens at once, as a tap's release does; during a reset every cell is
    // about to be covered, and the press starts the next game there.
    if (g.resetting || g.clearedGrid.get(x, y) == 0) {
        scr_key_clear(g, x, y);
        return;
    }
    g.keyChordX = x;
    g.keyChordY = y;
}

void uncover_up(oGridControl& g)
{
    if (g.keyChordX == g.keyCursorX && g.keyChordY == g.keyCursorY) {
        scr_key_chord(g, g.keyChordX, g.keyChordY);
    }
    g.keyChordX = -1;
    g.keyChordY = -1;
}

void act(oGridControl& g, oCamera& camera, KeyAction action)
{
    if (action == KeyAction::newGame) {
        if (links.newGame != nullptr) {
            links.newGame(g);
        }
        return;
    }
    if (action == KeyAction::zoomIn || action == KeyAction::zoomOut || action == KeyAction::zoomFit) {
        zoom(g, camera, action);
        return;
    }
    // The first key shows where the cursor is; only the next ones move it or act there.
    if (!g.keyCursorShown) {
        show_cursor(g, camera);
        return;
    }
    const int x = g.keyCursorX;
    const int y = g.keyCursorY;
    if (moves_cursor(action)) {
        const CellEntry c = scr_key_cursor_target(g, action, x, y);
        g.keyCursorX = c.x;
        g.keyCursorY = c.y;
        // Moved off the number, the held uncover key lets its chord go.
        if (c.x != g.keyChordX || c.y != g.keyChordY) {
            g.keyChordX = -1;
            g.keyChordY = -1;
        }
    } else if (action == KeyAction::uncover) {
        uncover_down(g);
    } else if (action == KeyAction::flag && g.clearedGrid.get(x, y) == 0 && g.noGuessPending == 0) {
        // As the right button does, at once and on covered cells only (and not while the first
        // press waits for its no-guess board).
        scr_flag_cell(g, x, y);
        ++g.presses;
    }
}

bool game_goes_on(const oGridControl& g)
{
    return g.locked == 1 && g.enabled && !g.lost && !g.won;
}

void key_pass(oGridControl& g, oCamera& camera)
{
    Input& input = *platform().input;
    // The keys the board took, consumed once the pass is over: consuming a key takes all of
    // its presses in the frame, and a key pressed twice between two frames acts twice.
    std::array<int, 16> taken{};
    std::size_t takenCount = 0;
    for (const KeyEvent& e : input.key_events()) {
        if (e.consumed) {
            continue;
        }
        if (e.edge == KeyEdge::up) {
            if (g.keyChordX >= 0 && key_action_released_by(KeyAction::uncover, e)) {
                uncover_up(g);
            }
        } else if (const KeyAction action = key_action_of(e, KeyContext::board);
                   action != KeyAction::count && key_action_info(action).context == KeyContext::board &&
                   // A held key repeats the cursor's moves; every other action wants a new press.
                   (e.edge == KeyEdge::down || moves_cursor(action))) {
            if (takenCount < taken.size()) {
                taken[takenCount++] = e.key;
            }
            // The hint has nothing to do with the cursor: it acts on the first key too.
            if (action == KeyAction::hint) {
                scr_board_hint(g);
            } else {
                act(g, camera, action);
            }
        }
        // An action may have ended the game or left the board.
        if (!game_goes_on(g)) {
            break;
        }
    }
    for (std::size_t i = 0; i < takenCount; ++i) {
        input.consume_key(taken[i]);
    }
}

void chord_preview(oGridControl& g)
{
    if (g.keyChordX < 0) {
        return;
    }
    // A release that never came (the key went up while a prompt had the keyboard).
    if (!key_action_held(KeyAction::uncover) || !inside_grid(g, g.keyChordX, g.keyChordY)) {
        g.keyChordX = -1;
        g.keyChordY = -1;
        return;
    }
    if (!g.resetting && g.clearedGrid.get(g.keyChordX, g.keyChordY) != 0 &&
        g.nearGrid.get(g.keyChordX, g.keyChordY) >= 1 && scr_chord_flags_match(g, g.keyChordX, g.keyChordY)) {
        scr_chord_preview(g, g.keyChordX, g.keyChordY);
    }
}

void ease_ring(oGridControl& g, double dt)
{
    g.keyCursorAlpha = value_shift(g.keyCursorAlpha, g.keyCursorShown ? 1 : 0, ringFadePerSecond * dt);
    const auto ease = [dt](double& v, double target) {
        v = lerp_time(v, target, 0.5, ringHalvesPerSecond * dt);
        if (std::abs(v - target) < 0.005) {
            v = target;
        }
    };
    ease(g.keyCursorDrawX, g.keyCursorX);
    ease(g.keyCursorDrawY, g.keyCursorY);
}

// Where the view's corner must lie on one axis for [lo, hi] with a margin to show.
double follow_axis(double at, double size, double lo, double hi)
{
    const double margin = cellWorldSize;
    if (size >= hi - lo + 2 * margin) {
        return std::clamp(at, hi + margin - size, lo - margin);
    }
    if (size >= hi - lo) {
        // No room for the margin: the cell in the middle.
        return (lo + hi) / 2 - size / 2;
    }
    return std::clamp(at, hi - size, lo);
}
} // namespace

void scr_board_keys_links(const BoardKeysLinks& wanted)
{
    links = wanted;
}

CellEntry scr_key_cursor_target(const oGridControl& g, KeyAction action, int x, int y)
{
    const int right = g.gridWidth - 1;
    const int bottom = g.gridHeight - 1;
    const auto at = [&](int cx, int cy) { return CellEntry{std::clamp(cx, 0, right), std::clamp(cy, 0, bottom)}; };
    switch (action) {
    case KeyAction::cursorLeft: return at(x - 1, y);
    case KeyAction::cursorRight: return at(x + 1, y);
    case KeyAction::cursorUp: return at(x, y - 1);
    case KeyAction::cursorDown: return at(x, y + 1);
    case KeyAction::cursorLeftFar: return at(x - farStep, y);
    case KeyAction::cursorRightFar: return at(x + farStep, y);
    case KeyAction::cursorUpFar: return at(x, y - farStep);
    case KeyAction::cursorDownFar: return at(x, y + farStep);
    case KeyAction::rowStart: return at(0, y);
    case KeyAction::rowEnd: return at(right, y);
    case KeyAction::columnStart: return at(x, 0);
    case KeyAction::columnEnd: return at(x, bottom);
    case KeyAction::frontierNext: return frontier_from(g, x, y, 1);
    case KeyAction::frontierPrevious: return frontier_from(g, x, y, -1);
    default: return {x, y};
    }
}

bool scr_camera_follow_cell(oCamera& camera, const oGridControl& g, int x, int y, double share)
{
    const double beforeX = camera.x;
    const double beforeY = camera.y;
    const double left = 20 + cellWorldSize * x;
    const double top = 20 + cellWorldSize * y;
    const double wantX = follow_axis(camera.x, camera.width, left, left + cellWorldSize);
    const double wantY = follow_axis(camera.y, camera.height, top, top + cellWorldSize);
    camera.x += (wantX - camera.x) * std::clamp(share, 0.0, 1.0);
    camera.y += (wantY - camera.y) * std::clamp(share, 0.0, 1.0);
    // The cell itself never leaves the view, however far the cursor jumped.
    if (camera.width >= cellWorldSize) {
        camera.x = std::clamp(camera.x, left + cellWorldSize - camera.width, left);
    }
    if (camera.height >= cellWorldSize) {
        camera.y = std::clamp(camera.y, top + cellWorldSize - camera.height, top);
    }
    // Close enough is there: the view comes to rest and the redraws end.
    if (std::abs(camera.x - wantX) < 0.5) {
        camera.x = wantX;
    }
    if (std::abs(camera.y - wantY) < 0.5) {
        camera.y = wantY;
    }
    scr_camera_bounds(camera, g.fieldWidth, g.fieldHeight);
    return camera.x != beforeX || camera.y != beforeY;
}

void scr_board_keys(oGridControl& g)
{
    oCamera* camera = runtime().find<oCamera>();
    if (camera == nullptr) {
        return;
    }
    watch_pointer(g);
    if (g.keyCursorShown) {
        // A board of another size (a new game, an import) keeps the cursor on it.
        g.keyCursorX = std::clamp(g.keyCursorX, 0, g.gridWidth - 1);
        g.keyCursorY = std::clamp(g.keyCursorY, 0, g.gridHeight - 1);
    }
    if (g.locked == 1) {
        key_pass(g, *camera);
        chord_preview(g);
    }
    const double dt = global.deltaTimeGameS;
    if (g.keyCursorShown && g.locked != 0 && g.panSpeedX == 0 && g.panSpeedY == 0) {
        const double share = std::clamp(1 - std::pow(0.5, viewHalvesPerSecond * dt), 0.0, 1.0);
        if (scr_camera_follow_cell(*camera, g, g.keyCursorX, g.keyCursorY, share)) {
            g.updateDrawing = 1;
        }
    }
    ease_ring(g, dt);
}

} // namespace vornisk
