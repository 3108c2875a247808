// Entry points through which the board opens the screens drawn over it.
#pragma once

namespace vornisk {

class oGridControl;

// The settings gear was released on the board: the settings screen opens over the game and
// the board stops taking pointer input until it closes.
void scr_open_settings_from_game(oGridControl& g);

} // namespace vornisk
