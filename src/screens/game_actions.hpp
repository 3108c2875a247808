// What the screens do to the game: play it, leave it for the main menu, settle a held win.
// Each is the board's own state change (minefield/) with what it means for the view and the
// files around it.
#pragma once

namespace vornisk {

class oGridControl;

// Main menu "PLAY". rebootGrid: the menu was brought back after a game; updateSize: its
// size sliders were changed. Either starts a new game, at a new size when needed, except
// that a board imported behind the main menu is played as imported. The camera centres on
// the board.
void scr_game_play(oGridControl& g, bool rebootGrid, bool updateSize);
// Game-end card or in-game settings "MENU": the ripple empties the board, then disables it.
// From the settings screen the saved game goes too.
void scr_game_to_main_menu(oGridControl& g, bool fromSettings);
// The win is over: the saved game goes and the time is weighed against the board's record,
// which is stored when beaten; true when it was.
bool scr_game_settle_win(oGridControl& g);
// A win found but not yet handled (its card held while the settings screen is open) is
// settled at once, without a card: its record is stored and the saved game deleted.
void scr_game_held_win_settle(oGridControl& g);

} // namespace vornisk
