// The minefield floor, over look, platform, art and core.
// oGridControl: the board of the current game, its rules, animation queues and lifecycle.
//
// The minefield knows no drawing, gestures, files or screens. The frame handlers that reach
// those (creation, begin step, step, draw, overlay draw, clean-up, application end) are
// defined on the game floor, in game/grid_control_handlers.cpp, and call down into this one.
//
// Index of the minefield sources:
//   grid_control.cpp  end step, dump
//   board.cpp         coordinates, neighbour counts, grids, change of size, reset
//   placement.cpp     first-press mine placement
//   clearing.cpp      flagging, uncovering, chords, the uncover wave and the instant fill
//   animation.cpp     the per-frame walks, the mine wave and the reset ripple
//   lifecycle.cpp     the board's part of the step, win and loss, the states of a game
//   cell_list.hpp     the cell lists and their one walk
//   grid_label.cpp    the board's text label, which keys the records
//   board_3bv.cpp     the 3BV count of a mine layout, for the statistics
//   board_sounds.cpp  the sound rules of the board's events
//   board_generation.cpp  the no-guess first press: its board made on a worker thread
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/color.hpp"
#include "core/grid.hpp"
#include "core/runtime.hpp"
#include "minefield/board_generation.hpp"
#include "minefield/cell_list.hpp"

namespace vornisk {

// The board in world units: a cell is 160 wide and high, column (row) i's middle at 100 + 160 i.
inline constexpr double cellWorldSize = 160;
inline constexpr double cell_world_middle(double i)
{
    return 100 + cellWorldSize * i;
}

// The pointer tracker and the game-end card, held here by handle only.
class oInput;
class oMenuGameEnd;

// Flags are the numbers 0 and 1; states with more values are small integers.
class oGridControl : public Object {
public:
    const char* kind() const override { return "oGridControl"; }
    void on_create() override;
    void begin_step() override;
    void step() override;
    void end_step() override;
    void draw() override;
    void draw_gui() override;
    void clean_up() override;
    void app_end() override;
    void dump(nlohmann::json& fields) const override;

    // Size and counters.
    int gridWidth = 0;
    int gridHeight = 0;
    int gridMines = 0;
    double minesLeft = 0;
    int leftToClear = 0;
    double fieldWidth = 0;
    double fieldHeight = 0;

    // One value per cell. 0/1 and 0..8 grids take a byte, the eased values a float.
    Grid<std::uint8_t> mineGrid;
    Grid<std::uint8_t> clearedGrid;
    Grid<std::uint8_t> flagGrid;
    Grid<std::uint8_t> nearGrid;
    Grid<std::uint8_t> aboutToClearGrid;
    Grid<float> flagEaseGrid;
    Grid<float> removeEaseGrid;
    Grid<float> mineEaseGrid;
    Grid<float> previewEaseGrid;
    Grid<float> aboutToResetGrid;

    CellList<CellEntry> flagEaseList;
    CellList<CellEntry> removeEaseList;
    CellList<CellEntry> mineEaseList;
    CellList<CellEntry> previewEaseList;
    CellList<CellEntry> previewUpdateList;
    CellList<CellEntry> resetEaseList;
    CellList<CellEntry> updateCellList;
    CellList<DelayedClear> toBeCleared;
    CellList<double> soundsToPlay;

    // Lifecycle.
    int enabled = 0;
    int locked = 1;
    int firstPress = 1;
    int won = 0;
    double wonTimer = 0;
    int lost = 0;
    int resetting = 0;
    int hideOnReset = 0;
    double hideOnResetTimer = 0;
    double gameplayTime = 0;
    double gameTime = 0;
    double saveTimer = 0;
    int firstStep = 1;
    // 1 while the board is one the player imported: such a board was never played from its
    // first press, so its win makes no record. A new game clears it; the saved game keeps it.
    int importedBoard = 0;
    // 1 when the mines were placed so that logic alone clears the board from its first press:
    // its records are kept apart. A new game clears it; the saved game keeps it.
    int noGuessBoard = 0;
    // 1 once a hint showed a safe cell: like an imported board, the game makes no record.
    int hintUsed = 0;
    // The presses the player made in this game (uncovers, chords and flags), for its
    // efficiency; pressesUnknown is 1 for a game resumed from a file that did not count them.
    int presses = 0;
    int pressesUnknown = 0;

