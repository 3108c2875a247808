// oGridControl: the end step and the headless dump.
#include "minefield/grid_control.hpp"

#include <nlohmann/json.hpp>

#include "core/dump.hpp"

namespace vornisk {

// While the board is enabled, each call uses up one of redrawFrames and raises updateDrawing, so a
// count of 3 asks for a redraw in three end steps in a row. While it is disabled the count stands
// still and goes on from there later.
void oGridControl::end_step()
{
    if (enabled && redrawFrames > 0) {
        redrawFrames -= 1;
        updateDrawing = 1;
    }
}

namespace {
// Keeps the order of the list, so a dump also shows the order in which a walk meets the cells.
// Only the coordinates are written; eased values are found in the grids.
template <class List>
nlohmann::json cells_to_json(const List& list)
{
    // Starting from an explicit array makes an empty list come out as []; a default json value
    // would be null.
    nlohmann::json out = nlohmann::json::array();
    for (const CellEntry& entry : list) {
        // Two numbers in braces become a nested array, so a cell at column 3, row 7 is written as
        // [3,7].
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
    // Can be fractional: during a reset or before the first press, scr_game_board_step eases it
    // back toward gridMines instead of setting it at once.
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
    // These entries carry a due time as a third value, which cells_to_json would drop, hence a
    // loop of their own.
    nlohmann::json delayed = nlohmann::json::array();
    for (const DelayedClear& entry : toBeCleared) {
        delayed.push_back({entry.x, entry.y, entry.due});
    }
    // The local array is not used again, so it is moved rather than copied.
    f["toBeCleared"] = std::move(delayed);
    nlohmann::json sounds = nlohmann::json::array();
    for (const double entry : soundsToPlay) {
        sounds.push_back(entry);
    }
    f["soundsToPlay"] = std::move(sounds);

    f["enabled"] = enabled;
    f["locked"] = locked;
    f["firstPress"] = firstPress;
    // Read won and lost together: scr_game_win_settled sets both to 2, while scr_game_lost sets
    // only lost. A lost value of 2 alone therefore does not tell a loss from a win.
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
    f["noGuessBoard"] = noGuessBoard;
    f["hintUsed"] = hintUsed;
    f["noGuessPending"] = noGuessPending;
    f["generationFailed"] = generationFailed;
    f["generationTime"] = generationTime;
    // The generation is an object, not a plain value, so only whether it is running is written, as
    // 1 or 0 like the other flags.
    f["generationRunning"] = generation.running() ? 1 : 0;
    f["hintX"] = hintX;
    f["hintY"] = hintY;
    f["hintTimer"] = hintTimer;
    f["hintMessage"] = hintMessage;
    f["hintMessageTimer"] = hintMessageTimer;
    f["hintRequested"] = hintRequested;
    f["pendingPressX"] = pendingPressX;
    f["pendingPressY"] = pendingPressY;

    // Once finalActive is 0 the other values here are left over from the last wave:
    // scr_game_find_end drops only the flag, when the time passes 3 after a loss or 8 after a win.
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

    // Only the handle's id is written; the pointer tracker's own fields are not followed.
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
