// oGridControl: creation, begin and end step, application end and the headless dump.
#include "minefield/grid_control.hpp"

#include <nlohmann/json.hpp>

#include "core/dump.hpp"
#include "input/camera.hpp"
#include "persist/save_points.hpp"
#include "render/board_canvas.hpp"
#include "render/board_overlay.hpp"
#include "render/import_prompt.hpp"

namespace vornisk {

void oGridControl::on_create()
{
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

void oGridControl::end_step()
{
    if (enabled && redrawFrames > 0) {
        redrawFrames -= 1;
        updateDrawing = 1;
    }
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
    // A win still waiting for its card (held under the settings screen) is recorded, and its
    // saved game goes, rather than resuming a board that was already won.
    scr_game_held_win_settle(*this);
    if (enabled && game_in_progress(*this)) {
        scr_save_game();
    }
}

namespace {
template <class List>
nlohmann::json cells_to_json(const List& list)
{
    nlohmann::json out = nlohmann::json::array();
    for (const CellEntry& entry : list) {
        out.push_back({entry.x, entry.y});
    }
    return out;
}
} // namespace

void oGridControl::dump(nlohmann::json& f) const
{
    f["gridWidth"] = gridWidth;
    f["gridHeight"] = gridHeight;
    f["gridMines"] = gridMines;
    f["minesLeft"] = minesLeft;
    f["leftToClear"] = leftToClear;
    f["fieldWidth"] = fieldWidth;
    f["fieldHeight"] = fieldHeight;

    f["mineGrid"] = grid_to_json(mineGrid);
    f["clearedGrid"] = grid_to_json(clearedGrid);
    f["flagGrid"] = grid_to_json(flagGrid);
    f["nearGrid"] = grid_to_json(nearGrid);
    f["aboutToClearGrid"] = grid_to_json(aboutToClearGrid);
    f["flagEaseGrid"] = grid_to_json(flagEaseGrid);
    f["removeEaseGrid"] = grid_to_json(removeEaseGrid);
    f["mineEaseGrid"] = grid_to_json(mineEaseGrid);
    f["previewEaseGrid"] = grid_to_json(previewEaseGrid);
    f["aboutToResetGrid"] = grid_to_json(aboutToResetGrid);

    f["flagEaseList"] = cells_to_json(flagEaseList);
    f["removeEaseList"] = cells_to_json(removeEaseList);
    f["mineEaseList"] = cells_to_json(mineEaseList);
    f["previewEaseList"] = cells_to_json(previewEaseList);
    f["previewUpdateList"] = cells_to_json(previewUpdateList);
    f["resetEaseList"] = cells_to_json(resetEaseList);
    f["updateCellList"] = cells_to_json(updateCellList);
    nlohmann::json delayed = nlohmann::json::array();
    for (const DelayedClear& entry : toBeCleared) {
        delayed.push_back({entry.x, entry.y, entry.due});
    }
    f["toBeCleared"] = std::move(delayed);
    nlohmann::json sounds = nlohmann::json::array();
    for (const double entry : soundsToPlay) {
        sounds.push_back(entry);
    }
    f["soundsToPlay"] = std::move(sounds);

    f["enabled"] = enabled;
    f["locked"] = locked;
    f["firstPress"] = firstPress;
    f["won"] = won;
    f["wonTimer"] = wonTimer;
    f["lost"] = lost;
    f["resetting"] = resetting;
    f["hideOnReset"] = hideOnReset;
    f["hideOnResetTimer"] = hideOnResetTimer;
    f["gameplayTime"] = gameplayTime;
    f["gameTime"] = gameTime;
    f["saveTimer"] = saveTimer;
    f["firstStep"] = firstStep;
    f["importedBoard"] = importedBoard;

    f["finalActive"] = finalActive;
    f["finalPressX"] = finalPressX;
    f["finalPressY"] = finalPressY;
    f["finalPressTime"] = finalPressTime;
    f["finalLost"] = finalLost;

    f["updateDrawing"] = updateDrawing;
    f["redrawFrames"] = redrawFrames;
    f["surf"] = surf;
    f["minesX"] = minesX;
    f["minesGuiBounce"] = minesGuiBounce;
    f["gearX"] = gearX;
    f["gearY"] = gearY;
    f["gearScale"] = gearScale;
    f["gearRot"] = gearRot;
    f["gearColor"] = color_to_text(gearColor);
    f["drawnCellsFull"] = drawnCellsFull;
    f["drawnCellsIncremental"] = drawnCellsIncremental;
    f["drawCalls"] = drawCalls;

    f["inputController"] = inputController.id;
    f["lastPanX"] = lastPanX;
    f["lastPanY"] = lastPanY;
    f["panSpeedX"] = panSpeedX;
    f["panSpeedY"] = panSpeedY;
    f["panDiffsX"] = panDiffsX;
    f["panDiffsY"] = panDiffsY;
    f["pinchStartDistance"] = pinchStartDistance;
    f["pinchStartScale"] = pinchStartScale;
    f["pinchLeadSlot"] = pinchLeadSlot;
    f["pinchPartnerSlot"] = pinchPartnerSlot;
    f["settingsButtonFinger"] = settingsButtonFinger;
    f["settingsButtonTime"] = settingsButtonTime;
    f["settingsButtonFade"] = settingsButtonFade;
    f["switchButtonFinger"] = switchButtonFinger;
    f["switchButtonX"] = switchButtonX;
    f["switchButtonY"] = switchButtonY;
    f["switchButtonScale"] = switchButtonScale;
    f["switchButtonTime"] = switchButtonTime;
    f["switchButtonFlipTime"] = switchButtonFlipTime;

    f["clearPitch"] = clearPitch;
    f["flagPitch"] = flagPitch;
    f["flagPitchTimer"] = flagPitchTimer;
    f["flagPitchRandomOffset"] = flagPitchRandomOffset;
    f["minePitch"] = minePitch;
}

} // namespace vornisk
