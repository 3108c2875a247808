// The game lifecycle: the step of oGridControl, win and loss, records, and the entry points
// through which the screens start and end games.
#include <algorithm>

#include "core/numeric.hpp"
#include "core/random.hpp"
#include "input/board_buttons.hpp"
#include "input/board_gestures.hpp"
#include "input/camera.hpp"
#include "look/color_changer.hpp"
#include "minefield/board_sounds.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/grid_label.hpp"
#include "core/log.hpp"
#include "persist/board_import.hpp"
#include "persist/save_points.hpp"

namespace vornisk {

namespace {
oMenuGameEnd& create_game_end_card(oGridControl& g)
{
    if (!runtime().layer_exists("MenuGameEnd")) {
        runtime().layer_create("MenuGameEnd", 100);
    }
    oMenuGameEnd& card = runtime().create_in_layer<oMenuGameEnd>("MenuGameEnd");
    g.gameEndCards.push_back(&card);
    return card;
}

void run_game_end_cards(oGridControl& g)
{
    std::erase_if(g.gameEndCards, [](const Ref<oMenuGameEnd>& card) { return !card; });
    // By index: a card's update may end a game and so add a card.
    for (std::size_t i = 0; i < g.gameEndCards.size(); ++i) {
        if (oMenuGameEnd* card = g.gameEndCards[i].get()) {
            card->frame_update();
        }
    }
}

bool on_phone_system()
{
    return global.osType == OsKind::android || global.osType == OsKind::ios;
}

// Stores the time under the board's record key when it beats the record; true when it did.
// A record claims a board played from its first press: an imported board's win (which may
// need no press at all) shows a plain win and stores nothing.
bool update_record(const oGridControl& g)
{
    if (g.importedBoard) {
        return false;
    }
    const std::string key = scr_format_gridstring_unordered(g.gridWidth, g.gridHeight, g.gridMines);
    const auto found = global.highScores.find(key);
    if (found != global.highScores.end() && !(g.gameplayTime < found->second)) {
        return false;
    }
    global.highScores[key] = g.gameplayTime;
    scr_save_settings();
    return true;
}

// The win is over: the saved game goes and the time is weighed against the record.
bool settle_win(oGridControl& g)
{
    g.won = 2;
    g.wonTimer = 0;
    g.lost = 2;
    if (global.saveExists) {
        scr_delete_saved_game();
    }
    return update_record(g);
}

void handle_win(oGridControl& g, double dt)
{
    g.locked = 2;
    g.wonTimer += dt;
    if (g.wonTimer <= 0.5) {
        return;
    }
    const bool record = settle_win(g);
    oMenuGameEnd& card = create_game_end_card(g);
    card.newHighscore = record && (global.showTimer || global.showTimerMenu) ? 1 : 0;
    if (record) {
        card.newHighscoreValue = g.gameplayTime;
    }
}

void handle_loss(oGridControl& g)
{
    g.finalPressTime = 0;
    g.finalActive = 1;
    g.finalLost = 1;
    g.locked = 2;
    g.lost = 2;
    if (global.saveExists) {
        scr_delete_saved_game();
    }
    oMenuGameEnd& card = create_game_end_card(g);
    card.lost = 1;
}

void end_of_reset(oGridControl& g)
{
    if (!g.resetEaseList.empty() && g.hideOnResetTimer < 0.9999) {
        return;
    }
    if (g.hideOnReset) {
        g.enabled = 0;
        g.locked = 1;
        scr_reset_grid(g);
        // The board is hidden now: an end wave left running would carry on around the old
        // press point once the next game enables the board.
        g.finalActive = 0;
    }
    g.firstPress = 1;
}

void seed_reset(oGridControl& g)
{
    for (int i = 0; i < 3; ++i) {
        const int x = random_irange(0, g.gridWidth - 1);
        const int y = random_irange(0, g.gridHeight - 1);
        scr_reset_place_recursive(g, x, y);
    }
    // The old game's pending clears and fading covers must not act on the next board; the
    // ripple takes every cell from where it stands.
    g.toBeCleared.clear();
    g.removeEaseList.clear();
}
} // namespace

void oGridControl::step()
{
    if (!enabled) {
        return;
    }
    const double dt = global.deltaTimeGameS;

    run_game_end_cards(*this);
    if (firstStep) {
        updateDrawing = 1;
        firstStep = 0;
    }
    if (locked != 0) {
        scr_board_gestures(*this);
    }

    scr_animate_cells(*this);
    if (resetting) {
        scr_animate_reset(*this);
        end_of_reset(*this);
    }
    if (firstPress || resetting) {
        // The timer and the mines counter roll back smoothly.
        gameplayTime = lerp_time(gameplayTime, 0, 0.1, dt);
        minesLeft = lerp_time(minesLeft, gridMines, 0.1, dt);
    }
    if (hideOnReset) {
        hideOnResetTimer = std::clamp(hideOnResetTimer + dt, 0.0, 1.0);
    }
    scr_process_delayed_clears(*this);
    scr_sound_update(*this);

    if (on_phone_system() && platform().display->paused()) {
        // The pause may have lost the canvas and changed the window.
        redrawFrames = 3;
        if (oCamera* camera = runtime().find<oCamera>()) {
            camera->forceCheck = 5;
        }
        if (game_in_progress(*this)) {
            scr_save_game();
        }
    }
    if (!firstPress && locked == 1) {
        gameplayTime += dt;
    }
    saveTimer += dt;
    if (saveTimer > 10 && game_in_progress(*this)) {
        scr_save_game();
        saveTimer = 0;
    }
    scr_board_button_timers(*this);
    if (runtime().find<oColorChanger>() != nullptr) {
        updateDrawing = 1;
    }

    if (won == 0 && leftToClear <= 0 && enabled && !firstPress && lost == 0) {
        finalPressTime = 0;
        finalActive = 1;
        finalLost = 0;
        won = 1;
    }
    if (finalActive) {
        finalPressTime += dt;
        updateDrawing = 1;
        if ((finalLost && finalPressTime > 3) || finalPressTime > 8) {
            finalActive = 0;
        }
    }
    // A win settled under the settings screen (the uncover wave runs on while it is open)
    // waits for it to close: the card must not take the input from a screen that owns it.
    if (won == 1 && locked != 0) {
        handle_win(*this, dt);
    }
    if (lost == 1) {
        handle_loss(*this);
    }
    scr_board_wheel_zoom(*this);
}

void scr_game_enable(oGridControl& g)
{
    g.enabled = 1;
}

void scr_game_play(oGridControl& g, bool rebootGrid, bool updateSize)
{
    g.enabled = 1;
    // Whatever ended before (a win or loss wave cut short by leaving) stays with that game.
    g.finalActive = 0;
    // A hiding reset always leaves a board before its first press, so a game in progress
    // behind the main menu was imported there: it is the game to play, not one to sweep away.
    const bool imported = !updateSize && game_in_progress(g);
    if ((rebootGrid || updateSize) && !imported) {
        if (updateSize || global.gridWidth != g.gridWidth || global.gridHeight != g.gridHeight ||
            global.mineCount != g.gridMines) {
            scr_grid_update_size(g);
        }
        scr_reset_grid(g);
        // The reset keeps covers still fading; on the new board every cell is covered again.
        g.removeEaseList.clear();
        g.previewUpdateList.clear();
        g.locked = 1;
        g.firstPress = 1;
    }
    if (oCamera* camera = runtime().find<oCamera>()) {
        camera->centre_on_field(g.fieldWidth, g.fieldHeight);
    }
    g.redrawFrames = 2;
}

int scr_game_open_settings(oGridControl& g)
{
    const int kept = g.locked;
    g.locked = 0;
    return kept;
}

void scr_game_back_from_settings(oGridControl& g, bool inGame, int keptLocked)
{
    if (inGame) {
        // A win settled while the screen was open is over: its handling goes on from here.
        // (A finished game being restarted keeps won 2 until the next press, and its lock.)
        g.locked = g.won == 1 ? 2 : keptLocked;
    }
    g.updateDrawing = 1;
}

void scr_game_retry(oGridControl& g)
{
    seed_reset(g);
    g.resetting = 1;
    g.locked = 1;
}

void scr_game_held_win_settle(oGridControl& g)
{
    if (g.won == 1) {
        settle_win(g);
    }
}

void scr_game_to_main_menu(oGridControl& g, bool fromSettings)
{
    // A win held while the settings screen was open is still the player's: leaving the game
    // from there stores its record before the board is swept away.
    scr_game_held_win_settle(g);
    seed_reset(g);
    g.locked = 0;
    g.resetting = 1;
    g.hideOnReset = 1;
    g.hideOnResetTimer = 0;
    if (fromSettings && global.saveExists) {
        scr_delete_saved_game();
    }
}

const char* scr_game_import_refusal(const oGridControl& g)
{
    if (g.won == 1) {
        return "a game is being won";
    }
    if (g.won != 0 || g.lost != 0) {
        return "the game is over";
    }
    if (g.resetting != 0) {
        return "the board is being reset";
    }
    return nullptr;
}

bool scr_game_import(oGridControl& g, std::string_view text)
{
    // Only before the first press or during a game in progress: an import while a game ends
    // would zero won and lost under a locked board, or start an autosaved game behind the card.
    if (const char* why = scr_game_import_refusal(g)) {
        log_player("Import ignored: ", why);
        return false;
    }
    return scr_external_import(g, text);
}

} // namespace vornisk
