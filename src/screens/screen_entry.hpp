// Entry points through which the board opens the screens drawn over it.
#pragma once

namespace vornisk {

class oGridControl;

// The settings gear was released on the board: the settings screen opens over the game and
// the board stops taking pointer input until it closes.
void scr_open_settings_from_game(oGridControl& g);

// "SETTINGS" on the main menu: the settings screen opens over the main menu.
void scr_open_settings_from_main_menu();

// The game-end card's "MENU" and the settings screen's "Menu": the main menu comes back in
// layer "MenuMain", fading in over the board, and prepares a new board when played.
void scr_open_main_menu_after_game();

} // namespace vornisk
