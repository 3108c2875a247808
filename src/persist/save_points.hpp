// The persist floor, over input, minefield, look, platform, art and core.
// The points at which the game writes or removes its files, and the saved-game readers.
#pragma once

namespace vornisk {

class oGridControl;

// How a save reaches the disk: handed to the files' writer thread, which encodes, writes and
// syncs it while the game goes on, or written before the call returns.
enum class SaveWrite { background, now };

// Saves the game in progress of the grid controller to "game.json" (nothing otherwise). In the
// background the board is packed in this frame and written by the files' writer thread:
// reading or removing the file later waits for that write or drops it, and the application's
// end waits for the last one. `now` returns with the file on disk.
void scr_save_game(SaveWrite when = SaveWrite::background);
// Writes the settings and records to "save.json".
void scr_save_settings();
// Removes "game.json" and clears saveExists.
void scr_delete_saved_game();
// Removes the legacy "save.sav" and clears oldSaveExists.
void scr_delete_legacy_save();

// Read the saved game ("game.json") or the legacy one ("save.sav") into the grid
// controller: its size, grids, counters and timer, and the camera. False when no board was
// read; the controller then prepares a fresh board. A rejected "game.json" is kept aside and
// no longer counts as a saved game: saveExists is cleared. A legacy game read is written to
// "game.json" at once, and "save.sav" is removed once that write (or a later one) succeeded.
bool scr_load_game(oGridControl& grid);
bool scr_load_game_legacy(oGridControl& grid);

// How many saves of each kind were made (written, or handed to the writer thread), since
// start-up or the last reset_save_calls().
struct SaveCalls {
    int saveGame = 0;
    int saveSettings = 0;
    int deleteSavedGame = 0;
};
const SaveCalls& save_calls();
void reset_save_calls();

} // namespace vornisk