    // The no-guess first press, waiting for its board: 1 from the press until the board is
    // in place and the press made, or the press dropped. generationFailed: no guess-free
    // board came in time, and the player chooses what next. generationTime: seconds of
    // frames since the press (the progress ring shows after a moment).
    int noGuessPending = 0;
    int generationFailed = 0;
    double generationTime = 0;
    int pendingPressX = 0;
    int pendingPressY = 0;
    double pendingFinalX = 0;
    double pendingFinalY = 0;
    BoardGeneration generation;

    // The hint: the cell marked as certainly safe (-1: none) and the seconds its mark has
    // left; a message instead when there was no cell to mark (hintMessage, shown for
    // hintMessageTimer seconds). hintRequested: asked for from the settings screen, answered
    // once the board takes input again.
    int hintX = -1;
    int hintY = -1;
    double hintTimer = 0;
    int hintMessage = 0;
    double hintMessageTimer = 0;
    int hintRequested = 0;

    // The end wave, spreading from the last uncovering press.
    int finalActive = 0;
    double finalPressX = 0;
    double finalPressY = 0;
    double finalPressTime = 0;
    int finalLost = 0;

    // Board canvas and overlay.
    int updateDrawing = 0;
    int redrawFrames = 0;
    std::int64_t surf = -1;
    double minesX = 0;
    double minesGuiBounce = 0;
    double gearX = 0;
    double gearY = 0;
    double gearScale = 1;
    double gearRot = 0;
    Color gearColor = colorWhite;
    // What the last board draw did: cells drawn in full or incrementally, and draw calls.
    int drawnCellsFull = 0;
    int drawnCellsIncremental = 0;
    std::int64_t drawCalls = 0;

    // Board gestures.
    Ref<oInput> inputController;
    double lastPanX = 0;
    double lastPanY = 0;
    double panSpeedX = 0;
    double panSpeedY = 0;
    std::array<double, 5> panDiffsX{};
    std::array<double, 5> panDiffsY{};
    double pinchStartDistance = 0;
    double pinchStartScale = 0;
    // The pair the start distance was measured between; -1 for none. Other pointers may
    // carry pinch codes too, but only this pair zooms.
    int pinchLeadSlot = -1;
    int pinchPartnerSlot = -1;
    int settingsButtonFinger = -1;
    double settingsButtonTime = 0;
    double settingsButtonFade = 0;
    int switchButtonFinger = -1;
    double switchButtonX = 0;
    double switchButtonY = 0;
    double switchButtonScale = 0;
    double switchButtonTime = -1;
    double switchButtonFlipTime = 0;

    // The keyboard's cell cursor: shown from a key press on until the pointer moves.
    int keyCursorShown = 0;
    int keyCursorX = 0;
    int keyCursorY = 0;
    // Where its ring is drawn, in cells (it eases toward the cursor), and how much it shows.
    double keyCursorDrawX = 0;
    double keyCursorDrawY = 0;
    double keyCursorAlpha = 0;
    // The uncovered cell the uncover key went down on: its chord waits for the key to come
    // up there, pressing in the neighbours meanwhile. -1 for none.
    int keyChordX = -1;
    int keyChordY = -1;
    // The pointer's position when the keys last looked, to see it move (GUI units).
    double keyPointerX = 0;
    double keyPointerY = 0;

    // Sound state; a new game keeps it, so a burst across games decays normally.
    double clearPitch = 0;
    double flagPitch = 0;
    double flagPitchTimer = 0;
    double flagPitchRandomOffset = 0;
    double minePitch = 0;

    // Game-end cards still alive; their frame update runs first in every step.
    std::vector<Ref<oMenuGameEnd>> gameEndCards;

