// Entry points through which the board and the main menu open the settings screen.
#include "screens/screen_entry.hpp"

#include "minefield/grid_control.hpp"
#include "screens/menu_settings.hpp"

namespace vornisk {

void scr_open_settings_from_game(oGridControl& g)
{
    scr_settings_create_in_game(g);
}

void scr_open_settings_from_main_menu()
{
    scr_settings_create_from_main_menu();
}

} // namespace vornisk
