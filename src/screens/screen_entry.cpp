// Entry points through which the board opens the screens drawn over it.
#include "screens/screen_entry.hpp"

#include "minefield/grid_control.hpp"

namespace vornisk {

void scr_open_settings_from_game(oGridControl& g)
{
    // The settings screen is not built yet: opening only suspends the board. The screen will
    // be created here and keep the returned locked value to hand back when it closes.
    scr_game_open_settings(g);
}

// Provisional until the settings screen exists.
void scr_open_settings_from_main_menu() {}

} // namespace vornisk
