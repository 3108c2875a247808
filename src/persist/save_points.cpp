// The save points: each writes, removes or reads its file and counts what it did.
#include "persist/save_points.hpp"

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"
#include "core/log.hpp"
#include "persist/file_care.hpp"
#include "persist/legacy_save.hpp"
#include "persist/saved_game.hpp"
#include "persist/settings_file.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
SaveCalls calls;
// A legacy game read in this run whose "game.json" could not be written yet: "save.sav" goes
// only once its game is safe elsewhere.
bool legacyAwaitsSave = false;

void legacy_game_is_safe()
{
    if (legacyAwaitsSave) {
        legacyAwaitsSave = false;
        scr_delete_legacy_save();
    }
}
} // namespace

void scr_save_game(SaveWrite when)
{
    const oGridControl* grid = runtime().find<oGridControl>();
    // save.sav goes only once its game is on disk, so that save is written before it goes.
    if (legacyAwaitsSave) {
        when = SaveWrite::now;
    }
    if (grid != nullptr && scr_save_grid(*grid, when)) {
        ++calls.saveGame;
        legacy_game_is_safe();
    }
}

void scr_save_settings()
{
    if (scr_settings_write()) {
        ++calls.saveSettings;
    }
}

void scr_delete_saved_game()
{
    ++calls.deleteSavedGame;
    if (care_may_replace("game.json")) {
        platform().files->remove("game.json");
    }
    global.saveExists = 0;
    // The legacy game ended too: it must not come back at the next start.
    legacy_game_is_safe();
}

void scr_delete_legacy_save()
{
    platform().files->remove("save.sav");
    global.oldSaveExists = 0;
}

bool scr_load_game(oGridControl& grid)
{
    const bool read = scr_load_grid(grid).read;
    if (!read) {
        global.saveExists = 0;
    }
    return read;
}

bool scr_load_game_legacy(oGridControl& grid)
{
    legacyAwaitsSave = false;
    if (!scr_load_grid_old(grid).read) {
        return false;
    }
    // The legacy game goes first, but a newer "game.json" beside it is a game too: it is kept
    // aside as a damaged file would be, never written over.
    if (global.saveExists && platform().files->exists("game.json")) {
        ReadResult replaced;
        replaced.ignore("the file (replaced by the game of save.sav)");
        care_keep("game.json", ReadStatus::ok, replaced);
        log_read_result("game.json", replaced);
    }
    // The game moves on into "game.json" at once; until that is written it lives only in
    // "save.sav", which therefore stays.
    legacyAwaitsSave = true;
    if (scr_write_grid(grid)) {
        legacy_game_is_safe();
    } else {
        log_player("save.sav is kept until its game is saved in game.json");
    }
    return true;
}

const SaveCalls& save_calls()
{
    return calls;
}

void reset_save_calls()
{
    calls = SaveCalls{};
}

} // namespace vornisk
