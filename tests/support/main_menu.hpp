// Takes the main menu away as "PLAY" does, for tests that start the board through the
// play entry point themselves.
#pragma once

#include "core/runtime.hpp"
#include "screens/menu_main.hpp"

namespace vornisk::test {

inline void dismiss_main_menu()
{
    if (oMenuMain* menu = runtime().find<oMenuMain>()) {
        runtime().destroy(*menu);
    }
}

} // namespace vornisk::test
