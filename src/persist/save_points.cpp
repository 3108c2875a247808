// The save points. The file writers and readers are not written yet: the writers only count
// the requests, the readers read nothing; deleting a saved game is real.
#include "persist/save_points.hpp"

#include "core/globals.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
SaveCalls calls;
} // namespace

void scr_save_game()
{
    ++calls.saveGame;
}

void scr_save_settings()
{
    ++calls.saveSettings;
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

bool scr_load_game(oGridControl&)
{
    return false;
}

bool scr_load_game_legacy(oGridControl&)
{
    return false;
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
