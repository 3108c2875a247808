// What the screens do to the game, with the camera and the files it touches.
#include "screens/game_actions.hpp"

#include <string>

#include "core/globals.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/grid_label.hpp"
#include "persist/save_points.hpp"
#include "persist/stats_file.hpp"

namespace vornisk {

namespace {
// Stores the time under the board's record key when it beats the record; true when it did.
// A record claims a board played from its first press without help: an imported board's win
// (which may need no press at all) and a game in which a hint showed a safe cell show a plain
// win and store nothing. A no-guess board keeps records of its own.
bool update_record(const oGridControl& g)
{
    if (g.importedBoard || g.hintUsed) {
        return false;
    }
    const std::string key = scr_board_record_key(g);
    const auto found = global.highScores.find(key);
    if (found != global.highScores.end() && !(g.gameplayTime < found->second)) {
        return false;
    }
    global.highScores[key] = g.gameplayTime;
    scr_save_settings();
    return true;
}
} // namespace

void scr_game_play(oGridControl& g, bool rebootGrid, bool updateSize)
{
    scr_game_start(g, rebootGrid, updateSize);
    if (oCamera* camera = runtime().find<oCamera>()) {
        camera->centre_on_field(g.fieldWidth, g.fieldHeight);
    }
    g.redrawFrames = 2;
}

bool scr_game_settle_win(oGridControl& g)
{
    scr_game_win_settled(g);
    scr_stats_count_game(g, GameOutcome::won);
    if (global.saveExists) {
        scr_delete_saved_game();
    }
    return update_record(g);
}

void scr_game_held_win_settle(oGridControl& g)
{
    if (g.won == 1) {
        scr_game_settle_win(g);
    }
}

void scr_game_to_main_menu(oGridControl& g, bool fromSettings)
{
    // A win held while the settings screen was open is still the player's: leaving the game
    // from there stores its record before the board is swept away.
    scr_game_held_win_settle(g);
    // A game left in progress is given up for good: its saved game goes below.
    scr_stats_count(stats_abandoned_game(g));
    scr_game_seed_reset(g);
    g.locked = 0;
    g.resetting = 1;
    g.hideOnReset = 1;
    g.hideOnResetTimer = 0;
    if (fromSettings && global.saveExists) {
        scr_delete_saved_game();
    }
}

} // namespace vornisk
