// The saved game "game.json": the board of a game in progress, its play time and the camera.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid.hpp"
#include "persist/packed_grid.hpp"
#include "persist/reader.hpp"
#include "persist/save_points.hpp"

namespace vornisk {

class oGridControl;
class oCamera;

// A saved game as it stood in the frame that took it: the three grids' bits, the numbers
// copied. It refers to nothing of the game, so another thread may make the file's text of it.
struct SavedGameSnapshot {
    struct View {
        double x = 0;
        double y = 0;
        std::optional<double> zoom;  // none while the window's width is unknown
    };
    int saveVersion = 0;
    double time = 0;
    std::optional<View> camera;
    int width = 0;
    int height = 0;
    int mines = 0;
    bool imported = false;
    bool noGuess = false;
    bool hintUsed = false;
    std::optional<int> presses;
    CellBands cleared;
    CellBands flags;
    CellBands mineBits;
};
// Fills `into` with the game as it stands, in the buffers it has when they have the room.
void scr_save_grid_snapshot(const oGridControl& g, const oCamera* camera, SavedGameSnapshot& into);
std::string saved_game_text(const SavedGameSnapshot& snapshot);
// The file's text for the board, its play time and the camera (left out when there is none).
std::string scr_save_grid_text(const oGridControl& g, const oCamera* camera);

// Saves "game.json" when a game is in progress with a cell left to uncover and sets
// saveExists; false when nothing was saved (or handed over). A failure of a background write
// is logged by the writer; the old file stays whole, as for a failed write of any kind.
bool scr_save_grid(const oGridControl& g, SaveWrite when = SaveWrite::background);
// Writes "game.json" from the board as it is, in progress or not (the legacy game moves on
// into it); false when nothing was written. The file is on disk when it returns: the legacy
// save is removed on that promise.
bool scr_write_grid(const oGridControl& g);

// Takes a saved game's text into the board and the camera (which may be missing). A file it
// rejects (not a saved game, a damaged board, a board with nothing left to uncover) leaves both
// untouched and `read` false. "imported" in grid marks a board that makes no record.
ReadResult scr_load_grid_text(std::string_view text, oGridControl& g, oCamera* camera);
// Reads "game.json" into the board and the live camera; logs one line for what it ignored.
// A file it rejects is kept: moved aside, or left alone when it could not be opened.
ReadResult scr_load_grid(oGridControl& g);

// A board put in place whole: every flag fully grown, every uncovered cell without its cover
// and not queued again.
void scr_board_settle(oGridControl& g);
// minesLeft and leftToClear from the grids.
void scr_board_recount(oGridControl& g);
// The camera's zoom level, world units per window pixel, and setting it (width at least 1).
double camera_zoom(const oCamera& camera);
void camera_set_zoom(oCamera& camera, double zoom);

} // namespace vornisk
