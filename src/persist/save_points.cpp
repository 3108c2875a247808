// The save points: each writes, removes or reads its file and counts what it did.
#include "persist/save_points.hpp"

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"
#include "persist/legacy_save.hpp"
#include "persist/saved_game.hpp"
#include "persist/settings_file.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
SaveCalls calls;
} // namespace

void scr_save_game()
{
    const oGridControl* grid = runtime().find<oGridControl>();
    if (grid != nullptr && scr_save_grid(*grid)) {
        ++calls.saveGame;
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
    platform().files->remove("game.json");
    global.saveExists = 0;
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
    return scr_load_grid_old(grid).read;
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