    // Work list of the instant fill: empty cells whose neighbours are still to be opened.
    std::vector<std::int32_t> fillQueue;
    bool filling = false;
    // Scratch row of the neighbour count.
    std::vector<std::uint8_t> nearColumnSums;
};

// Coordinates and counts.
// Visits the 3 x 3 block of (x, y), the centre included, clipped to the board, column by column.
template <class F>
void for_each_in_block(const oGridControl& g, int x, int y, F&& f)
{
    const int x2 = std::min(x + 1, g.gridWidth - 1);
    const int y2 = std::min(y + 1, g.gridHeight - 1);
    for (int i = std::max(x - 1, 0); i <= x2; ++i) {
        for (int j = std::max(y - 1, 0); j <= y2; ++j) {
            f(i, j);
        }
    }
}
int coord_to_grid_x(double v);
int coord_to_grid_y(double v);
bool inside_grid(const oGridControl& g, int x, int y);
// Whether a list entry names a cell of the grids as they now are. Every walk over a cell
// list asks this before it touches a grid: the grid checks themselves vanish in optimised
// builds, and an entry left from another board size would read and write past the grids.
template <class Entry>
bool listed_cell_on_board(const oGridControl& g, const Entry& e)
{
    return g.mineGrid.inside(e.x, e.y);
}
// Non-zero values of `grid` in the 3 x 3 block of (x, y), clipped to the grid.
template <class T>
int scr_get_nearby(const Grid<T>& grid, int x, int y)
{
    int count = 0;
    const int x2 = std::min(x + 1, grid.width() - 1);
    const int y2 = std::min(y + 1, grid.height() - 1);
    for (int i = std::max(x - 1, 0); i <= x2; ++i) {
        for (int j = std::max(y - 1, 0); j <= y2; ++j) {
            count += grid.get(i, j) != 0 ? 1 : 0;
        }
    }
    return count;
}
void scr_calculate_grid_near(oGridControl& g);
int cells_of(const oGridControl& g);
// A game in progress: not lost, not won, no reset, first press done. Only such a game is saved.
bool game_in_progress(const oGridControl& g);

// The board.
void scr_grid_create_grids(oGridControl& g);
void scr_grid_update_size(oGridControl& g);
void scr_reset_grid(oGridControl& g);

// First-press placement.
void scr_grid_place_random_mines(oGridControl& g, int n);
void scr_grid_mines_from_press(oGridControl& g, int px, int py);
// Puts a mine grid made elsewhere (a no-guess board, row by row) on the board and recounts as
// the placement does; false, with the board unchanged, when its size is not the board's.
bool scr_grid_take_mines(oGridControl& g, const std::vector<std::uint8_t>& mines);

// Play: what the board gestures' actions (input/board_actions.hpp) are built from.
void scr_flag_cell(oGridControl& g, int x, int y);
void scr_clear_place(oGridControl& g, int x, int y);
void scr_clear_near(oGridControl& g, int x, int y);
void scr_clear_all_around_recursive(oGridControl& g, int x, int y);
void scr_clear_all_around_recursive_instant(oGridControl& g, int x, int y);
void scr_process_delayed_clears(oGridControl& g);

// Animation queues.
void scr_pop_bombs_recursive(oGridControl& g, int x, int y);
void scr_reset_place_recursive(oGridControl& g, int x, int y);
void scr_animate_cells(oGridControl& g);
void scr_animate_reset(oGridControl& g);

// The board's part of the step, after the gestures: the animation queues, the reset ripple
// and its end, the counters rolling back, delayed clears and the sound rules.
void scr_game_board_step(oGridControl& g, double dt);
// Finds a win (every safe cell uncovered) and runs the end wave on.
void scr_game_find_end(oGridControl& g, double dt);
// The end of a game as the board keeps it: a win settled (its card shown, or its record taken
// under the settings screen), or a loss, whose mine wave starts at the last press.
void scr_game_win_settled(oGridControl& g);
void scr_game_lost(oGridControl& g);
// The reset ripple starts from three random cells; the old game's pending clears go.
void scr_game_seed_reset(oGridControl& g);

// The states of a game the screens' entry points (screens/game_actions.hpp) are made of.
// Main menu created while a saved game exists: the loaded game resumes.
void scr_game_enable(oGridControl& g);
// The board's part of "PLAY": enabled, and a new game (at a new size when asked) unless the
// board behind the menu is an imported game in progress.
void scr_game_start(oGridControl& g, bool rebootGrid, bool updateSize);
// Settings gear on the board: returns the locked value to hand back on leaving.
int scr_game_open_settings(oGridControl& g);
void scr_game_back_from_settings(oGridControl& g, bool inGame, int keptLocked);
// Game-end card "RETRY"/"AGAIN": the ripple sweeps the board, the next action starts a game.
void scr_game_retry(oGridControl& g);
// Why an import would be ignored now, or nullptr when it would be taken.
const char* scr_game_import_refusal(const oGridControl& g);

} // namespace vornisk
