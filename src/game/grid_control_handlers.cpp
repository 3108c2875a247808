// oGridControl's frame handlers: the board wired to the floors above the minefield. Each
// handler runs the board's own parts (minefield/) in their order, with the gestures and the
// camera, the saved game and the records, the board canvas and overlay, the import prompt
// and the game-end cards between them.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "input/board_actions.hpp"
#include "input/board_buttons.hpp"
#include "input/board_gestures.hpp"
#include "input/board_hint.hpp"
#include "input/board_keys.hpp"
#include "input/camera.hpp"
#include "input/pointer_tracker.hpp"
#include "look/color_changer.hpp"
#include "menu/menu_control.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "persist/stats_file.hpp"
#include "platform/platform.hpp"
#include "render/board_canvas.hpp"
#include "render/board_overlay.hpp"
#include "render/import_prompt.hpp"
#include "screens/back_key.hpp"
#include "screens/card_stats_line.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_no_guess_card.hpp"
#include "screens/scenes.hpp"
#include "screens/screen_entry.hpp"

namespace vornisk {

namespace {
// The new-game key during play (the game-end card takes it itself): the ripple sweeps the
// board as the card's AGAIN does. A game given up so is not resumed at the next start.
void key_new_game(oGridControl& g)
{
    if (g.locked != 1 || g.won != 0 || g.lost != 0) {
        return;
    }
    // The game in progress is given up: counted as such, its saved game gone.
    scr_stats_count(stats_abandoned_game(g));
    if (game_in_progress(g) && global.saveExists) {
        scr_delete_saved_game();
    }
    scr_game_retry(g);
}

// The ways up that the camera, the board buttons and the board keys are handed: set before
// the board makes its camera and takes any input.
// A live, active menu stands at the front of the stack (the game-end card, a main menu).
bool front_menu_takes_input()
{
    if (global.menuStack.empty()) {
        return false;
    }
    const oMenuControl* front = runtime().get<oMenuControl>(global.menuStack.front());
    return front != nullptr && front->active != 0;
}

void link_board_floors()
{
    scr_board_keys_links({.newGame = key_new_game});
    scr_camera_links({.saveSettings = scr_save_settings, .resizeCanvas = scr_board_canvas_resize, .boardScene = mainScene});
    scr_board_buttons_open_settings_with(scr_open_settings_from_game);
}
} // namespace

void oGridControl::on_create()
{
    link_board_floors();

    gridWidth = global.gridWidth;
    gridHeight = global.gridHeight;
    gridMines = global.mineCount;

    soundsToPlay.clear();
    clearPitch = 0;
    flagPitch = 0;
    flagPitchTimer = 0;
    flagPitchRandomOffset = 0;
    minePitch = 0;

    enabled = 0;
    locked = 1;
    updateDrawing = 0;
    firstStep = 1;
    gameplayTime = 0;
    importedBoard = 0;
    noGuessBoard = 0;
    hintUsed = 0;

    // Both exist before a board is loaded: the loaders place the camera.
    inputController = &runtime().create<oInput>(0);
    runtime().create<oCamera>(0);

    bool loaded = false;
    if (global.oldSaveExists) {
        // Removes save.sav once its game is in game.json; an unreadable one stays on disk.
        loaded = scr_load_game_legacy(*this);
        global.oldSaveExists = 0;
    }
    if (!loaded && global.saveExists) {
        // Also when a legacy file was there but unreadable: the newer saved game still counts.
        // The file stays on disk until the next save or deletion replaces it.
        loaded = scr_load_game(*this);
    }
    if (loaded) {
        firstPress = 0;
    } else {
        // Also the course for a saved game the reader rejected: a complete, fresh board.
        scr_grid_create_grids(*this);
        firstPress = 1;
        minesLeft = gridMines;
        leftToClear = cells_of(*this) - gridMines;
    }

    previewUpdateList.clear();
    lastPanX = 0;
    lastPanY = 0;
    panSpeedX = 0;
    panSpeedY = 0;
    panDiffsX.fill(0);
    panDiffsY.fill(0);

    redrawFrames = 0;
    won = 0;
    wonTimer = 0;
    lost = 0;
    minesX = 0;
    minesGuiBounce = 0;
    resetting = 0;
    hideOnReset = 0;
    hideOnResetTimer = 0;

    fieldWidth = gridWidth * 160.0 + 50;
    fieldHeight = gridHeight * 160.0 + 50;

    pinchStartDistance = 0;
    pinchStartScale = 0;
    pinchLeadSlot = -1;
    pinchPartnerSlot = -1;
    settingsButtonFinger = -1;
    settingsButtonTime = 0;
    settingsButtonFade = 0;
    switchButtonFinger = -1;
    switchButtonX = 0;
    switchButtonY = 0;
    switchButtonScale = 0;
    switchButtonTime = -1;
    switchButtonFlipTime = 0;
    global.mipMap = 1;
    global.mipMapScale = 2;
    surf = -1;
    finalActive = 0;
    finalPressX = 0;
    finalPressY = 0;
    finalPressTime = 0;
    finalLost = 0;
    saveTimer = 0;
    gameTime = 0;
    toBeCleared.clear();
    gearX = 0;
    gearY = 0;
    gearScale = 1;
    gearRot = 0;
    gearColor = colorWhite;

    gameEndCards.reserve(4);
    scr_calculate_grid_near(*this);
}

void oGridControl::begin_step()
{
    scr_import_prompt_step(*this);
    if (enabled) {
        gameTime += global.deltaTimeGameS;
    }
}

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

void handle_win(oGridControl& g, double dt)
{
    g.locked = 2;
    g.wonTimer += dt;
    if (g.wonTimer <= 0.5) {
        return;
    }
    const bool record = scr_game_settle_win(g);
    oMenuGameEnd& card = create_game_end_card(g);
    card.newHighscore = record && (global.showTimer || global.showTimerMenu) ? 1 : 0;
    if (record) {
        card.newHighscoreValue = g.gameplayTime;
    }
    card.statsText = scr_card_stats_text(stats_last_counted(), true);
}

// A first press waiting for its board: made once the board is in place; a board that did not
// come in time brings up the card with the player's choices.
void follow_generation(oGridControl& g, double dt)
{
    if (!g.noGuessPending) {
        return;
    }
    g.generationTime += dt;
    if (scr_no_guess_poll(g)) {
        scr_execute_pending_clear(g);
    } else if (g.generationFailed) {
        scr_no_guess_card_show();
    }
}

void handle_loss(oGridControl& g)
{
    scr_game_lost(g);
    const CountedGame counted = scr_stats_count_game(g, GameOutcome::lost);
    if (global.saveExists) {
        scr_delete_saved_game();
    }
    oMenuGameEnd& card = create_game_end_card(g);
    card.lost = 1;
    card.statsText = scr_card_stats_text(counted, false);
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
    follow_generation(*this, dt);
    if (locked != 0) {
        scr_board_gestures(*this);
    }
    scr_board_keys(*this);
    // The back action on the board is the gear, while no screen over the board has the input.
    if (locked != 0 && !front_menu_takes_input() && scr_take_back_key(false)) {
        scr_open_settings_from_game(*this);
    }
    scr_board_hint_step(*this, dt);

    scr_game_board_step(*this, dt);

    const Display& display = *platform().display;
    if ((on_phone_system() || display.pause_may_end_run()) && display.paused()) {
        // The pause may have lost the canvas and changed the window.
        redrawFrames = 3;
        if (oCamera* camera = runtime().find<oCamera>()) {
            camera->forceCheck = 5;
        }
        if (game_in_progress(*this)) {
            // A paused phone application may be ended without another frame: its save is on
            // disk before the frame goes on.
            scr_save_game(SaveWrite::now);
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

    scr_game_find_end(*this, dt);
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

void oGridControl::draw()
{
    scr_board_draw(*this);
}

void oGridControl::draw_gui()
{
    scr_board_overlay_draw(*this);
}

void oGridControl::clean_up()
{
    scr_board_canvas_free(*this);
}

void oGridControl::app_end()
{
    // No game has begun while its board is being made: the worker stops and nothing is saved.
    scr_no_guess_cancel(*this);
    // A win still waiting for its card (held under the settings screen) is recorded, and its
    // saved game goes, rather than resuming a board that was already won.
    scr_game_held_win_settle(*this);
    if (enabled && game_in_progress(*this)) {
        scr_save_game();
    }
}

} // namespace vornisk
