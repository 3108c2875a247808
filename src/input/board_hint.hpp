// The hint on request: the solver marks one covered cell that is certainly safe on the board
// as the player sees it, or the board says why it marks none.
#pragma once

namespace vornisk {

class oGridControl;

// Why no cell was marked (oGridControl::hintMessage).
enum HintMessage : int {
    hintNone = 0,
    // The numbers leave no covered cell certainly safe: the next step is a guess.
    hintNoSafeCell = 1,
    // Before the first press every cell is safe to press.
    hintFirstPress = 2,
    // The board is still being made for the first press.
    hintGenerating = 3,
};

// Seconds the mark and the message stay.
inline constexpr double hintShownSeconds = 2.5;

// The player's request (the hint key, or "Hint" on the settings screen once it has closed).
// A marked cell nearest the middle of the view is chosen, and the view moves to it when it
// lies outside. Marking a cell spends the game's record (hintUsed); a message does not.
// Nothing happens once the game is over.
void scr_board_hint(oGridControl& g);
// The hint key, the request left by the settings screen, and the mark's and message's timers;
// in the board's step.
void scr_board_hint_step(oGridControl& g, double dt);

} // namespace vornisk
